/*
 * Decides at start-up whether this process is the first for a key by trying to connect to a local
 * socket of that name, where a successful connection both asks the owner to come forward and marks
 * this process as a later one. Otherwise it claims the name with a local server, and every later
 * connection runs the activation callback.
 */
#include "qt/InstanceServer.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace {
constexpr int ConnectTimeoutMs = 1000;
}

TQtInstancePort::TQtInstancePort(std::function<void()> onActivate)
    : FOnActivate(std::move(onActivate)) {}

TQtInstancePort::~TQtInstancePort() = default;

bool TQtInstancePort::IsFirstInstance(const std::string &key) {
  const QString name = QString::fromStdString(key);
  QLocalSocket socket;
  socket.connectToServer(name);
  if (socket.waitForConnected(ConnectTimeoutMs)) {
    // The connection itself is the request; the first instance answers by coming forward.
    socket.write("activate\n");
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return false;
  }
  // Nobody answers: a socket file left by an instance that crashed must not block this one.
  QLocalServer::removeServer(name);
  FServer = std::make_unique<QLocalServer>();
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  // A failed listen is not reported: the process still counts itself first, only without answering
  // later instances.
  if (FServer->listen(name))
    connect(FServer.get(), &QLocalServer::newConnection, this, &TQtInstancePort::AcceptRequests);
  return true;
}

void TQtInstancePort::AcceptRequests() {
  // Drains every pending connection, since one newConnection signal may cover several; the message
  // text is never read, and each client deletes itself once disconnected.
  while (QLocalSocket *client = FServer->nextPendingConnection()) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    client->disconnectFromServer();
    if (FOnActivate)
      FOnActivate();
  }
}

void BringToFront(QWidget *mainWindow) {
  if (!mainWindow)
    return;
  if (mainWindow->isMinimized()) {
    mainWindow->showNormal();
    return;
  }
  QWidget *target = mainWindow;
  QWidget *modal = QApplication::activeModalWidget();
  if (modal && modal != mainWindow && modal->isVisible() && modal->isEnabled())
    target = modal;
  target->raise();
  target->activateWindow();
}
