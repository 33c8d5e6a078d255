/*
 * Keeps named index definitions and turns an index's "A;B" field list into positions that a record
 * order compares by. Names match ignoring case, and blank or duplicate names are refused.
 * TRecordOrder compares two raw records field by field: blanks first, text by bytes or caselessly,
 * and fixed slots by their stored type. Sort and InsertPosition both keep equal rows in their
 * earlier order.
 */
#include "dataset/DataSetIndex.h"

#include <algorithm>
#include <cstring>

#include "dataset/DataSetErrors.h"
#include "dataset/Field.h"
#include "sysutils/TextOrder.h"
#include "sysutils/TextUtils.h"

namespace {

// Copies the bytes into a local value, so a slot need not be aligned for T.
template <typename T> T Load(TRecordPtr slot) {
  T value;
  std::memcpy(&value, slot, sizeof value);
  return value;
}

template <typename T> int Order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Reads each slot at the width and signedness of its field type; Date and Time share the 32-bit
// case, and any other type is read as a double.
int CompareFixed(TFieldType type, TRecordPtr a, TRecordPtr b) {
  switch (type) {
  case TFieldType::ftShortint: return Order(Load<std::int8_t>(a), Load<std::int8_t>(b));
  case TFieldType::ftSmallint: return Order(Load<std::int16_t>(a), Load<std::int16_t>(b));
  case TFieldType::ftInteger:
  case TFieldType::ftDate:
  case TFieldType::ftTime: return Order(Load<std::int32_t>(a), Load<std::int32_t>(b));
  case TFieldType::ftLargeint: return Order(Load<std::int64_t>(a), Load<std::int64_t>(b));
  case TFieldType::ftByte: return Order(Load<std::uint8_t>(a), Load<std::uint8_t>(b));
  // Any nonzero byte counts as true, so 1 and 2 compare equal and false sorts before true.
  case TFieldType::ftBoolean: return Order(Load<std::uint8_t>(a) != 0, Load<std::uint8_t>(b) != 0);
  case TFieldType::ftWord: return Order(Load<std::uint16_t>(a), Load<std::uint16_t>(b));
  case TFieldType::ftLongWord: return Order(Load<std::uint32_t>(a), Load<std::uint32_t>(b));
  case TFieldType::ftLargeUint: return Order(Load<std::uint64_t>(a), Load<std::uint64_t>(b));
  default: return Order(Load<double>(a), Load<double>(b));
  }
}

} // namespace

int CompareIndexText(std::string_view a, std::string_view b, bool caseInsensitive) {
  if (caseInsensitive)
    return CompareTextIgnoringCase(a, b);
  // Order folds compare's sign to -1, 0 or 1; case-sensitively "B" (0x42) sorts before "a" (0x61).
  return Order(a.compare(b), 0); // bytes compare as unsigned char
}

// This is a linear search with SameText, so "name" finds an index added as "Name".
int TIndexDefs::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i].Name, name))
      return static_cast<int>(i);
  return -1;
}

const TIndexDef *TIndexDefs::Find(std::string_view name) const {
  const int at = IndexOf(name);
  return at < 0 ? nullptr : &FItems[static_cast<std::size_t>(at)];
}

void TIndexDefs::Add(TIndexDef def) {
  if (def.Name.empty())
    throw EDatabaseError("Index name missing");
  // The duplicate check uses the same caseless match, so "NAME" is refused once "Name" exists.
  if (IndexOf(def.Name) >= 0)
    throw EDatabaseError("Index '" + def.Name + "' already exists");
  FItems.push_back(std::move(def));
}

void TIndexDefs::Remove(std::string_view name) {
  const int at = IndexOf(name);
  if (at < 0)
    throw EDatabaseError("Index '" + std::string(name) + "' not found");
  FItems.erase(FItems.begin() + at);
}

std::vector<std::string> SplitFieldNames(std::string_view fields) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // The loop runs once past the last ';' so the tail is taken too: "A;;B;" yields A and B.
  while (start <= fields.size()) {
    // When no ';' remains, find returns npos, and min clamps it to the end of the text.
    const std::size_t end = std::min(fields.find(';', start), fields.size());
    std::string name = Trim(fields.substr(start, end - start));
    if (!name.empty())
      names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

std::vector<int> ResolveFields(const TFieldDefs &defs, std::string_view fields) {
  std::vector<int> positions;
  for (const auto &name : SplitFieldNames(fields)) {
    const int at = defs.IndexOf(name);
    if (at < 0)
      throw EDatabaseError("Field '" + name + "' not found");
    positions.push_back(at);
  }
  // Names are resolved in the order given and may repeat; a list of only ';' and spaces is
  // refused.
  if (positions.empty())
    throw EDatabaseError("No fields given");
  return positions;
}

TRecordOrder::TRecordOrder(const TRecordLayout &layout, const TFieldDefs &defs,
                           std::vector<int> fields, TIndexOptions options)
    : FLayout(&layout), FFields(std::move(fields)), FOptions(options) {
  // Types are kept for every field, not only the indexed ones, so CompareField can look them up by
  // field position.
  FTypes.reserve(static_cast<std::size_t>(defs.Count()));
  for (int i = 0; i < defs.Count(); ++i)
    FTypes.push_back(defs.Items(i).DataType());
}

int TRecordOrder::CompareField(TRecordPtr a, TRecordPtr b, int field) const {
  const bool nullA = FLayout->IsNull(a, field);
  const bool nullB = FLayout->IsNull(b, field);
  // Blanks sort first: the result is -1 when only a is blank, 1 when only b is, and 0 when both
  // are.
  if (nullA || nullB)
    return Order(!nullA, !nullB);
  const TFieldType type = FTypes[static_cast<std::size_t>(field)];
  // Varying fields compare as text; the caseless option applies only when the type is a text kind.
  if (FLayout->IsVarying(field))
    return CompareIndexText(FLayout->Varying(a, field), FLayout->Varying(b, field),
                            IsTextKind(type) && (FOptions & ixCaseInsensitive) != 0);
  return CompareFixed(type, FLayout->Slot(a, field), FLayout->Slot(b, field));
}

int TRecordOrder::Compare(TRecordPtr a, TRecordPtr b) const {
  for (const int field : FFields) {
    const int order = CompareField(a, b, field);
    // The first differing field decides; ixDescending negates that result, so blanks then sort
    // last.
    if (order != 0)
      return (FOptions & ixDescending) ? -order : order;
  }
  return 0;
}

void TRecordOrder::Sort(std::vector<TRecordPtr> &rows) const {
  std::stable_sort(rows.begin(), rows.end(),
                   [this](TRecordPtr a, TRecordPtr b) { return Less(a, b); });
}

std::size_t TRecordOrder::InsertPosition(const std::vector<TRecordPtr> &rows,
                                         TRecordPtr record) const {
  // upper_bound finds the first row greater than record, so with keys 1,2,2,3 a new 2 goes to
  // position 3; rows must already be sorted by this order.
  const auto at = std::upper_bound(rows.begin(), rows.end(), record,
                                   [this](TRecordPtr a, TRecordPtr b) { return Less(a, b); });
  return static_cast<std::size_t>(at - rows.begin());
}
