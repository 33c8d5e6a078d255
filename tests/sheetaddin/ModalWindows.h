#pragma once
// Answering the library's modal windows from a test: the library runs each in its own loop, so
// the answer is scheduled before the call that shows it and runs as soon as the window is up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs action on the next modal window of class T (a QMessageBox, say) as soon as it is up (the
// call that shows it is still running).
template <class T> void WhenModalOf(std::function<void(T &)> action) {
  auto *timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    T *modal = qobject_cast<T *>(QApplication::activeModalWidget());
    if (!modal)
      return;
    timer->stop();
    timer->deleteLater();
    action(*modal);
  });
  timer->start(10);
}

// Runs action on the next modal window, whatever it is.
inline void WhenModal(std::function<void(QWidget &)> action) { WhenModalOf<QWidget>(std::move(action)); }

// A control of a window by its name.
template <class T> T *Control(QWidget &window, const char *name) {
  T *control = window.findChild<T *>(QString::fromLatin1(name));
  EXPECT_NE(nullptr, control) << name;
  return control;
}
