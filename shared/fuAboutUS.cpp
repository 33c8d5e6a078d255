/*
 * Builds the About box at fixed pixel positions on a white ground, with the title and version in
 * navy Arial. It fills in the version text each time the box is shown: showEvent runs FormShow,
 * which reads the version of the running program, or of VersionFile in the system folder when that
 * is set.
 */
#include "shared/fuAboutUS.h"

#include "sysutils/Format.h"
#include "shared/FormControls.h"
#include "ui/UiPorts.h"
#include "shared/zelWin.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

const QColor Navy(0, 0, 128);

// Sets the font by pixel size and the colour through the label's palette; callers then call
// adjustSize, because the new font changes the label's size.
void UseTitleFont(QLabel *label, int pixels) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Navy);
  label->setPalette(palette);
}

} // namespace

TfAboutUS::TfAboutUS(QWidget *owner)
    : QDialog(owner), lblTytle(MakeAutoSizeLabel(this, QStringLiteral("Valutrix"), 16, 16)),
      lblTm(MakeAutoSizeLabel(this, QStringLiteral("TM"), 100, 14)),
      lblVersion(MakeAutoSizeLabel(this, QStringLiteral("Version "), 124, 20)),
      Image1(new QLabel(this)),
      lblNotice1(MakeAutoSizeLabel(this, QStringLiteral("Converts amounts between units of measure."), 16,
                           64)),
      lblNotice2(MakeAutoSizeLabel(this, QStringLiteral("All rights reserved by the makers of Valutrix."),
                           16, 84)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)) {
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(400, 160);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  UseTitleFont(lblTytle, 19);
  UseTitleFont(lblVersion, 16);
  lblTytle->adjustSize();
  lblVersion->adjustSize();

  // Falls back to the style's computer icon when the application has no window icon, so Image1 is
  // never blank.
  const QIcon icon = QApplication::windowIcon().isNull()
                         ? style()->standardIcon(QStyle::SP_ComputerIcon)
                         : QApplication::windowIcon();
  Image1->setPixmap(icon.pixmap(32, 32));
  // 12 pixels in from the top right corner: in the 400-pixel-wide box, x = 400 - 32 - 12 = 356.
  Image1->setGeometry(width() - 32 - 12, 12, 32, 32);

  btnOK->setDefault(true);
  // Bottom right corner with 12-pixel margins: x = 400 - 75 - 12 = 313, y = 160 - 25 - 12 = 123.
  btnOK->setGeometry(width() - 75 - 12, height() - 25 - 12, 75, 25);
  connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  VersionFile.clear();
}

void TfAboutUS::PlaceTitleLabels() {
  lblTytle->adjustSize();
  lblTm->adjustSize();
  lblTm->move(lblTytle->x() + lblTytle->width() + 4, lblTm->y());
  lblVersion->move(lblTm->x() + lblTm->width() + 4, lblVersion->y());
}

void TfAboutUS::FormShow() {
  const std::string version =
      VersionFile.empty() ? GetAppVersionText()
                          : GetFileVersionText(Format("%s/%s", {GetSystemFolder(), VersionFile}));
  lblVersion->setText(QString::fromStdString("Version " + version));
  lblVersion->adjustSize();
}

void TfAboutUS::showEvent(QShowEvent *event) {
  FormShow();
  QDialog::showEvent(event);
}
