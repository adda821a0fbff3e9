/*
 * Reads a definition file from front to back and fills the result as it goes, so that a failure at
 * any point returns what was complete by then. The order is fixed: mark, two dates, version, type,
 * protected fields, forms, tables, print forms, fields. The parts before the fields are loaded
 * only to bring the stream to where the fields begin.
 */
#include "shell/ui/definitionpreview.h"

#include <exception>
#include <memory>

#include "engine/engineservices.h"
#include "platform/rtl/streams.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/fieldtypes.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

namespace {

constexpr uint32_t DefinitionMagic = 0xDA543D25;
// The three protected fields after the type, present from version 1 on.
constexpr int64_t ProtectedFieldsSize = 3 * 21;

// Copies the bytes straight into the value, so T must have exactly the size and byte order used in
// the file. A short read counts as failure.
template <class T>
bool ReadValue(TStream& Stream, T& Value) {
  return Stream.Read(&Value, sizeof Value) == static_cast<int64_t>(sizeof Value);
}

// The parts before the fields, each read by its own loader; false at the first that fails.
bool SkipToFields(TStream& Stream, int32_t Version) {
  uint16_t type = 0;
  if (!ReadValue(Stream, type)) return false;
  if (Version > 0) {
    // The 3 * 21 = 63 bytes are checked for first, since seeking past the end need not fail by
    // itself.
    if (Stream.Size() - Stream.Position() < ProtectedFieldsSize) return false;
    Stream.Seek(ProtectedFieldsSize, soCurrent);
  }
  TFullFormContent forms;
  TFullTableContent tables;
  const std::unique_ptr<TPrintFormStore> printForms = CreatePrintFormStore();
  // The loaders run from left to right in the order of the file, and each starts where the one
  // before stopped, so they cannot be reordered. The first failure stops the rest.
  return printForms && forms.LoadFromStream(Stream, Version) >= 0 && tables.LoadFromStream(Stream, Version) >= 0 &&
         printForms->LoadFromStream(Stream, Version) >= 0;
}

}  // namespace

TDefinitionPreview ReadDefinitionPreview(const AnsiString& FileName) {
  TDefinitionPreview preview;
  try {
    TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
    uint32_t magic = 0;
    if (!ReadValue(file, magic) || magic != DefinitionMagic) return preview;
    preview.IsDefinition = true;
    if (!ReadValue(file, preview.CreateDate)) return preview;
    // Raised only after a date was read whole: a file that ends inside the second date leaves the
    // count at 1.
    preview.DateCount = 1;
    if (!ReadValue(file, preview.EditDate)) return preview;
    preview.DateCount = 2;
    int32_t version = 0;
    if (!ReadValue(file, version) || !SkipToFields(file, version)) return preview;
    TFullDBContent fields;
    fields.Clear();
    // Nothing is copied to the preview before the whole list has loaded, so a failure here leaves
    // Fields empty.
    if (fields.LoadFromStream(file, version) < 0) return preview;
    for (int32_t i = 0; i < fields.Count(); ++i)
      if (const TSingleBase* field = fields.GetItem(i)) preview.Fields.push_back({field->FieldName, field->FieldType});
  } catch (const std::exception&) {
    // A damaged part ends the preview where it began.
  }
  return preview;
}

AnsiString PreviewTypeName(int32_t FieldType) {
  // The range is checked before the lookup, so zero, negative numbers and those above the last
  // built-in type never reach it.
  if (FieldType < 1 || FieldType > LastBuiltInFieldType) return "Custom";
  return BuiltInFieldType(FieldType).Name;
}
