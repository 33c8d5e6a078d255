#pragma once
// A small JSON document model: the valutrix command's input and output, and the readable
// descriptions of test fixtures.
// Grammar accepted (RFC 8259): value = null | true | false | number | string | array | object,
// with whitespace between tokens. Objects keep their members in the order written. Numbers keep
// their text so integers beyond 2^53 survive. Nesting deeper than 64 levels is refused.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sysutils/Exceptions.h"

class EJsonError : public Exception {
public:
  using Exception::Exception;
};

class TJsonValue {
public:
  enum class TKind { Null, Boolean, Number, String, Array, Object };

  TJsonValue() = default;
  static TJsonValue MakeBoolean(bool value);
  static TJsonValue MakeNumber(std::string text);
  static TJsonValue MakeString(std::string text);
  static TJsonValue MakeArray();
  static TJsonValue MakeObject();

  TKind Kind() const { return FKind; }
  bool IsNull() const { return FKind == TKind::Null; }
  bool AsBoolean() const;
  double AsDouble() const;
  std::int64_t AsInt64() const;
  const std::string &AsString() const;   // the text of a string
  const std::string &NumberText() const; // the text of a number as written
  const std::vector<TJsonValue> &Items() const;
  const std::vector<std::pair<std::string, TJsonValue>> &Members() const;
  const TJsonValue *Find(std::string_view name) const; // nullptr when absent

  void Add(TJsonValue item);
  void Set(std::string name, TJsonValue value); // replaces a member of that name
  // The member named name; EJsonError "no member NAME" when there is none.
  const TJsonValue &At(std::string_view name) const;

private:
  void Require(TKind kind, const char *what) const;

  TKind FKind = TKind::Null;
  bool FBoolean = false;
  std::string FText;
  std::vector<TJsonValue> FItems;
  std::vector<std::pair<std::string, TJsonValue>> FMembers;
};

// Parses a whole document; EJsonError "line L, column C: fault" on anything else.
TJsonValue ParseJson(std::string_view text);

// Writes JSON text pieces.
std::string JsonQuote(std::string_view utf8);
std::string JsonNumber(double value); // shortest text that reads back to the same double
