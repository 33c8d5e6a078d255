/*
 * Tests TQtInstancePort, which detects a second start of a program by claiming a named key. The
 * first port to ask for a key gets true. Later ports asking for the same key get false, and the
 * first port's callback runs once per such start after events are processed. Ports using different
 * keys do not see each other. A socket file left behind by a dead server must not block the key.
 * BringToFront un-minimises a window and ignores null.
 */
#include "qt/InstanceServer.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QWidget>

#include <unistd.h>

namespace {

// The process id keeps runs of these tests apart; TestKey("stale") in process 4242 gives
// "vx_test_stale-4242".
std::string TestKey(const char *name) {
  return std::string("vx_test_") + name + "-" + std::to_string(getpid());
}

// Lets the first instance's server see the connection, for at most two seconds.
bool WaitFor(const std::function<bool()> &done) {
  // Events are processed in slices of up to 20 ms until the condition holds or 2000 ms pass; the
  // result is then checked once more.
  QDeadlineTimer deadline(2000);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TEST(InstanceServer, SecondStartFindsTheFirstAndAsksItToComeForward) {
  EnsureTestApplication();
  int firstActivated = 0, secondActivated = 0;
  TQtInstancePort first([&] { ++firstActivated; });
  TQtInstancePort second([&] { ++secondActivated; });
  const std::string key = TestKey("second");
  EXPECT_TRUE(first.IsFirstInstance(key));
  // The second start only reports that it is not first; the first port's counter goes up once
  // events are processed.
  EXPECT_FALSE(second.IsFirstInstance(key));
  EXPECT_TRUE(WaitFor([&] { return firstActivated == 1; }));
  EXPECT_FALSE(second.IsFirstInstance(key)) << "a third start too";
  EXPECT_TRUE(WaitFor([&] { return firstActivated == 2; }));
  EXPECT_EQ(0, secondActivated);
}

TEST(InstanceServer, OtherProgramOrUserIsNotAnInstance) {
  EnsureTestApplication();
  TQtInstancePort config([] {}), calculator([] {});
  EXPECT_TRUE(config.IsFirstInstance(TestKey("Configuration")));
  EXPECT_TRUE(calculator.IsFirstInstance(TestKey("Convert")));
}

TEST(InstanceServer, SocketLeftByACrashedInstanceDoesNotBlock) {
  EnsureTestApplication();
  const std::string key = TestKey("stale");
  {
    // A server that is gone without cleaning up leaves its socket file behind.
    QLocalServer crashed;
    // Listening and then closing leaves the path known; if close removed the file, opening it for
    // writing recreates a file at that path.
    crashed.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(crashed.listen(QString::fromStdString(key)));
    const QString path = crashed.fullServerName();
    crashed.close();
    if (!QFile::exists(path))
      QFile(path).open(QIODevice::WriteOnly);
  }
  TQtInstancePort next([] {});
  EXPECT_TRUE(next.IsFirstInstance(key));
}

TEST(InstanceServer, BringToFrontRestoresAMinimisedWindow) {
  EnsureTestApplication();
  QWidget main;
  main.showMinimized();
  ASSERT_TRUE(main.isMinimized());
  BringToFront(&main);
  EXPECT_FALSE(main.isMinimized());
  EXPECT_TRUE(main.isVisible());
  BringToFront(nullptr); // no main window yet: nothing to do
}

} // namespace
