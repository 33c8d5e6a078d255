#pragma once
// A small strict XML parser for data packets in XML form. It reads elements, attributes, the XML
// declaration and comments; text between elements must be blank. The input is untrusted: every
// fault raises EDataPacketError naming the file, the byte offset and what is wrong.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TXmlElement {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes; // values with entities resolved
  std::vector<TXmlElement> Children;
  std::size_t Offset = 0; // of the '<' that opens it

  const std::string *Attribute(std::string_view name) const; // nullptr when absent
  const TXmlElement *Child(std::string_view name) const;     // the first one of that name
};

// The document's root element.
TXmlElement ParseXml(std::string_view text, const std::string &fileName);

// Text escaped for an attribute value in double quotes: & < > " ' as entities, CR, LF, tab and
// other control characters as character references (&#013;).
void AppendXmlEscaped(std::string &out, std::string_view text);
