#pragma once
// Streaming XML of one package part through libxml2's reader. The reader loads no DTD, expands no
// entity and never touches the network; a document type declaration, an entity reference or
// nesting deeper than the limit ends the read with a fault.

#include <libxml/xmlreader.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/spreadsheet/xlsxzip.h"

namespace xlsx {

class TXml {
 public:
  TXml(const TPackage& package, const std::string& partName);
  ~TXml();
  TXml(const TXml&) = delete;
  TXml& operator=(const TXml&) = delete;

  // The next element start or end; false at the end of the document.
  bool Next();
  bool IsStart() const { return FStart; }
  bool IsEmpty() const { return FEmpty; }
  int Depth() const { return FDepth; }
  std::string_view Name() const { return FName; }  // local name, without prefix
  // An attribute of the current start element by its local name; "" when absent.
  std::string_view Attribute(std::string_view localName) const;
  bool HasAttribute(std::string_view localName) const;
  // The text inside the current start element (all its text nodes, nested ones too); leaves the
  // reader at its end.
  std::string Text();
  // Skips the current start element's content.
  void Skip();

 private:
  int Read();
  void CheckNode();

  TPackage::TPart FPart;
  std::string FPartName;
  xmlTextReaderPtr FReader = nullptr;
  bool FStart = false;
  bool FEmpty = false;
  int FDepth = 0;
  std::string_view FName;
  std::vector<std::pair<std::string_view, std::string_view>> FAttributes;
};

}  // namespace xlsx
