#pragma once
// One XML part of a package, parsed as the file wrote it: whitespace-only text, comments and
// processing instructions are kept, so a part written back changes only where it was edited.
// A part with a document type declaration is refused (entities are a way to make a tiny file
// expand without end, or to read other files).
#include <string>

#include <pugixml.hpp>

class TXlsxPackage;

class TXmlPart {
public:
  TXmlPart(const TXlsxPackage &package, std::string name);
  // Parses given bytes; `fileName` and `name` only name the part in messages.
  TXmlPart(const std::string &fileName, std::string name, const std::string &bytes);

  std::string Name;
  pugi::xml_document Doc;
  pugi::xml_node Root() const { return Doc.document_element(); }
  std::string Write() const; // the tree as written bytes, nothing added

private:
  void Parse(const std::string &fileName, const std::string &bytes);
};

// A relationship target seen from the folder `base` ("xl/"): "worksheets/sheet1.xml" ->
// "xl/worksheets/sheet1.xml", "/xl/styles.xml" -> "xl/styles.xml", "../a.xml" one folder up.
std::string ResolvePartName(const std::string &base, const std::string &target);

// Cell texts escape the characters XML cannot carry (a carriage return, control characters) as
// _xHHHH_, and a literal "_xHHHH_" by escaping its underscore as _x005F_.
std::string DecodeCellText(std::string_view text);
std::string EncodeCellText(std::string_view text);

// An attribute as a Boolean, written either as 1/0 or as true/false.
bool XmlBool(const pugi::xml_attribute &attr, bool missing = false);
