#pragma once
// A sheet part saved with its tab no longer selected, with the flag put back as the fixture
// workbooks write it: what is left to compare with the part as the file had it.
#include <string>

inline std::string SelectedAgain(std::string xml) {
  const std::string off = "tabSelected=\"false\"";
  const std::size_t at = xml.find(off);
  if (at == std::string::npos)
    return "(the tab is still selected) " + xml;
  return xml.replace(at, off.size(), "tabSelected=\"true\"");
}
