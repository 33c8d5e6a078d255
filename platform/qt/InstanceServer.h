#pragma once
// The single-instance port over a local socket. The first instance listens under the key (the
// program and the user); a later one connects, which asks the first to come to the front, and is
// told it is not the first.
#include "ui/UiPorts.h"

#include <QObject>

#include <functional>
#include <memory>

class QLocalServer;

class TQtInstancePort : public QObject, public IInstancePort {
  Q_OBJECT
public:
  // onActivate runs in the first instance each time a later one starts.
  explicit TQtInstancePort(std::function<void()> onActivate);
  ~TQtInstancePort() override;

  bool IsFirstInstance(const std::string &key) override;

private:
  void AcceptRequests();
  std::function<void()> FOnActivate;
  std::unique_ptr<QLocalServer> FServer;
};

// Brings a program's main window to the front: restored when minimised, else its modal dialog
// (when one is open, visible and enabled) or the window itself raised and activated.
void BringToFront(QWidget *mainWindow);
