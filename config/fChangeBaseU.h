#pragma once
// The base-unit dialog: the user picks another unit of the mode as its base; "&Yes" divides every
// unit's value by the new base's value, so every conversion gives the same result as before and
// the new base's own value becomes 1.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class TDBLookupComboBox;

namespace config {

class TdmTallyset;

class TfChangeBase : public QDialog {
  Q_OBJECT
public:
  explicit TfChangeBase(TdmTallyset &dm, QWidget *owner = nullptr);

  QLabel *Label1;                       // "You are about to change the Base ..." (Arial, 16 px)
  QLabel *Label2;                       // "New Base Currency"
  TDBLookupComboBox *DBLookupComboBox1; // settings field Base_U; lists the units' Name
  QLabel *Label3;                       // "This will re-calculate all the Conversion rates"
  QLabel *Label4;                       // "Confirm that you wish to proceed"
  QPushButton *BitBtn1;                 // "&Yes"
  QPushButton *BitBtn2;                 // "&No": the cancel button

  // Puts the mode's word for a unit ("Currency", "Unit", ...) into the texts.
  void SetUnitLabel(const std::string &UnitLabel);
  // Recomputes every value against the new base and closes with OK.
  void BitBtn1Click();
  // Undoes the base picked in the list and closes with Cancel.
  void BitBtn2Click();

protected:
  // Escape and the close box answer "&No", so the picked base never stays without its values.
  void reject() override;

private:
  void RecalculateValues();
  void ArrangeBelowText();
  TdmTallyset &FDm;
};

} // namespace config
