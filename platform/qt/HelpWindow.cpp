/*
 * Builds a top-level window filled edge to edge by a text browser that searches the help folder,
 * and shows a topic by loading the file named after its context number, or an inline notice naming
 * the context and the escaped folder when that file does not exist.
 */
#include "qt/HelpWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QString folder, QWidget *parent)
    : QWidget(parent, Qt::Window), FFolder(std::move(folder)), FBrowser(new QTextBrowser(this)) {
  setWindowTitle(QStringLiteral("Valutrix Help"));
  resize(520, 440);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FBrowser);
  FBrowser->setOpenLinks(true);
  FBrowser->setSearchPaths({FFolder});
}

void THelpWindow::SetFolder(const QString &folder) {
  FFolder = folder;
  FBrowser->setSearchPaths({FFolder});
}

QString THelpWindow::TopicFile(int context) const {
  // Context 3000 with folder /opt/help gives /opt/help/3000.html; the folder is joined as stored,
  // so a trailing slash yields a doubled one.
  return FFolder + QLatin1Char('/') + QString::number(context) + QStringLiteral(".html");
}

void THelpWindow::ShowTopic(int context) {
  FContext = context;
  const QString file = TopicFile(context);
  if (QFile::exists(file)) {
    FBrowser->setSource(QUrl::fromLocalFile(file));
    return;
  }
  FBrowser->setHtml(QStringLiteral("<h2>Valutrix Help</h2><p>There is no help topic %1 in "
                                   "%2.</p>")
                        .arg(context)
                        .arg(FFolder.toHtmlEscaped()));
}
