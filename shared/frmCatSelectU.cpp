#include "shared/frmCatSelectU.h"

#include "qt/Application.h"
#include "dataset/ControlsPaused.h"
#include "sysutils/DateTime.h"
#include "sysutils/Encoding.h"
#include "sysutils/Format.h"
#include "qt/ModalDriver.h"
#include "shared/ModeFiles.h"
#include "sysutils/TextUtils.h"
#include "ui/UiPorts.h"
#include "shared/fNewCatU.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr int GlyphSize = 16;

// The pictures of the three configuration buttons, drawn on a transparent ground so that a cell
// shows its own colour around the default mark.
QIcon Glyph(const std::function<void(QPainter &)> &draw) {
  QPixmap pixmap(GlyphSize, GlyphSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  return QIcon(pixmap);
}

QIcon DefaultGlyph() {
  return Glyph([](QPainter &p) {
    p.setPen(QPen(QColor(0, 128, 0), 2.5));
    p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 13), QPointF(14, 3)}));
  });
}

QIcon NewGlyph() {
  return Glyph([](QPainter &p) {
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 10, 13));
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.drawLine(QPointF(7.5, 5), QPointF(7.5, 11));
    p.drawLine(QPointF(4.5, 8), QPointF(10.5, 8));
  });
}

QIcon DeleteGlyph() {
  return Glyph([](QPainter &p) {
    p.setPen(QPen(QColor(192, 0, 0), 2.5));
    p.drawLine(QPointF(3, 3), QPointF(13, 13));
    p.drawLine(QPointF(13, 3), QPointF(3, 13));
  });
}

QPushButton *MakeButton(QWidget *panel, const char *caption, const QIcon &icon = QIcon()) {
  auto *button = new QPushButton(icon, QString::fromLatin1(caption), panel);
  button->setMinimumHeight(25);
  panel->layout()->addWidget(button);
  return button;
}

QWidget *MakePanel(QWidget *parent) {
  auto *panel = new QWidget(parent);
  auto *layout = new QHBoxLayout(panel);
  layout->setContentsMargins(8, 8, 8, 8);
  panel->setFixedHeight(41);
  return panel;
}

// A copy of a table, schema, properties and rows, that can be changed without touching the one a
// caller has open.
void CopyTable(TClientDataSet &source, TClientDataSet &copy, const std::string &fileName) {
  copy.LoadFromBytes(source.SaveToBytes(fileName), fileName);
}

// A new mode's settings: the open mode's row with the defaults of a mode that has no units yet.
void ApplyNewModeSettings(TClientDataSet &cfg) {
  if (cfg.IsEmpty())
    cfg.Append();
  else
    cfg.Edit();
  cfg.FieldByName("Unit").SetAsString("Unit");
  cfg.FieldByName("U_Symbol").SetAsString("Symbol");
  cfg.FieldByName("U_Name").SetAsString("Name");
  for (const char *unit : {"Base_U", "Search_U", "Replace_U"})
    cfg.FieldByName(unit).SetAsString("");
  cfg.FieldByName("Append").SetAsBoolean(true);
  cfg.FieldByName("Last_UD").SetAsDateTime(Now());
  cfg.FieldByName("Default_Preceding").SetAsBoolean(true);
  cfg.FieldByName("Auto_Update").SetAsBoolean(true);
  cfg.FieldByName("Digits_No").SetAsInteger(2);
  cfg.FieldByName("LText").SetAsString("(");
  cfg.FieldByName("RText").SetAsString(")");
  cfg.Post();
}

void DeleteModeFile(const std::string &path) {
  std::error_code error;
  if (!fs::exists(path, error))
    return;
  if (!fs::remove(path, error) || error)
    throw EFileError(path, Format("Cannot delete file %s. %s", {path, error.message()}));
}

} // namespace

// TfrmCatSelect ---------------------------------------------------------------------------------

TfrmCatSelect::TfrmCatSelect(QWidget *owner)
    : QDialog(owner), DBGrid1(new TDBGrid(this)), pnlConfig(MakePanel(this)),
      btnDefault(MakeButton(pnlConfig, "Set as &Default", DefaultGlyph())),
      btnNew(MakeButton(pnlConfig, "&New", NewGlyph())),
      btnDelete(MakeButton(pnlConfig, "&Delete", DeleteGlyph())), pnlSelect(MakePanel(this)),
      btnSelect(MakeButton(pnlSelect, "&Select")), BitBtn1(MakeButton(pnlSelect, "&Cancel")),
      DataSource1(std::make_unique<TDataSource>()), fNewCat(std::make_unique<TfNewCat>()) {
  setWindowTitle(QStringLiteral("Mode Selector"));
  resize(307, 375);
  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(pnlConfig);
  layout->addWidget(pnlSelect);

  DBGrid1->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
  DBGrid1->SetColumns({{"DisplayName", QStringLiteral("Name"), true, 262}});
  DBGrid1->SetDataSource(DataSource1.get());
  DBGrid1->OnDrawColumnCell = [this](QPainter &canvas, const QRect &rect, const TDBGridCell &cell) {
    DBGrid1DrawColumnCell(canvas, rect, cell);
  };
  DBGrid1->OnDblClick = [this] { DBGrid1DblClick(); };
  btnSelect->setDefault(true);

  connect(btnDefault, &QPushButton::clicked, this, Guarded([this] { btnDefaultClick(); }));
  connect(btnNew, &QPushButton::clicked, this, Guarded([this] { btnNewClick(); }));
  connect(btnDelete, &QPushButton::clicked, this, Guarded([this] { btnDeleteClick(); }));
  connect(btnSelect, &QPushButton::clicked, this, Guarded([this] { done(mrOk); }));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { done(mrCancel); }));
}

TfrmCatSelect::~TfrmCatSelect() {
  // The grid is a Qt child and outlives this object's members: it lets go of the source first.
  DBGrid1->SetDataSource(nullptr);
}

TClientDataSet &TfrmCatSelect::CheckedCategories() const {
  if (!Categories || !Categories->Active())
    throw Exception("The mode list is not open");
  return *Categories;
}

void TfrmCatSelect::ShowSelector(bool ShowConfig, std::string &DisplayName, std::string &FileName) {
  TClientDataSet &categories = CheckedCategories();
  DataSource1->SetDataSet(&categories);
  const std::string fileInUse = categories.FieldByName("FileName").AsString();
  DisplayName = categories.FieldByName("DisplayName").AsString();
  pnlConfig->setVisible(ShowConfig);
  if (ShowModal(*this) == mrOk) {
    FileName = categories.FieldByName("FileName").AsString();
    DisplayName = categories.FieldByName("DisplayName").AsString();
  } else {
    categories.Locate("FileName", TVarValue(fileInUse));
    FileName = fileInUse;
  }
}

void TfrmCatSelect::SaveCategories() {
  CheckedCategories().SaveToFile(JoinPath(DataPath, "Categories.Dat"));
}

void TfrmCatSelect::btnDefaultClick() {
  TClientDataSet &categories = CheckedCategories();
  // The mode is found again by its file name, its key: display names may be shared.
  const std::string chosen = categories.FieldByName("FileName").AsString();
  // The grid does not follow the dataset while many rows change; it catches up at the end, also
  // when a change fails.
  TControlsPaused paused(categories);
  for (categories.First(); !categories.Eof(); categories.Next()) {
    categories.Edit();
    categories.FieldByName("Default").SetAsBoolean(false);
    categories.Post();
  }
  if (categories.Locate("FileName", TVarValue(chosen))) {
    categories.Edit();
    categories.FieldByName("Default").SetAsBoolean(true);
    categories.Post();
  }
  paused.Resume();
  SaveCategories();
}

std::string TfrmCatSelect::RefusedNewModeName(const std::string &name, const std::string &description) const {
  if (Trim(name).empty() || !IsSafeModeFileName(name))
    return "Operation Aborted: Mode name must not be empty, \".\" or \"..\", or hold \"/\", \"\\\" or "
           "a control character!";
  if (!IsCp1252Representable(name))
    return "Operation Aborted: Mode name holds a character that cannot be stored!";
  if (!IsCp1252Representable(description))
    return "Operation Aborted: Description holds a character that cannot be stored!";
  // A longer name would be cut in the mode list and no longer name the mode's files.
  const int width = CheckedCategories().Fields(0).Size();
  if (width > 0 && Utf8ToU32(name).size() > static_cast<std::size_t>(width))
    return Format("Operation Aborted: Mode name is longer than %d characters!", {width});
  return {};
}

bool TfrmCatSelect::ModeFileNameInUse(const std::string &name) const {
  // Names differing only in case are one mode to the readers, which find a mode ignoring case.
  const std::string dat = LowerCase(name + ".dat");
  const std::string cfg = LowerCase(name + ".cfg");
  std::error_code error;
  for (fs::directory_iterator it(DataPath, error), end; !error && it != end; it.increment(error)) {
    const std::string found = LowerCase(it->path().filename().string());
    if (found == dat || found == cfg)
      return true;
  }
  return fs::exists(ModeFilePath(DataPath, name, "dat"), error) ||
         fs::exists(ModeFilePath(DataPath, name, "cfg"), error);
}

void TfrmCatSelect::WriteNewModeFiles(const std::string &name) {
  if (!UnitTable || !Settings)
    throw Exception("The mode selector has no unit table or settings to copy");
  const std::string datFile = ModeFilePath(DataPath, name, "dat");
  const std::string cfgFile = ModeFilePath(DataPath, name, "cfg");
  // Both tables are made in memory before either file is written, so a template that cannot be
  // used leaves no half-made mode behind; the caller's open tables stay as they are.
  TClientDataSet units;
  CopyTable(*UnitTable, units, datFile);
  units.EmptyDataSet();
  TClientDataSet settings;
  CopyTable(*Settings, settings, cfgFile);
  ApplyNewModeSettings(settings);
  units.SaveToFile(datFile);
  settings.SaveToFile(cfgFile);
}

void TfrmCatSelect::btnNewClick() {
  TClientDataSet &categories = CheckedCategories();
  fNewCat->ClearFields();
  if (ShowModal(*fNewCat) != mrOk)
    return;
  const std::string name = fNewCat->edtName->text().toStdString();
  const std::string description = fNewCat->edtDescription->text().toStdString();
  if (const std::string refusal = RefusedNewModeName(name, description); !refusal.empty()) {
    ShowMessage(refusal);
    return;
  }
  if (ModeFileNameInUse(name)) {
    ShowMessage("Operation Aborted: File name already in use!");
    return;
  }
  WriteNewModeFiles(name);
  categories.Append();
  categories.Fields(0).SetAsString(name);
  categories.Fields(1).SetAsString(description);
  categories.Post();
  SaveCategories();
}

void TfrmCatSelect::btnDeleteClick() {
  TClientDataSet &categories = CheckedCategories();
  if (categories.IsEmpty())
    return;
  const std::string fileName = categories.FieldByName("FileName").AsString();
  if (MessageDlg(Format("Delete %s ?", {fileName}), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
    return;
  // A name that cannot be a file name in the data folder has no files there: only its row goes.
  if (IsSafeModeFileName(fileName)) {
    DeleteModeFile(ModeFilePath(DataPath, fileName, "dat"));
    DeleteModeFile(ModeFilePath(DataPath, fileName, "cfg"));
  }
  categories.Delete();
  SaveCategories();
}

void TfrmCatSelect::DBGrid1DblClick() {
  btnSelect->click();
}

// The row's Default; false for a row the grid cannot read now (while another row is being
// edited) and for a mode list without the field, so drawing never fails.
bool TfrmCatSelect::IsDefaultRow(const TDBGridCell &cell) const {
  TDBGridModel &model = DBGrid1->Model();
  TClientDataSet *data = model.DataSet();
  return data && data->FindField("Default") && model.Record(cell.Row) && cell.Record.AsBoolean("Default");
}

void TfrmCatSelect::DBGrid1DrawColumnCell(QPainter &canvas, const QRect &rect, const TDBGridCell &cell) {
  // The grid hands over the painter with the brush and pen of the cell's state.
  canvas.fillRect(rect, canvas.brush());
  // The default mode carries the picture of "Set as Default"; every name starts 20 pixels in.
  const QIcon mark = btnDefault->icon();
  if (!mark.isNull() && IsDefaultRow(cell))
    canvas.drawPixmap(rect.left() + 2, rect.top(), mark.pixmap(GlyphSize, GlyphSize));
  canvas.drawText(rect.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, cell.Text); // DisplayName
}
