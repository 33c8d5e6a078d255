#pragma once
// The About box every deliverable shows: the product's title with its trade mark and version, an
// icon and the maker's notices. The caller sets the title (and, in an add-in library, the file
// whose version is shown), places the labels, shows the box modally and frees it.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class TfAboutUS : public QDialog {
  Q_OBJECT
public:
  explicit TfAboutUS(QWidget *owner = nullptr);

  // lblTm 4 pixels right of the title's right edge, lblVersion 4 pixels right of lblTm's, each
  // label first sized to its text.
  void PlaceTitleLabels();
  // "Version " followed by the version text (empty when no version can be read).
  void FormShow();

  QLabel *lblTytle;
  QLabel *lblTm;
  QLabel *lblVersion;
  QLabel *Image1;
  QLabel *lblNotice1;
  QLabel *lblNotice2;
  QPushButton *btnOK;
  // A library's file, in the system folder, whose version is shown; empty: the running program.
  std::string VersionFile;

protected:
  void showEvent(QShowEvent *event) override;
};
