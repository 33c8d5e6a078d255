#pragma once
// The client dataset: an in-memory table with a cursor, edit states, named indexes, locate,
// a before-post event and data sources that tell bound controls of changes; it loads and saves
// data packets, binary or (for a name ending in ".xml") XML.
//
// Usage:
//   TClientDataSet cds;
//   cds.LoadFromFile(folder + "/Currency.dat");       // EDataPacketError names file, byte, fault
//   cds.AddIndex("Name", "Name;Text", ixCaseInsensitive);
//   cds.SetIndexName("Name");                         // "" for the natural (stored) order
//   for (cds.First(); !cds.Eof(); cds.Next())
//     use(cds.FieldByName("Name").AsString(), cds.FieldByName("Value").AsFloat());
//   if (cds.Locate("Name", "euro", loCaseInsensitive)) { cds.Edit(); ...; cds.Post(); }
//   cds.SaveToFile(path);                              // temp file, fsync, rename
//
// Building a table:
//   TClientDataSet t;
//   t.FieldDefs().Add("Name", TFieldType::ftString, 40);
//   t.FieldDefs().Add("Value", TFieldType::ftCurrency);
//   t.CreateDataSet();
//   t.Append(); t.FieldByName("Name").SetAsString("Euro"); t.Fields(1).SetAsFloat(1); t.Post();
//
// Kinds of fields: TField::DataType() and FieldKindName() ("string", "money", ...); Size() is the
// maximum characters of a text field. Raw values: TField::AsLargeInt, AsFloat, AsBoolean, AsBytes,
// AsPacketDate/Time/DateTime and their setters.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/DataSetErrors.h"
#include "dataset/DataSetIndex.h"
#include "dataset/Field.h"
#include "dataset/FieldDefs.h"
#include "dataset/PacketProps.h"
#include "dataset/RecordStore.h"

class TDataSource;
struct TPacketContent;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

class TClientDataSet {
public:
  using TDataSetNotifyEvent = std::function<void(TClientDataSet &)>;

  TClientDataSet();
  ~TClientDataSet();
  TClientDataSet(const TClientDataSet &) = delete;
  TClientDataSet &operator=(const TClientDataSet &) = delete;

  // Structure. FieldDefs are read when the dataset is created or loaded.
  TFieldDefs &FieldDefs() { return FFieldDefs; }
  const TFieldDefs &FieldDefs() const { return FFieldDefs; }
  // Table properties of the packet (LCID and others), written back on save.
  TPacketProps &TableProps() { return FTableProps; }
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  TField &Fields(int index);
  TField &FieldByName(std::string_view name); // EDatabaseError "Field 'X' not found"
  TField *FindField(std::string_view name);   // nullptr when absent

  // Opening and closing.
  void CreateDataSet(); // an empty table of FieldDefs, open
  void Open();
  void Close();
  bool Active() const { return FState != TDataSetState::dsInactive; }
  void SetActive(bool active) { active ? Open() : Close(); }
  TDataSetState State() const { return FState; }
  void EmptyDataSet();

  // Files. A load replaces structure and rows only when the whole file was read.
  void LoadFromFile(const std::string &fileName);
  void SaveToFile(const std::string &fileName);
  // The same from and to memory; fileName selects the form and names the data in messages.
  void LoadFromBytes(std::string_view bytes, const std::string &fileName);
  std::string SaveToBytes(const std::string &fileName);

  // Cursor.
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  int RecNo() const; // 1-based; 0 when there is no current row
  void SetRecNo(int recNo);
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }

  // Reading row recNo (1-based in the current order, as RecNo counts) without moving the cursor
  // and without a notice to bound controls or AfterScroll. The row as stored: a record being
  // edited shows its stored values, an inserted one is not there, until it is posted.
  // EDatabaseError on a closed dataset, a row that is not there or a field position out of range.
  std::string RowText(int recNo, int field) const; // as TField::AsString reads it
  TVarValue RowValue(int recNo, int field) const;  // as TField::Value; Null when blank
  bool RowIsNull(int recNo, int field) const;

  // Editing.
  void Append();
  void Insert() { Append(); } // rows are kept in the order they were added
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  bool Locate(std::string_view fields, const std::vector<TVarValue> &values,
              TLocateOptions options = 0);
  bool Locate(std::string_view field, const TVarValue &value, TLocateOptions options = 0) {
    return Locate(field, std::vector<TVarValue>{value}, options);
  }

  // Indexes.
  const TIndexDefs &IndexDefs() const { return FIndexDefs; }
  void AddIndex(const std::string &name, const std::string &fields, TIndexOptions options = 0);
  void DeleteIndex(const std::string &name);
  const std::string &IndexName() const { return FIndexName; }
  void SetIndexName(const std::string &name);

  // Events and bound controls.
  TDataSetNotifyEvent BeforePost;   // may raise EAbort: the record stays in edit or insert state
  TDataSetNotifyEvent AfterPost;
  TDataSetNotifyEvent BeforeDelete; // may raise EAbort
  TDataSetNotifyEvent AfterScroll;
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

private:
  friend class TField;
  friend class TDataSource;

  // Field access for TField.
  bool ReadNull(int field) const;
  const std::uint8_t *ReadSlot(int field) const;
  std::string_view ReadVarying(int field) const;
  TRecordBuffer &WriteBuffer(int field);
  void FieldChanged(TField &field);

  // Data sources.
  void Attach(TDataSource *source);
  void Detach(TDataSource *source);
  void NotifyStateChange();
  void NotifyDataChange(TField *field);

  void CheckActive() const;
  void CheckBrowseMode();
  void SetState(TDataSetState state);
  void Adopt(TPacketContent content);
  void BuildFields();
  void RebuildView();
  std::vector<TRecordPtr> &View();
  const std::vector<TRecordPtr> &View() const;
  TRecordPtr CurrentRecord() const;
  void MoveTo(std::size_t position);
  void Scrolled();
  void PlaceRecord(TRecordPtr record);
  class TRowRead;
  const TField &RowField(int field) const;
  TRecordPtr RowRecord(int recNo) const;
  bool Matches(TRecordPtr record, const std::vector<int> &fields,
               const std::vector<TVarValue> &values, TLocateOptions options);

  TFieldDefs FFieldDefs;
  TPacketProps FTableProps;
  std::vector<std::unique_ptr<TField>> FFields;
  std::unique_ptr<TRecordStore> FStore;
  TIndexDefs FIndexDefs;
  std::string FIndexName;
  std::unique_ptr<TRecordOrder> FOrder; // of the active index
  std::vector<TRecordPtr> FSorted;      // the rows in the active index's order
  TDataSetState FState = TDataSetState::dsInactive;
  std::size_t FPosition = 0; // of the current row in View()
  bool FEof = true;
  bool FBof = true;
  TRecordBuffer FBuffer; // the record being edited or inserted
  // A row read through the fields in place of the current one, by Locate and the Row readers.
  mutable TRecordPtr FReadOverride = nullptr;
  std::vector<TDataSource *> FSources;
  int FDisableCount = 0;
  bool FPendingStateChange = false;
};
