#pragma once
// The fixture of the array grid tests: the probe field of the fixture database made an array of
// the case's type, a unit list and an item list of our own in the database's list directory, and
// values built row by row as a record holds them.

#include <cstring>
#include <memory>
#include <vector>

#include "forms/ui/tests/probefieldtest.h"
#include "platform/gui/testing/harness.h"
#include "records/singleentry.h"
#include "schema/listmaintain.h"

class TArrayGridTest : public TProbeFieldTest<1> {
 protected:
  void SetUp() override {
    TProbeFieldTest<1>::SetUp();
    form->Show();
  }

  // The probe made an array field; its item on the form.
  TSingleForm Field(int32_t type, int32_t columns, bool range = false, int32_t realStyle = 2,
                    const AnsiString& list = "") {
    probe->FieldType = type;
    probe->ArraySize = static_cast<uint8_t>(columns);
    probe->TypeFlag = range ? tfRange : 0;
    probe->ListName[1] = list;
    TSingleForm item;
    item.FFieldID = probe->ThisID;
    item.FRealStyle = realStyle;
    return item;
  }
  // An empty value of the probe as it stands.
  std::unique_ptr<TSingleEntry> Value() const {
    return std::make_unique<TSingleEntry>(probe, probe->FieldType, probe->ArraySize,
                                          (probe->TypeFlag & tfRange) != 0, false, db->FAllList);
  }
  // Appends a row of 32-bit cells (floats or integers by their bits) to a number or list value.
  template <class T>
  static void AddRow(TSingleEntry& value, const std::vector<T>& cells) {
    const uint32_t n = value.FRows->MaxIndex() + 1;
    value.FRows->ReDim(n);
    std::memcpy(value.FRows->ItemPtr(n), cells.data(), cells.size() * sizeof(T));
    value.FNRow = static_cast<uint16_t>(n);
  }
  // Types Text over the current cell's content, as a user does in the cell's editor.
  template <class Grid>
  static void TypeInto(Grid& grid, int32_t col, int32_t row, const AnsiString& text) {
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetEditorMode(true);
    if (auto* editor = grid.InplaceEditor()) editor->SelectAll();
    gui_test::TypeText(&grid, text);
  }

  TFixtureLists lists{*db};
  TListMaintain* directory = lists.Directory();
};
