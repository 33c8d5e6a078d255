/*
 * An in-memory dataset: rows live as record pointers in a TRecordStore, and one TField per field
 * definition reads them through ReadNull, ReadSlot and ReadVarying. Those reads take, in this
 * order, a row pinned by TRowRead, the edit buffer while editing or inserting, or the cursor's
 * record. The cursor is a position in View(), which is the store's rows or, under an active index,
 * a sorted copy kept in step by PlaceRecord and Delete. Moves, edits and posts notify the attached
 * data sources unless DisableControls holds them back. Files are read into a TPacketContent and
 * adopted whole; the file name picks the XML or binary packet form.
 */
#include "dataset/ClientDataSet.h"

#include <algorithm>

#include "sysutils/AtomicFile.h"
#include "dataset/DataSource.h"
#include "dataset/PacketContent.h"
#include "sysutils/TextUtils.h"

TClientDataSet::TClientDataSet() : FStore(std::make_unique<TRecordStore>()) {}

// Each attached source is told the dataset is being destroyed.
TClientDataSet::~TClientDataSet() {
  for (TDataSource *source : FSources)
    source->DataSetDestroyed();
}

// Structure -------------------------------------------------------------------------------------

TField &TClientDataSet::Fields(int index) {
  if (index < 0 || index >= FieldCount())
    throw EDatabaseError("List index out of bounds (" + std::to_string(index) + ")");
  return *FFields[static_cast<std::size_t>(index)];
}

TField *TClientDataSet::FindField(std::string_view name) {
  // Returns the first field whose name matches in any case; FieldByName raises where this returns
  // nullptr.
  for (auto &field : FFields)
    if (SameText(field->FieldName(), name))
      return field.get();
  return nullptr;
}

TField &TClientDataSet::FieldByName(std::string_view name) {
  TField *field = FindField(name);
  if (field == nullptr)
    throw EDatabaseError("Field '" + std::string(name) + "' not found");
  return *field;
}

void TClientDataSet::BuildFields() {
  // Clearing destroys the previous TField objects, so references to them do not survive a rebuild.
  FFields.clear();
  for (int i = 0; i < FFieldDefs.Count(); ++i)
    FFields.push_back(std::make_unique<TField>(*this, i));
}

// Opening and closing ---------------------------------------------------------------------------

void TClientDataSet::CreateDataSet() {
  // Closes first, then replaces the store with an empty one shaped by the current definitions, so
  // any rows already held are dropped.
  if (FFieldDefs.Count() == 0)
    throw EDatabaseError("Field definitions required to create a dataset");
  Close();
  FStore = std::make_unique<TRecordStore>(FFieldDefs);
  BuildFields();
  Open();
}

void TClientDataSet::Open() {
  // Opening an open dataset does nothing; otherwise the view is rebuilt for the current index and
  // the cursor goes to the first row.
  if (Active())
    return;
  if (FFields.empty())
    throw EDatabaseError(std::string(NoFieldsFault));
  RebuildView();
  FState = TDataSetState::dsBrowse;
  MoveTo(0);
  NotifyStateChange();
  NotifyDataChange(nullptr);
}

void TClientDataSet::Close() {
  // Only the state and flags change: the store and fields stay, so a later Open shows the same
  // rows.
  if (!Active())
    return;
  FState = TDataSetState::dsInactive;
  FEof = FBof = true;
  NotifyStateChange();
  NotifyDataChange(nullptr);
}

void TClientDataSet::EmptyDataSet() {
  CheckActive();
  // A pending edit or insert is discarded, not posted.
  if (FState != TDataSetState::dsBrowse)
    Cancel();
  FStore->Clear();
  // FOrder stays, so under an index View() is now the empty FSorted.
  FSorted.clear();
  MoveTo(0);
  NotifyDataChange(nullptr);
}

// Replaces definitions, table properties and rows together; the index definitions are kept.
void TClientDataSet::Adopt(TPacketContent content) {
  Close();
  FFieldDefs = std::move(content.Fields);
  FTableProps = std::move(content.TableProps);
  FStore = std::make_unique<TRecordStore>(std::move(content.Store));
  BuildFields();
  // An index whose fields the new table lacks cannot stay active.
  if (!FIndexName.empty()) {
    const TIndexDef *def = FIndexDefs.Find(FIndexName);
    bool valid = def != nullptr;
    // valid starts false when the definition is gone, and each of the index's field names must
    // exist in the new definitions for it to stay true.
    for (const auto &name : valid ? SplitFieldNames(def->Fields) : std::vector<std::string>{})
      valid = valid && FFieldDefs.IndexOf(name) >= 0;
    if (!valid)
      FIndexName.clear();
  }
  Open();
}

// Files ------------------------------------------------------------------------------------------

void TClientDataSet::LoadFromBytes(std::string_view bytes, const std::string &fileName) {
  // Either reader raises before Adopt runs, so a file that fails to read leaves the dataset as it
  // was.
  Adopt(IsXmlPacketName(fileName) ? ReadXmlPacket(bytes, fileName)
                                  : ReadBinaryPacket(bytes, fileName));
}

void TClientDataSet::LoadFromFile(const std::string &fileName) {
  LoadFromBytes(ReadWholeFile(fileName), fileName);
}

std::string TClientDataSet::SaveToBytes(const std::string &fileName) {
  CheckActive();
  // A pending edit or insert is posted before saving; rows are written in stored order, not index
  // order.
  CheckBrowseMode();
  const auto &rows = FStore->Rows();
  return IsXmlPacketName(fileName)
             ? WriteXmlPacket(FFieldDefs, FTableProps, FStore->Layout(), rows, fileName)
             : WriteBinaryPacket(FFieldDefs, FTableProps, FStore->Layout(), rows, fileName);
}

void TClientDataSet::SaveToFile(const std::string &fileName) {
  // The bytes are made in full before the file is touched, so a failing writer leaves the existing
  // file as it was.
  WriteFileAtomically(fileName, SaveToBytes(fileName));
}

// Views and cursor ------------------------------------------------------------------------------

std::vector<TRecordPtr> &TClientDataSet::View() { return FOrder ? FSorted : FStore->Rows(); }

// FOrder set means an index is active and the view is FSorted; otherwise it is the store's rows.
// FPosition and record numbers count in this view.
const std::vector<TRecordPtr> &TClientDataSet::View() const {
  return FOrder ? FSorted : FStore->Rows();
}

void TClientDataSet::RebuildView() {
  // shrink_to_fit releases the sorted copy's memory when no index remains.
  FOrder.reset();
  FSorted.clear();
  FSorted.shrink_to_fit();
  const TIndexDef *def = FIndexName.empty() ? nullptr : FIndexDefs.Find(FIndexName);
  // An unknown index name or a dataset without fields leaves the view in stored order.
  if (def == nullptr || FFields.empty())
    return;
  FOrder = std::make_unique<TRecordOrder>(FStore->Layout(), FFieldDefs,
                                          ResolveFields(FFieldDefs, def->Fields), def->Options);
  FSorted = FStore->Rows();
  FOrder->Sort(FSorted);
}

TRecordPtr TClientDataSet::CurrentRecord() const {
  const auto &view = View();
  // nullptr when closed or when the view is empty (FPosition is 0 then).
  return Active() && FPosition < view.size() ? view[FPosition] : nullptr;
}

void TClientDataSet::MoveTo(std::size_t position) {
  const std::size_t count = View().size();
  // Clamps to the last row: with 3 rows, position 5 gives 2; with none, 0. Bof is true on the
  // first row, while Eof here means only an empty view.
  FPosition = count == 0 ? 0 : std::min(position, count - 1);
  FBof = FPosition == 0;
  FEof = count == 0;
}

void TClientDataSet::Scrolled() {
  NotifyDataChange(nullptr);
  if (AfterScroll)
    AfterScroll(*this);
}

void TClientDataSet::First() {
  CheckActive();
  CheckBrowseMode();
  MoveTo(0);
  Scrolled();
}

// Eof is set on the last row itself, and Bof as well when there is at most one row.
void TClientDataSet::Last() {
  CheckActive();
  CheckBrowseMode();
  MoveTo(View().empty() ? 0 : View().size() - 1);
  FEof = true;
  FBof = View().size() <= 1;
  Scrolled();
}

void TClientDataSet::Next() {
  CheckActive();
  CheckBrowseMode();
  // At the last row the position stays, Eof is set and nothing is notified.
  if (FPosition + 1 >= View().size()) {
    FEof = true;
    return;
  }
  ++FPosition;
  FBof = false;
  FEof = false;
  Scrolled();
}

void TClientDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  if (FPosition == 0 || View().empty()) {
    FBof = true;
    return;
  }
  --FPosition;
  FBof = false;
  FEof = false;
  Scrolled();
}

int TClientDataSet::RecNo() const {
  // The record being inserted has no number; otherwise the number is 1-based in view order.
  if (FState == TDataSetState::dsInsert)
    return 0;
  return CurrentRecord() != nullptr ? static_cast<int>(FPosition) + 1 : 0;
}

void TClientDataSet::SetRecNo(int recNo) {
  CheckActive();
  CheckBrowseMode();
  // Unlike MoveTo this refuses a number outside 1 to RecordCount; 0 is refused even on an empty
  // dataset.
  if (recNo < 1 || recNo > RecordCount())
    throw EDatabaseError("Record number " + std::to_string(recNo) + " out of range");
  MoveTo(static_cast<std::size_t>(recNo - 1));
  FBof = FEof = false;
  Scrolled();
}

int TClientDataSet::RecordCount() const {
  return Active() ? static_cast<int>(View().size()) : 0;
}

// State -----------------------------------------------------------------------------------------

void TClientDataSet::CheckActive() const {
  if (!Active())
    throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TClientDataSet::CheckBrowseMode() {
  // A pending change is posted first, so a Post failure, such as a required field left null,
  // raises out of First, Next, Locate and the other moves.
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    Post();
}

void TClientDataSet::SetState(TDataSetState state) {
  if (FState == state)
    return;
  FState = state;
  NotifyStateChange();
}

void TClientDataSet::Append() {
  // Posts any pending change, then starts a blank buffer in the store's layout; the position stays
  // where it was.
  CheckActive();
  CheckBrowseMode();
  FBuffer.Reset(FStore->Layout());
  SetState(TDataSetState::dsInsert);
  FEof = true;
  NotifyDataChange(nullptr);
}

void TClientDataSet::Edit() {
  CheckActive();
  // Edit during an insert leaves the insert going; on an empty view it starts an insert instead.
  if (FState != TDataSetState::dsBrowse)
    return;
  if (View().empty()) {
    Append();
    return;
  }
  FBuffer.Load(FStore->Layout(), CurrentRecord());
  SetState(TDataSetState::dsEdit);
}

void TClientDataSet::Post() {
  CheckActive();
  if (FState == TDataSetState::dsBrowse)
    return;
  // Sources write their controls' pending values into the buffer first, so BeforePost and the
  // required-field check see them.
  for (TDataSource *source : FSources)
    source->UpdateData();
  if (BeforePost)
    BeforePost(*this); // an EAbort here leaves the record being edited
  // The required check follows BeforePost, so that hook may still fill a field; a refusal leaves
  // the state and buffer as they were.
  for (int i = 0; i < FieldCount(); ++i)
    if (FFieldDefs.Items(i).Required() && FBuffer.IsNull(i))
      throw EDatabaseError("Field '" + FFieldDefs.Items(i).Name() + "' must have a value");
  PlaceRecord(FStore->Store(FBuffer));
  SetState(TDataSetState::dsBrowse);
  NotifyDataChange(nullptr);
  if (AfterPost)
    AfterPost(*this);
}

// Puts a posted record where it belongs: an inserted one after the others, an edited one in place
// of its old version; under an index both move to their sorted position and the cursor follows.
void TClientDataSet::PlaceRecord(TRecordPtr record) {
  auto &rows = FStore->Rows();
  if (FState == TDataSetState::dsInsert) {
    rows.push_back(record);
  } else {
    // The old version is found by pointer in the store's rows and replaced there, keeping stored
    // order.
    const TRecordPtr old = CurrentRecord();
    *std::find(rows.begin(), rows.end(), old) = record;
    if (FOrder)
      FSorted.erase(FSorted.begin() + static_cast<std::ptrdiff_t>(FPosition));
  }
  // Without an index an insert lands on the last row and an edit keeps its position.
  std::size_t position = rows.size() - 1;
  if (FState == TDataSetState::dsEdit && !FOrder)
    position = FPosition;
  if (FOrder) {
    // Under an index the edited record's old entry is already gone, so with 3 rows an edit at
    // position 1 is placed among the 2 that remain.
    position = FOrder->InsertPosition(FSorted, record);
    FSorted.insert(FSorted.begin() + static_cast<std::ptrdiff_t>(position), record);
  }
  MoveTo(position);
}

void TClientDataSet::Cancel() {
  // Only an edit or insert is cancelled; the buffer is left as it is but is no longer read once
  // the state is browse.
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
    return;
  SetState(TDataSetState::dsBrowse);
  MoveTo(FPosition);
  NotifyDataChange(nullptr);
}

void TClientDataSet::Delete() {
  CheckActive();
  // Deleting during an insert only cancels it; during an edit the change is dropped with the
  // record.
  if (FState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (View().empty())
    throw EDatabaseError("Cannot perform this operation on an empty dataset");
  // BeforeDelete may raise to keep the record.
  if (BeforeDelete)
    BeforeDelete(*this);
  const TRecordPtr record = CurrentRecord();
  auto &rows = FStore->Rows();
  rows.erase(std::find(rows.begin(), rows.end(), record));
  if (FOrder)
    FSorted.erase(FSorted.begin() + static_cast<std::ptrdiff_t>(FPosition));
  SetState(TDataSetState::dsBrowse);
  // The cursor stays at the same position, which now holds the following row, or the new last row
  // when the last was deleted: deleting position 2 of 3 lands on 1.
  MoveTo(FPosition);
  Scrolled();
}

// Locate ----------------------------------------------------------------------------------------

// Points the fields at a stored row for as long as it lives, then back at the current one.
class TClientDataSet::TRowRead {
public:
  TRowRead(const TClientDataSet &dataSet, TRecordPtr record)
      : FDataSet(dataSet), FPrevious(dataSet.FReadOverride) {
    FDataSet.FReadOverride = record;
  }
  ~TRowRead() { FDataSet.FReadOverride = FPrevious; }
  TRowRead(const TRowRead &) = delete;
  TRowRead &operator=(const TRowRead &) = delete;

private:
  const TClientDataSet &FDataSet;
  TRecordPtr FPrevious;
};

bool TClientDataSet::Matches(TRecordPtr record, const std::vector<int> &fields,
                             const std::vector<TVarValue> &values, TLocateOptions options) {
  TRowRead read(*this, record);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TField &field = *FFields[static_cast<std::size_t>(fields[i])];
    const TVarValue &value = values[i];
    // A null matches only a null.
    if (field.IsNull() || value.IsNull()) {
      if (field.IsNull() != value.IsNull())
        return false;
      continue;
    }
    const TFieldType type = field.DataType();
    // Text values and fields that are not numeric compare as text; numbers compare as doubles.
    if (value.Kind() == TVarValue::TKind::Text || !(IsIntegerKind(type) || IsFloatKind(type))) {
      std::string have = field.AsString();
      const std::string want = value.AsString();
      // With a partial key the field's text is cut to the wanted length: "Smith" against "Sm"
      // compares "Sm".
      if ((options & loPartialKey) && have.size() > want.size())
        have.resize(want.size());
      if (CompareIndexText(have, want, (options & loCaseInsensitive) != 0) != 0)
        return false;
    } else if (field.AsFloat() != value.AsFloat()) {
      return false;
    }
  }
  return true;
}

bool TClientDataSet::Locate(std::string_view fields, const std::vector<TVarValue> &values,
                            TLocateOptions options) {
  CheckActive();
  CheckBrowseMode();
  const std::vector<int> positions = ResolveFields(FFieldDefs, fields);
  // Values pair with the named fields by position, one each.
  if (positions.size() != values.size())
    throw EDatabaseError("Locate needs one value per field");
  const auto &view = View();
  std::size_t found = view.size();
  // The search stops at the first match in view order; without one the cursor stays and false is
  // returned.
  for (std::size_t i = 0; i < view.size() && found == view.size(); ++i)
    if (Matches(view[i], positions, values, options))
      found = i;
  if (found == view.size())
    return false;
  MoveTo(found);
  FEof = false;
  Scrolled();
  return true;
}

// Reading rows in place ---------------------------------------------------------------------------

const TField &TClientDataSet::RowField(int field) const {
  if (field < 0 || field >= FieldCount())
    throw EDatabaseError("List index out of bounds (" + std::to_string(field) + ")");
  return *FFields[static_cast<std::size_t>(field)];
}

TRecordPtr TClientDataSet::RowRecord(int recNo) const {
  CheckActive();
  if (recNo < 1 || recNo > RecordCount())
    throw EDatabaseError("Record number " + std::to_string(recNo) + " out of range");
  // recNo is 1-based in view order, so under an index it follows the sorted rows.
  return View()[static_cast<std::size_t>(recNo - 1)];
}

std::string TClientDataSet::RowText(int recNo, int field) const {
  // Reads a row without moving the cursor or notifying anyone; the field is checked before the row
  // is pinned.
  const TField &column = RowField(field);
  TRowRead read(*this, RowRecord(recNo));
  return column.AsString();
}

TVarValue TClientDataSet::RowValue(int recNo, int field) const {
  const TField &column = RowField(field);
  TRowRead read(*this, RowRecord(recNo));
  return column.Value();
}

bool TClientDataSet::RowIsNull(int recNo, int field) const {
  const TField &column = RowField(field);
  TRowRead read(*this, RowRecord(recNo));
  return column.IsNull();
}

// Indexes ---------------------------------------------------------------------------------------

void TClientDataSet::AddIndex(const std::string &name, const std::string &fields,
                              TIndexOptions options) {
  // Field names are checked only once fields exist; before that an unknown name passes until the
  // index is activated.
  if (!FFields.empty())
    ResolveFields(FFieldDefs, fields); // refuses an unknown field now, not at activation
  FIndexDefs.Add({name, fields, options});
}

void TClientDataSet::DeleteIndex(const std::string &name) {
  // Deleting the active index returns the view to stored order.
  FIndexDefs.Remove(name);
  if (SameText(name, FIndexName))
    SetIndexName("");
}

void TClientDataSet::SetIndexName(const std::string &name) {
  // An unknown name is refused before anything changes; the empty name removes the index.
  if (!name.empty() && FIndexDefs.Find(name) == nullptr)
    throw EDatabaseError("Index '" + name + "' not found");
  if (Active())
    CheckBrowseMode();
  // Taken after the post, so the cursor stays on the same record in the new order, or goes to the
  // first row when it cannot be found.
  const TRecordPtr current = CurrentRecord();
  FIndexName = name;
  if (!Active())
    return;
  RebuildView();
  const auto &view = View();
  const auto at = std::find(view.begin(), view.end(), current);
  MoveTo(at == view.end() ? 0 : static_cast<std::size_t>(at - view.begin()));
  NotifyDataChange(nullptr);
}

// Field access ----------------------------------------------------------------------------------

bool TClientDataSet::ReadNull(int field) const {
  // A row pinned by TRowRead comes first, then the buffer while editing or inserting, then the
  // cursor's record; with no record every field reads as null.
  if (FReadOverride != nullptr)
    return FStore->Layout().IsNull(FReadOverride, field);
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    return FBuffer.IsNull(field);
  const TRecordPtr record = CurrentRecord();
  return record == nullptr || FStore->Layout().IsNull(record, field);
}

const std::uint8_t *TClientDataSet::ReadSlot(int field) const {
  if (FReadOverride != nullptr)
    return FStore->Layout().Slot(FReadOverride, field);
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    return FBuffer.Slot(field);
  const TRecordPtr record = CurrentRecord();
  return record == nullptr ? nullptr : FStore->Layout().Slot(record, field);
}

std::string_view TClientDataSet::ReadVarying(int field) const {
  if (FReadOverride != nullptr)
    return FStore->Layout().Varying(FReadOverride, field);
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
    return FBuffer.Varying(field);
  const TRecordPtr record = CurrentRecord();
  return record == nullptr ? std::string_view() : FStore->Layout().Varying(record, field);
}

TRecordBuffer &TClientDataSet::WriteBuffer(int field) {
  // Writes go only to the edit buffer, never straight to a stored row.
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
    throw EDatabaseError("Dataset not in edit or insert mode");
  if (FFieldDefs.Items(field).ReadOnly())
    throw EDatabaseError("Field '" + FFieldDefs.Items(field).Name() + "' cannot be modified");
  return FBuffer;
}

void TClientDataSet::FieldChanged(TField &field) { NotifyDataChange(&field); }

// Data sources ----------------------------------------------------------------------------------

void TClientDataSet::Attach(TDataSource *source) { FSources.push_back(source); }

void TClientDataSet::Detach(TDataSource *source) { std::erase(FSources, source); }

void TClientDataSet::NotifyStateChange() {
  // While controls are disabled a state change is remembered and sent once when they are enabled
  // again.
  if (FDisableCount > 0) {
    FPendingStateChange = true;
    return;
  }
  // Iterating over a copy lets a source attach or detach during the callback.
  const auto sources = FSources;
  for (TDataSource *source : sources)
    source->StateChanged();
}

void TClientDataSet::NotifyDataChange(TField *field) {
  // Data changes are dropped while disabled; EnableControls sends one in their place.
  if (FDisableCount > 0)
    return;
  const auto sources = FSources;
  for (TDataSource *source : sources)
    source->DataChanged(field);
}

void TClientDataSet::DisableControls() { ++FDisableCount; }

void TClientDataSet::EnableControls() {
  // An unmatched call does nothing, and with nesting only the outermost EnableControls sends
  // notifications.
  if (FDisableCount == 0 || --FDisableCount > 0)
    return;
  if (FPendingStateChange) {
    FPendingStateChange = false;
    NotifyStateChange();
  }
  NotifyDataChange(nullptr);
}
