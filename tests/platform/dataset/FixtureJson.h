#pragma once
// A minimal JSON reader for the fixtures' expected contents (objects keep their member order;
// numbers keep their text). Test code only: it trusts its input and throws std::runtime_error.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TJson {
  enum class TKind { Null, Bool, Number, String, Array, Object } Kind = TKind::Null;
  bool Bool = false;
  std::string Text; // a number's text or a string's UTF-8
  std::vector<TJson> Items;
  std::vector<std::pair<std::string, TJson>> Members;

  const TJson &operator[](std::string_view name) const;
  double Number() const { return std::stod(Text); }
};

TJson ParseFixtureJson(std::string_view text);
