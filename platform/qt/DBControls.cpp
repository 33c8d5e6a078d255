#include "DBControls.h"

#include "Application.h"

#include <algorithm>

TFieldLink::TFieldLink(std::function<void()> onDataChange, std::function<void()> onUpdateData)
    : FOnDataChange(std::move(onDataChange)), FOnUpdateData(std::move(onUpdateData)) {}

TFieldLink::~TFieldLink() {
  Unbind();
}

void TFieldLink::Unbind() {
  if (FSource)
    for (int id : FIds)
      FSource->Unsubscribe(id);
  FIds.clear();
  FSource = nullptr;
}

void TFieldLink::Bind(TDataSource *source, std::string fieldName) {
  Unbind();
  FSource = source;
  FFieldName = std::move(fieldName);
  if (FSource) {
    FIds.push_back(FSource->SubscribeStateChange([this](TDataSource &) { FOnDataChange(); }));
    FIds.push_back(FSource->SubscribeDataChange([this](TDataSource &, TField *field) {
      if (!field || field == Field())
        FOnDataChange();
    }));
    FIds.push_back(FSource->SubscribeUpdateData([this](TDataSource &) { FOnUpdateData(); }));
  }
  FOnDataChange();
}

TField *TFieldLink::Field() const {
  TClientDataSet *data = FSource ? FSource->DataSet() : nullptr;
  if (!data || !data->Active() || FFieldName.empty())
    return nullptr;
  return data->FindField(FFieldName);
}

bool TFieldLink::StartEdit() {
  TClientDataSet *data = FSource ? FSource->DataSet() : nullptr;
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
  // Moving through the rows would post or lose a row being edited: the list waits for the post.
  const bool editing =
      data && (data->State() == TDataSetState::dsEdit || data->State() == TDataSetState::dsInsert);
  if (FFilling || editing)
    return;
  FFilling = true;
  std::vector<std::string> keys;
  QStringList items;
  if (data && data->Active() && data->FindField(FKeyField) && data->FindField(FListField)) {
    // Reading the rows moves the cursor: the bound controls must not follow it, and it goes back.
    const int recNo = data->RecNo();
    data->DisableControls();
    for (data->First(); !data->Eof(); data->Next()) {
      keys.push_back(data->FieldByName(FKeyField).AsString());
      items << QString::fromStdString(data->FieldByName(FListField).AsString());
    }
    if (recNo > 0)
      data->SetRecNo(recNo);
    data->EnableControls();
  }
  if (keys != FKeys || items != FItems) {
    FKeys = std::move(keys);
    FItems = std::move(items);
    clear();
    addItems(FItems);
    ShowKey(FKeyValue); // a closed list empties the box, but the key stays for the reopen
  }
  FFilling = false;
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
