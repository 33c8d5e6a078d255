#pragma once
// Named in-memory indexes of a client dataset: a name, the fields ("Name;Text") and options. An
// active index orders the rows stably by its fields; blank values come first.
#include <string>
#include <string_view>
#include <vector>

#include "dataset/RecordStore.h"

enum TIndexOption : unsigned { ixCaseInsensitive = 1, ixDescending = 2 };
using TIndexOptions = unsigned;

struct TIndexDef {
  std::string Name;
  std::string Fields;
  TIndexOptions Options = 0;
};

class TIndexDefs {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TIndexDef &Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
  int IndexOf(std::string_view name) const; // case-insensitive; -1 when absent
  const TIndexDef *Find(std::string_view name) const;
  void Add(TIndexDef def); // EDatabaseError when the name is taken
  void Remove(std::string_view name);
  void Clear() { FItems.clear(); }

private:
  std::vector<TIndexDef> FItems;
};

// Splits "A;B" into field names; empty parts are dropped.
std::vector<std::string> SplitFieldNames(std::string_view fields);
// Field positions of "A;B"; EDatabaseError "Field 'X' not found" for an unknown name.
std::vector<int> ResolveFields(const TFieldDefs &defs, std::string_view fields);

// Orders records by an index's fields.
class TRecordOrder {
public:
  TRecordOrder(const TRecordLayout &layout, const TFieldDefs &defs, std::vector<int> fields,
               TIndexOptions options);
  int Compare(TRecordPtr a, TRecordPtr b) const;
  bool Less(TRecordPtr a, TRecordPtr b) const { return Compare(a, b) < 0; }
  void Sort(std::vector<TRecordPtr> &rows) const; // stable
  // Where a record goes among sorted rows: after every equal one.
  std::size_t InsertPosition(const std::vector<TRecordPtr> &rows, TRecordPtr record) const;

private:
  int CompareField(TRecordPtr a, TRecordPtr b, int field) const;

  const TRecordLayout *FLayout;
  std::vector<TFieldType> FTypes;
  std::vector<int> FFields;
  TIndexOptions FOptions;
};

// Compares two texts as an index does: byte order, or when caseless in the order of the data
// files' letters with case left out (CompareTextIgnoringCase).
int CompareIndexText(std::string_view a, std::string_view b, bool caseInsensitive);
