#pragma once
// What the preview beside the open dialogs shows of a database definition file: its dates and its
// fields, read from the head of the file up to the first damage.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

struct TDefinitionPreviewField {
  AnsiString Name;
  int32_t FieldType = 0;
};

struct TDefinitionPreview {
  // The file begins as a definition file does; nothing else of it is shown otherwise.
  bool IsDefinition = false;
  // How many of the two dates (creation, last change) the file holds whole.
  int32_t DateCount = 0;
  double CreateDate = 0, EditDate = 0;
  // The field list, empty when the file ends or is damaged before the fields were read whole.
  std::vector<TDefinitionPreviewField> Fields;
};

// Reads the file (others may read it meanwhile); a file that cannot be opened is no definition file.
TDefinitionPreview ReadDefinitionPreview(const AnsiString& FileName);

// The name the preview gives a field type: the built-in types' names, "Custom" for any other.
AnsiString PreviewTypeName(int32_t FieldType);
