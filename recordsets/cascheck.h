#pragma once
// CAS Registry Numbers: the check-digit rule and the clean-up of a list of numbers.

#include <cstdint>

#include "platform/rtl/types.h"

// The check-digit rule on a CAS number written as digits (50-00-0 as 50000); a negative value is
// never valid.
bool CASCheckDigitValid(int64_t Value);
// True for digits, a dash, two digits, a dash and a correct check digit.
bool CheckCASNumber(const AnsiString& Text);
// Text: CAS numbers separated by Separator (neither CR nor LF). Keeps the valid ones, trimmed,
// in ascending order of their digits without duplicates, joined by Separator again; First
// receives the first of them (empty when none).
void ParseCASNumberList(AnsiString& Text, AnsiString& First, const AnsiString& Separator);
