#pragma once
// The bytes of a definition file of the current version whose every part, the field list too, is
// empty, with the dates given.

#include <string>

std::string FieldlessDefinition(double CreateDate, double EditDate);
