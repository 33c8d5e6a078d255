// The baseline of the start-up benchmark: the least a Qt window program does before its window is
// shown. It writes "startup" to stderr once its window is shown and ends, as Convert does with
// VALUTRIX_STARTUP_TIMING set.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Sumwise"));
  window.resize(343, 190);
  window.show();
  QTimer::singleShot(0, &app, [] {
    std::fprintf(stderr, "startup\n");
    QApplication::quit();
  });
  return QApplication::exec();
}
