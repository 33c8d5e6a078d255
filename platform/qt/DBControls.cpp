#include "qt/DBControls.h"

#include "qt/Application.h"

#include <algorithm>

namespace {

// Sets a flag for the length of a scope, also when the scope is left by an exception.
class TScopedFlag {
public:
  explicit TScopedFlag(bool &flag) : FFlag(flag) { FFlag = true; }
  ~TScopedFlag() { FFlag = false; }
  TScopedFlag(const TScopedFlag &) = delete;
  TScopedFlag &operator=(const TScopedFlag &) = delete;

private:
  bool &FFlag;
};

} // namespace

TFieldLink::TFieldLink(std::function<void()> onDataChange, std::function<void()> onUpdateData)
    : FOnDataChange(std::move(onDataChange)), FOnUpdateData(std::move(onUpdateData)) {
  FLink.OnStateChange = [this](TDataSource &) { FOnDataChange(); };
  FLink.OnDataChange = [this](TDataSource &, TField *field) {
    if (!field || field == Field())
      FOnDataChange();
  };
  FLink.OnUpdateData = [this](TDataSource &) { FOnUpdateData(); };
  FLink.OnSourceGone = [this] { FOnDataChange(); }; // nothing to show any more
}

void TFieldLink::Bind(TDataSource *source, std::string fieldName) {
  FLink.Bind(source);
  FFieldName = std::move(fieldName);
  FOnDataChange();
}

TField *TFieldLink::Field() const {
  TClientDataSet *data = FLink.DataSet();
  if (!data || !data->Active() || FFieldName.empty())
    return nullptr;
  return data->FindField(FFieldName);
}

bool TFieldLink::StartEdit() {
  TClientDataSet *data = FLink.DataSet();
  if (!data || !data->Active())
    return false;
  if (data->State() == TDataSetState::dsBrowse)
    data->Edit();
  return data->State() == TDataSetState::dsEdit || data->State() == TDataSetState::dsInsert;
}

TDBEdit::TDBEdit(QWidget *parent)
    : QLineEdit(parent), FLink([this] { Refresh(); }, [this] { UpdateRecord(); }) {
  connect(this, &QLineEdit::textEdited, this, Guarded([this] { UserEdited(); }));
}

void TDBEdit::Refresh() {
  if (FStarting)
    return;
  TField *field = FLink.Field();
  setText(field ? QString::fromStdString(field->AsString()) : QString());
  FModified = false;
}

void TDBEdit::UserEdited() {
  // Starting the edit refreshes the bound controls; the user's typing must survive it.
  FStarting = true;
  const bool editing = FLink.StartEdit();
  FStarting = false;
  FModified = editing;
}

void TDBEdit::UpdateRecord() {
  TField *field = FLink.Field();
  if (!FModified || !field)
    return;
  FModified = false;
  field->SetAsString(text().toStdString());
}

void TDBEdit::focusOutEvent(QFocusEvent *event) {
  Application().Guard([this] { UpdateRecord(); });
  QLineEdit::focusOutEvent(event);
}

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent)
    : QComboBox(parent), FList([this] { RefreshList(); }, [] {}),
      FData([this] { RefreshFromField(); }, [] {}) {
  connect(this, &QComboBox::activated, this, GuardedWith<int>([this](int i) { Picked(i); }));
  connect(this, &QComboBox::currentIndexChanged, this, [this](int i) { IndexChanged(i); });
}

// Whatever moves the box to a row (the user, SetText, the data field) makes that row's key the
// one it keeps; refilling the list does not.
void TDBLookupComboBox::IndexChanged(int index) {
  if (FFilling)
    return;
  FKeyValue = index >= 0 && index < static_cast<int>(FKeys.size()) ? FKeys[static_cast<std::size_t>(index)]
                                                                   : std::string();
}

// An empty key is no choice: it never shows a row whose key is blank.
void TDBLookupComboBox::ShowKey(const std::string &key) {
  const auto it = key.empty() ? FKeys.end() : std::find(FKeys.begin(), FKeys.end(), key);
  setCurrentIndex(it == FKeys.end() ? -1 : static_cast<int>(it - FKeys.begin()));
}

void TDBLookupComboBox::SetListSource(TDataSource *source, const std::string &keyField,
                                      const std::string &listField) {
  FKeyField = keyField;
  FListField = listField;
  FList.Bind(source, keyField);
}

void TDBLookupComboBox::RefreshList() {
  TClientDataSet *data = FList.Source() ? FList.Source()->DataSet() : nullptr;
  // A row being edited is listed as stored until it is posted, when the list fills again.
  const bool editing =
      data && (data->State() == TDataSetState::dsEdit || data->State() == TDataSetState::dsInsert);
  if (FFilling || editing)
    return;
  std::vector<std::string> keys;
  QStringList items;
  {
    // The rows are read where they stand: the table's cursor and the controls bound to it never
    // move. A row that cannot be read leaves the list as it was and the box ready to fill again.
    const TScopedFlag filling(FFilling);
    const int key = data && data->Active() ? data->FieldDefs().IndexOf(FKeyField) : -1;
    const int list = data && data->Active() ? data->FieldDefs().IndexOf(FListField) : -1;
    if (key >= 0 && list >= 0)
      for (int row = 1; row <= data->RecordCount(); ++row) {
        keys.push_back(data->RowText(row, key));
        items << QString::fromStdString(data->RowText(row, list));
      }
    if (keys == FKeys && items == FItems)
      return;
    FKeys = std::move(keys);
    FItems = std::move(items);
    clear();
    addItems(FItems);
    ShowKey(FKeyValue); // a closed list empties the box, but the key stays for the reopen
  }
}

void TDBLookupComboBox::SetText(const std::string &text) {
  const int index = findText(QString::fromStdString(text));
  setCurrentIndex(index);
  IndexChanged(index); // also when the box showed nothing already: the old key goes
}

void TDBLookupComboBox::Picked(int index) {
  if (index < 0 || index >= static_cast<int>(FKeys.size()))
    return;
  if (TClientDataSet *list = FList.Source() ? FList.Source()->DataSet() : nullptr)
    list->Locate(FKeyField, TVarValue(FKeys[index]));
  if (TField *field = FData.Field(); field && FData.StartEdit())
    field->SetAsString(FKeys[index]);
  if (OnClick)
    OnClick();
}

void TDBLookupComboBox::RefreshFromField() {
  if (TField *field = FData.Field()) {
    ShowKey(field->AsString());
    FKeyValue = field->AsString();
  }
}

void TDBLookupComboBox::focusInEvent(QFocusEvent *event) {
  QComboBox::focusInEvent(event);
  if (OnEnter)
    Application().Guard(OnEnter);
}
