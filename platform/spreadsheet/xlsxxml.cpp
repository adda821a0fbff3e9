/*
 * Streams one package part as XML. libxml2 pulls bytes through ReadCallback from FPart, and Next
 * reduces the nodes to element starts and ends, whose name, depth and attributes stay in fields
 * for the accessors. Text and Skip move the same reader forward from the current start element, so
 * read its attributes before calling them. Each step goes through Read, which turns parser and
 * unpacking failures into a thrown fault.
 */
#include "platform/spreadsheet/xlsxxml.h"

#include <mutex>

#include "platform/spreadsheet/xlsxlimits.h"

namespace xlsx {

namespace {

int ReadCallback(void* context, char* buffer, int len) {
  return static_cast<TPackage::TPart*>(context)->Read(buffer, len);
}

// libxml2 reports some faults through its generic handler whatever the parser options; the reader
// reports them as read faults instead.
void NoMessages(void* /*context*/, const char* /*message*/, ...) {}

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

}  // namespace

TXml::TXml(const TPackage& package, const std::string& partName)
    : FPart(package, partName), FPartName(partName) {
  // libxml2's global setup has to be done before parsers run on several threads; call_once makes
  // concurrent first users wait for it.
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });
  xmlSetGenericErrorFunc(nullptr, NoMessages);  // per thread
  // No entity substitution, no DTD loading or attribute defaults, no network, no messages.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // The reader keeps the address of FPart, one reason a TXml cannot be copied. No close callback
  // is given because FPart closes its own file.
  FReader = xmlReaderForIO(ReadCallback, nullptr, &FPart, nullptr, nullptr, options);
  if (FReader == nullptr) Fail("the part " + partName + " cannot be read");
}

// FPart is destroyed after this body, so the reader's source outlives the reader.
TXml::~TXml() {
  xmlFreeTextReader(FReader);
}

int TXml::Read() {
  const int result = xmlTextReaderRead(FReader);
  // A filled Fault means the unpacking failed and explains more than the parser's own error would.
  if (result < 0)
    Fail(FPart.Fault().empty() ? "the part " + FPartName + " is not well-formed XML" : FPart.Fault());
  if (result == 1) CheckNode();
  return result;
}

void TXml::CheckNode() {
  switch (xmlTextReaderNodeType(FReader)) {
    case XML_READER_TYPE_DOCUMENT_TYPE:
    case XML_READER_TYPE_ENTITY_REFERENCE:
    case XML_READER_TYPE_ENTITY:
      Fail("the part " + FPartName + " declares or uses entities");
    default:
      break;
  }
  // The root element has depth 0, and a depth equal to MaxXmlDepth still passes.
  if (xmlTextReaderDepth(FReader) > MaxXmlDepth) Fail("the part " + FPartName + " is nested too deeply");
}

bool TXml::Next() {
  while (Read() == 1) {
    const int type = xmlTextReaderNodeType(FReader);
    if (type != XML_READER_TYPE_ELEMENT && type != XML_READER_TYPE_END_ELEMENT) continue;
    FStart = type == XML_READER_TYPE_ELEMENT;
    FDepth = xmlTextReaderDepth(FReader);
    FName = View(xmlTextReaderConstLocalName(FReader));
    FAttributes.clear();
    // A self-closing element gets no end event, so callers that pair starts with ends must check
    // IsEmpty.
    FEmpty = FStart && xmlTextReaderIsEmptyElement(FReader) == 1;
    // The views point into libxml2's memory and last no longer than the next read; copy what must
    // be kept.
    if (FStart && xmlTextReaderHasAttributes(FReader) == 1) {
      for (int more = xmlTextReaderMoveToFirstAttribute(FReader); more == 1;
           more = xmlTextReaderMoveToNextAttribute(FReader))
        FAttributes.emplace_back(View(xmlTextReaderConstLocalName(FReader)),
                                 View(xmlTextReaderConstValue(FReader)));
      xmlTextReaderMoveToElement(FReader);
    }
    return true;
  }
  return false;
}

// Prefixes are ignored, so of two attributes with the same local name the first in the document
// wins. An absent and an empty attribute look alike here; HasAttribute tells them apart.
std::string_view TXml::Attribute(std::string_view localName) const {
  for (const auto& [name, value] : FAttributes)
    if (name == localName) return value;
  return {};
}

bool TXml::HasAttribute(std::string_view localName) const {
  for (const auto& attribute : FAttributes)
    if (attribute.first == localName) return true;
  return false;
}

std::string TXml::Text() {
  std::string text;
  if (!FStart || FEmpty) return text;
  // Only an end at the starting depth stops the loop: from a start at depth 2, a nested end at
  // depth 3 is passed over.
  const int depth = FDepth;
  while (Read() == 1) {
    const int type = xmlTextReaderNodeType(FReader);
    if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
        type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE) {
      text += View(xmlTextReaderConstValue(FReader));
    } else if (type == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(FReader) == depth) {
      FStart = false;
      FName = View(xmlTextReaderConstLocalName(FReader));
      return text;
    }
  }
  Fail("the part " + FPartName + " ends inside an element");
}

void TXml::Skip() {
  if (!FStart || FEmpty) return;
  // Next overwrites FDepth, so the starting depth is kept in a local.
  const int depth = FDepth;
  while (Next())
    if (!FStart && FDepth == depth) return;
  Fail("the part " + FPartName + " ends inside an element");
}

}  // namespace xlsx
