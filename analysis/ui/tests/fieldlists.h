#pragma once
// Field lists for the dialogs' tests: the three fixed fields and the user's fields by name and type.

#include <initializer_list>
#include <memory>
#include <utility>

#include "schema/dbcontent.h"
#include "schema/fielddef.h"

inline std::unique_ptr<TFullDBContent> Fields(std::initializer_list<std::pair<const char*, int32_t>> User) {
  auto content = std::make_unique<TFullDBContent>();
  for (auto [name, type] : User) {
    TSingleBase field;
    field.FieldName = name;
    field.FieldType = type;
    content->Add(&field);
  }
  return content;
}
