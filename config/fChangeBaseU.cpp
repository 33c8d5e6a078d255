#include "config/fChangeBaseU.h"

#include "qt/Application.h"
#include "dataset/ControlsPaused.h"
#include "qt/DBControls.h"
#include "shared/FormControls.h"
#include "sysutils/Format.h"
#include "ui/UiPorts.h"
#include "config/dmuTallyset.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace config {

namespace {

QLabel *MakeStaticText(QWidget *parent) {
  auto *label = new QLabel(parent);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(16);
  label->setFont(font);
  label->setWordWrap(true);
  label->setGeometry(16, 12, 321, 44);
  return label;
}

TDBLookupComboBox *MakeLookup(QWidget *parent, TdmTallyset &dm) {
  auto *lookup = new TDBLookupComboBox(parent);
  lookup->setGeometry(152, 72, 185, 21);
  lookup->SetListSource(&dm.dsData, "Name", "Name");
  lookup->SetDataSource(&dm.dsSettings, "Base_U");
  return lookup;
}

// While the unit table is searched and rewritten its bound controls stand still, and afterwards
// it is back in its own order on the unit that was current, also when the work failed.
class TUnitsHeld {
public:
  explicit TUnitsHeld(TClientDataSet &units)
      : FUnits(units), FIndexName(units.IndexName()), FName(units.FieldByName("Name").Value()),
        FText(units.FieldByName("Text").Value()), FPaused(units) {}
  ~TUnitsHeld() {
    try {
      FUnits.Cancel();
      FUnits.SetIndexName(FIndexName);
      FUnits.Locate("Name;Text", {FName, FText});
    } catch (...) {
      // The cursor stays where it is; the failure that brought us here is the one to report.
    }
    // FPaused resumes the controls as it goes, without letting a throw out of this destructor.
  }
  TUnitsHeld(const TUnitsHeld &) = delete;
  TUnitsHeld &operator=(const TUnitsHeld &) = delete;

private:
  TClientDataSet &FUnits;
  std::string FIndexName;
  TVarValue FName, FText;
  TControlsPaused FPaused;
};

// Why the unit named base cannot divide the others; empty when it can, with its value in divisor.
std::string CheckNewBase(TClientDataSet &units, const std::string &base, double &divisor) {
  TUnitsHeld held(units);
  if (!units.Locate("Name", TVarValue(base)))
    return Format("There is no unit named \"%s\" to make the new base.", {base});
  const TField &value = units.FieldByName("Value");
  if (value.IsNull() || value.AsFloat() == 0)
    return Format("The new base %s has no conversion value; give it a value other than 0 first.", {base});
  divisor = value.AsFloat();
  return {};
}

// The values in stored order, where a stored row keeps its place; under the index an edited row
// moves behind its equals and could be met twice. The divisor is read before, so the order changes
// no result.
std::vector<TVarValue> ReadValues(TClientDataSet &units) {
  units.SetIndexName("");
  std::vector<TVarValue> values;
  for (units.First(); !units.Eof(); units.Next())
    values.push_back(units.FieldByName("Value").Value());
  return values;
}

void WriteValues(TClientDataSet &units, const std::vector<TVarValue> &values) {
  std::size_t row = 0;
  for (units.First(); !units.Eof() && row < values.size(); units.Next(), ++row) {
    units.Edit();
    units.FieldByName("Value").SetValue(values[row]);
    units.Post();
  }
}

// An empty value counts as 0 and becomes 0.
std::vector<TVarValue> Divided(const std::vector<TVarValue> &values, double divisor) {
  std::vector<TVarValue> divided;
  for (const TVarValue &value : values)
    divided.emplace_back(value.AsFloat() / divisor);
  return divided;
}

} // namespace

TfChangeBase::TfChangeBase(TdmTallyset &dm, QWidget *owner)
    : QDialog(owner), Label1(MakeStaticText(this)),
      Label2(MakeAutoSizeLabel(this, "New Base Currency", 16, 75)), DBLookupComboBox1(MakeLookup(this, dm)),
      Label3(MakeAutoSizeLabel(this, "This will re-calculate all the Conversion rates", 16, 116)),
      Label4(MakeAutoSizeLabel(this, "Confirm that you wish to proceed", 16, 140)),
      BitBtn1(MakeButton<QPushButton>(this, "&Yes", {96, 184, 75, 25})),
      BitBtn2(MakeButton<QPushButton>(this, "&No", {184, 184, 75, 25})), FDm(dm) {
  setWindowTitle(QStringLiteral("Set a new base currency"));
  setFixedSize(355, 224);
  Label2->setBuddy(DBLookupComboBox1);
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
  SetUnitLabel("Currency");
}

void TfChangeBase::SetUnitLabel(const std::string &UnitLabel) {
  Label1->setText(QString::fromStdString(
      Format("You are about to change the Base %s on which all the exchange rates are based.", {UnitLabel})));
  Label2->setText(QString::fromStdString(Format("New Base %s", {UnitLabel})));
  Label2->adjustSize();
  ArrangeBelowText();
}

// The static text takes as many lines as it needs in the font in use (Arial may be missing, and
// another font wraps it differently); everything below it moves down with it.
void TfChangeBase::ArrangeBelowText() {
  Label1->setFixedHeight(std::max(44, Label1->heightForWidth(Label1->width())));
  const int top = Label1->geometry().bottom() + 1 + 16;
  // The list starts after its caption, which grows with the mode's word for a unit.
  const int listLeft = std::max(152, Label2->x() + Label2->width() + 8);
  DBLookupComboBox1->setGeometry(listLeft, top, 337 - listLeft, DBLookupComboBox1->height());
  Label2->move(Label2->x(), top + 3);
  Label3->move(Label3->x(), top + 44);
  Label4->move(Label4->x(), top + 68);
  BitBtn1->move(BitBtn1->x(), top + 112);
  BitBtn2->move(BitBtn2->x(), top + 112);
  setFixedSize(355, BitBtn1->geometry().bottom() + 1 + 15);
}

void TfChangeBase::BitBtn1Click() {
  RecalculateValues();
  done(mrOk);
}

void TfChangeBase::BitBtn2Click() {
  if (TdmTallyset::IsEditing(FDm.cdsSettings))
    FDm.cdsSettings.Cancel();
  done(mrCancel);
}

void TfChangeBase::reject() {
  Application().Guard([this] { BitBtn2Click(); });
}

// A base without a usable value would turn every value into infinity or NaN: it is refused, the
// pick is undone and the dialog stays open for another choice or "&No".
void TfChangeBase::RecalculateValues() {
  TClientDataSet &units = FDm.cdsData;
  TClientDataSet &settings = FDm.cdsSettings;
  if (TdmTallyset::IsEditing(units))
    units.Post(); // a refused unit record ends the change here
  const std::string newBase = settings.FieldByName("Base_U").AsString();
  double divisor = 1;
  if (const std::string refusal = CheckNewBase(units, newBase, divisor); !refusal.empty()) {
    settings.Cancel();
    MessageDlg(refusal, TMsgDlgType::mtInformation, mbOK);
    Abort();
  }
  const TdmTallyset::TBeforePostDetached detached(FDm);
  const TUnitsHeld held(units);
  const std::vector<TVarValue> old = ReadValues(units);
  // All or nothing: after a failure half-way the old values and the old base come back, so the
  // table never holds rates against two bases.
  try {
    WriteValues(units, Divided(old, divisor));
    if (TdmTallyset::IsEditing(settings))
      settings.Post();
  } catch (...) {
    units.Cancel();
    settings.Cancel();
    WriteValues(units, old);
    throw;
  }
}

} // namespace config
