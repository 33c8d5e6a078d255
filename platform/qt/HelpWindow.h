#pragma once
// The help window: topics are files named by context number ("3000.html") in the help folder of
// the installation; opening a context shows its topic.
#include <QString>
#include <QWidget>

class QTextBrowser;

class THelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit THelpWindow(QString folder, QWidget *parent = nullptr);

  // Shows the topic of the context; a context without a topic shows a short notice.
  void ShowTopic(int context);
  void SetFolder(const QString &folder);
  const QString &Folder() const { return FFolder; }
  int Context() const { return FContext; }
  QString TopicFile(int context) const;
  QTextBrowser *Browser() const { return FBrowser; }

private:
  QString FFolder;
  QTextBrowser *FBrowser; // child of this window
  int FContext = 0;
};
