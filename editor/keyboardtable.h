#pragma once
// The structure editor's keyboard table: key combinations that arm a command with a number (a
// ring size, a valence, an element), read from the string table. Text 2600 describes the row
// layout; the rows are the texts from 2601 up to the first empty one, each like
// "V=48 C=1 S=0 A=10 M=612 Cycle, size 10" (virtual key, Ctrl down, Shift down, argument, command;
// the rest is a comment).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/rtl/types.h"

struct TAccelRow {
  uint16_t V = 0;  // virtual key code
  bool C = false;  // Ctrl must be down (true) or up (false)
  bool S = false;  // Shift must be down or up
  int16_t A = 0;   // argument
  int16_t M = 0;   // command number
  bool operator==(const TAccelRow&) const = default;
};

constexpr int32_t AccelTableHeaderId = 2600;
constexpr size_t MaxAccelRows = 100;

// The row of one text; nothing when one of its numbers does not parse.
std::optional<TAccelRow> ParseAccelRow(const AnsiString& Text);
// The rows of the texts after HeaderId up to the first empty one, at most MaxAccelRows texts;
// rows that do not parse are left out.
std::vector<TAccelRow> ReadAccelTable(const std::function<AnsiString(int32_t Id)>& Text,
                                      int32_t HeaderId = AccelTableHeaderId);
