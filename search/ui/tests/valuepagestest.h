#pragma once
// The fixture of the query form's value pages: the form over one database of a text, a two-column
// text, a list, a number, a date, array fields of one, two and three real columns and a packed
// array; the files the open dialogs choose; scripted message boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/settings.h"
#include "schema/listmaintain.h"
#include "search/ui/sbuild.h"
#include "search/ui/tests/querydoubles.h"

class ValuePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EraseOptions();
    folder.Write("COLOURS.lds", "1 Red\r\n2 Green\r\n3 Blue\r\n4 Yellow\r\n");
    lists = std::make_unique<TListMaintain>(folder.Path(), folder.Path());
    document.SetLists(lists.get());
    document.AddField("Name", 6);
    document.AddField("Synonyms", 6, 2);
    document.AddField("Colour", 7)->ListName[1] = "COLOURS";
    document.AddField("Mass", 3);
    document.AddField("Added", 14);
    document.AddField("Histogram", 3, 1);
    document.AddField("Spectrum", 3, 2);
    document.AddField("Lines", 3, 3);
    document.AddField("Packed", 17);
    MakeForm();
    TCommonDialog::SetExecuteHook([this](TCommonDialog* dialog) {
      ++dialogs;
      auto* open = dynamic_cast<TOpenDialog*>(dialog);
      if (!open || chosen.empty()) return false;
      filters.push_back(open->Filter());
      open->SetFileName(chosen);
      open->SetFilterIndex(filterIndex);
      return true;
    });
  }
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    form.reset();
    EraseOptions();
  }
  static void EraseOptions() {
    for (const char* section : {"OPTIONS_NUMERICAL", "OPTIONS_ANSIString"})
      TRegistry().DeleteKey(AnsiString("Software\\Norvane\\Vomar\\") + section);
  }
  void MakeForm() {
    RegisterQueryDoubles();
    form.reset();
    form = std::make_unique<TFormSearch>(Application);
    form->Show();
    form->AddChildToList(&document);
    const TRect r = form->ListDatabases->ItemRect(0);
    gui_test::Click(form->ListDatabases, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  // A user's choice of the field: its page shows.
  void ChooseField(const AnsiString& Name) {
    const int32_t i = form->ListFields->Items().IndexOf(Name);
    ASSERT_GE(i, 0) << Name;
    const TRect r = form->ListFields->ItemRect(i);
    gui_test::Click(form->ListFields, r.Left + 10, (r.Top + r.Bottom) / 2);
  }
  // The next open dialog chooses the file (an empty name cancels it).
  void Choose(const AnsiString& FileName, int32_t FilterIndex = 1) {
    chosen = FileName;
    filterIndex = FilterIndex;
  }
  // The data rows of a grid, row by row.
  static std::vector<std::vector<AnsiString>> Rows(TStringGrid* Grid) {
    std::vector<std::vector<AnsiString>> rows;
    for (int32_t r = Grid->FixedRows(); r < Grid->RowCount(); ++r) {
      rows.emplace_back();
      for (int32_t c = Grid->FixedCols(); c < Grid->ColCount(); ++c) rows.back().push_back(Grid->Cells(c, r));
    }
    return rows;
  }
  // The identifiers the cells of column 0 hold, row by row.
  static std::vector<intptr_t> Identifiers(TStringGrid* Grid) {
    std::vector<intptr_t> ids;
    for (int32_t r = Grid->FixedRows(); r < Grid->RowCount(); ++r) ids.push_back(Grid->Objects(0, r).AsInt());
    return ids;
  }
  std::vector<AnsiString> Texts() const {
    std::vector<AnsiString> texts;
    for (const auto& r : boxes->Requests()) texts.push_back(r.Text);
    return texts;
  }

  ScratchFolder folder;
  std::unique_ptr<TListMaintain> lists;
  TDocumentDouble document{"Catalogue"};
  std::unique_ptr<TFormSearch> form;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  AnsiString chosen;
  int32_t filterIndex = 1;
  int32_t dialogs = 0;
  std::vector<AnsiString> filters;
};
