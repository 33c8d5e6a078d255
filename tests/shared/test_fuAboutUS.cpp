/*
 * Tests the about box: its caption, colours, fonts and icon placement, the spacing of the title,
 * trademark and version labels, and the version label read from the library that VersionFile
 * names. Each test gets a temporary folder, exported as VALUTRIX_SYSTEM_FOLDER, holding one
 * library with a version record and one plain file without one. VersionShown opens the box modally
 * through the test UI, reads the version label while the box is shown, and closes it with OK.
 */
#include "shared/fuAboutUS.h"

#include "ui/ElfNoteImage.h"
#include "qt/ModalDriver.h"
#include "QtTestUi.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"

#include "../support/TempFolder.h"

#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A system folder of its own, holding add-in libraries with or without a version record.
class AboutBox : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(FDir / "NsServer.so", std::ios::binary) << elfnote::Image({1, 2, 3, 4});
    std::ofstream(FDir / "Plain.so", std::ios::binary) << "no version here";
    // The last argument 1 replaces any value already set; TearDown unsets it so later suites do
    // not see this folder.
    setenv("VALUTRIX_SYSTEM_FOLDER", FDir.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VALUTRIX_SYSTEM_FOLDER");
  }

  // Shows the box as a caller does and gives the version label the user saw.
  std::string VersionShown(const std::string &versionFile) {
    TfAboutUS about;
    about.VersionFile = versionFile;
    std::string seen;
    // The handler is registered before ShowModal and runs while the box is modal, so the label is
    // read as the user saw it.
    Ui.ExpectDialog<TfAboutUS>([&](TfAboutUS &d) {
      keyboard::Activate(d);
      seen = d.lblVersion->text().toStdString();
      keyboard::Click(d.btnOK);
      return static_cast<TModalResult>(d.result());
    });
    EXPECT_EQ(mrOk, ShowModal(about));
    return seen;
  }

  TQtTestUi Ui;
  TempFolder FRoot;
  const fs::path FDir{FRoot.Path()};
};

TEST_F(AboutBox, CreatedWithCaptionWhiteBackgroundAndNavyTitles) {
  TfAboutUS about;
  EXPECT_EQ("About", about.windowTitle().toStdString());
  EXPECT_EQ("", about.VersionFile);
  EXPECT_EQ(QColor(Qt::white), about.palette().color(QPalette::Window));
  EXPECT_TRUE(about.autoFillBackground());
  EXPECT_EQ("TM", about.lblTm->text().toStdString());
  EXPECT_EQ("OK", about.btnOK->text().toStdString());
  struct Case {
    QLabel *Label;
    int Pixels;
  };
  const Case cases[] = {{about.lblTytle, 19}, {about.lblVersion, 16}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Pixels);
    EXPECT_EQ("Arial", c.Label->font().family().toStdString());
    EXPECT_EQ(c.Pixels, c.Label->font().pixelSize());
    EXPECT_EQ(QColor(0, 0, 128), c.Label->palette().color(QPalette::WindowText));
  }
  EXPECT_FALSE(about.Image1->pixmap().isNull());
  EXPECT_GT(about.Image1->x(), about.width() / 2) << "the icon stands at the top right";
}

TEST_F(AboutBox, LabelsArePlacedAfterTheTitle) {
  TfAboutUS about;
  for (const char *title : {"Ns Converter", "Configuration", "Valutrix XL"}) {
    SCOPED_TRACE(title);
    about.lblTytle->setText(title);
    about.PlaceTitleLabels();
    // Each label starts 4 pixels past the right edge of the one before it, so a longer title
    // pushes the trademark and the version to the right.
    EXPECT_EQ(about.lblTytle->x() + about.lblTytle->width() + 4, about.lblTm->x());
    EXPECT_EQ(about.lblTm->x() + about.lblTm->width() + 4, about.lblVersion->x());
  }
}

TEST_F(AboutBox, ShowsTheVersionOfTheLibraryInTheSystemFolder) {
  struct Case {
    const char *VersionFile;
    const char *Expected;
  };
  // A library without a record, a missing file and an empty name all leave only "Version " with
  // its trailing space.
  const Case cases[] = {
      {"NsServer.so", "Version 1.2.3.4"},
      {"Plain.so", "Version "},
      {"Missing.so", "Version "},
      {"", "Version "}, // this test program carries no version record
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.VersionFile);
    EXPECT_EQ(c.Expected, VersionShown(c.VersionFile));
  }
}

} // namespace
