#pragma once
// Fields of the tests' field lists and databases, given by name, type, array columns and flags.

#include <cstdint>
#include <memory>

#include "schema/fielddef.h"

struct TTransferFieldSpec {
  const char* Name;
  int32_t Type;
  uint8_t ArraySize = 0;
  uint8_t Flags = 0;  // TypeFlag bits
};

inline std::unique_ptr<TSingleBase> FieldOfSpec(const TTransferFieldSpec& Spec) {
  auto field = std::make_unique<TSingleBase>();
  field->FieldName = Spec.Name;
  field->FieldType = Spec.Type;
  field->ArraySize = Spec.ArraySize;
  field->TypeFlag = Spec.Flags;
  return field;
}
