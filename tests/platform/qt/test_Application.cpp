/*
 * Checks how the application object keeps exceptions from reaching Qt. Guard runs a callable and
 * shows the message of anything thrown through the test UI, but shows nothing for Abort. Guarded
 * and GuardedWith wrap slots so that clicks and signals pass through that same guard, and Activate
 * runs the OnActivate handler the same way. Each test first creates a TQtTestUi, which records the
 * messages and help requests shown and checks them against the errors it was told to expect.
 */
#include "qt/Application.h"
#include "sysutils/Exceptions.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>

#include <stdexcept>

namespace {

TEST(Application, GuardShowsEscapedErrorsAndSwallowsTheSilentAbort) {
  TQtTestUi ui;
  ui.ExpectError("Cannot open local data :/data");
  ui.ExpectError("disk full");
  ui.ExpectError("Unknown error");
  int ran = 0;
  Application().Guard([&] { ++ran; });
  Application().Guard([&] { Abort(); });
  Application().Guard([] { throw Exception("Cannot open local data :/data", 3000); });
  Application().Guard([] { throw std::runtime_error("disk full"); });
  // A thrown value that is no exception class still shows a message, Unknown error.
  Application().Guard([] { throw 42; });
  EXPECT_EQ(1, ran);
  EXPECT_EQ(3u, ui.MessagesShown.size()) << "the abort showed nothing";
  EXPECT_EQ(mbOK, ui.MessagesShown[0].Buttons);
}

TEST(Application, SlotsRunThroughTheGuard) {
  TQtTestUi ui;
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked, &button,
                   Guarded([] { throw Exception("Delete refused"); }));
  ui.ExpectError("Delete refused");
  button.click(); // would end the test program if the error reached Qt
  EXPECT_TRUE(ui.AllDone());

  QComboBox combo;
  combo.addItems({"0", "2", "3"});
  int seen = -1;
  QObject::connect(&combo, &QComboBox::currentIndexChanged, &combo,
                   GuardedWith<int>([&](int index) {
                     seen = index;
                     Abort();
                   }));
  combo.setCurrentIndex(2);
  EXPECT_EQ(2, seen);
}

TEST(Application, ActivationRunsTheHandlerThroughTheGuard) {
  TQtTestUi ui;
  int activations = 0;
  Application().OnActivate = [&] {
    ++activations;
    throw Exception("clipboard busy");
  };
  ui.ExpectError("clipboard busy");
  Application().Activate();
  EXPECT_EQ(1, activations);
  // Application() is shared between tests, so the handler is cleared; Activate with no handler
  // then shows nothing.
  Application().OnActivate = nullptr;
  Application().Activate();
}

TEST(Application, TitleHelpFolderAndTermination) {
  TQtTestUi ui;
  Application().SetTitle("Sumwise");
  EXPECT_EQ("Sumwise", Application().Title());
  EXPECT_EQ(QCoreApplication::applicationName(), QGuiApplication::applicationDisplayName())
      << "no display name for the window system to add to every title";

  Application().HelpFile = "VALUTRIX.HLP";
  // A bare file name puts the help folder under the program folder; a full path puts it beside the
  // file.
  EXPECT_EQ(TApplication::ProgramFolder() + "/help", Application().HelpFolder());
  Application().HelpFile = "/opt/valutrix/VALUTRIX.HLP";
  EXPECT_EQ("/opt/valutrix/help", Application().HelpFolder());

  ShowHelpContext(3000);
  EXPECT_EQ(std::vector<int>{3000}, ui.HelpShown);
  // Cleared so that later tests start without a help file on the shared application.
  Application().HelpFile.clear();
}

} // namespace
