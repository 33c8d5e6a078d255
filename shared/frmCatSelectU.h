#pragma once
// The mode selector: the dialog in which the user picks the current mode from the mode list. Every
// program creates one at start and shows it for every mode switch. The configuration program also
// shows its panel, with which the user marks the default mode, creates a new mode (empty unit table,
// default settings) and deletes a mode with its files.
//
//   frmCatSelect.Categories = &dm.cdsCat;            // every caller
//   frmCatSelect.DataPath = folder;                  // the configuration program also sets
//   frmCatSelect.UnitTable = &cdsUnits;              //   these three
//   frmCatSelect.Settings = &cdsSettings;
//   std::string displayName, fileName;
//   frmCatSelect.ShowSelector(true, displayName, fileName);
#include <QDialog>

#include <memory>
#include <string>

#include "dataset/ClientDataSet.h"
#include "qt/DBGrid.h"
#include "dataset/DataSource.h"

class QPainter;
class QPushButton;
class QWidget;
class TfNewCat;

class TfrmCatSelect : public QDialog {
  Q_OBJECT
public:
  explicit TfrmCatSelect(QWidget *owner = nullptr);
  ~TfrmCatSelect() override;

  // Shows the mode list with the mode in use selected. OK (or a double click) returns the chosen
  // mode; Cancel returns the mode that was in use and moves the list back to it. Either way the
  // list's current row is left on the returned mode (unless that mode was deleted meanwhile: the
  // deleted mode's names are then returned and the caller must choose another).
  void ShowSelector(bool ShowConfig, std::string &DisplayName, std::string &FileName);

  // Handlers.
  void btnDefaultClick();
  void btnNewClick();
  void btnDeleteClick();
  void DBGrid1DblClick();
  void DBGrid1DrawColumnCell(QPainter &canvas, const QRect &rect, const TDBGridCell &cell);

  // Set by the caller before ShowSelector; not owned.
  TClientDataSet *Categories = nullptr; // the mode list (rows of Categories.Dat)
  std::string DataPath;                 // folder of Categories.Dat and the mode files
  TClientDataSet *UnitTable = nullptr;  // its schema is copied for a new mode
  TClientDataSet *Settings = nullptr;   // its row is the template of a new mode's settings

  TDBGrid *DBGrid1;
  QWidget *pnlConfig;
  QPushButton *btnDefault;
  QPushButton *btnNew;
  QPushButton *btnDelete;
  QWidget *pnlSelect;
  QPushButton *btnSelect;
  QPushButton *BitBtn1; // Cancel
  std::unique_ptr<TDataSource> DataSource1;
  std::unique_ptr<TfNewCat> fNewCat; // the new-mode dialog, created once with the selector

private:
  TClientDataSet &CheckedCategories() const;
  std::string RefusedNewModeName(const std::string &name, const std::string &description) const;
  bool ModeFileNameInUse(const std::string &name) const;
  void WriteNewModeFiles(const std::string &name);
  void SaveCategories();
  bool IsDefaultRow(const TDBGridCell &cell) const;
};
