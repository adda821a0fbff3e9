// Searching by a text, a list item, a number, a date and a spectrum in the started program: a
// database of 40 records with a text, a list, a number, a date, an IR spectrum and a peak table
// (data/valuequeries_judge.py makes the values) opens from the command line, Search > "&Find..."
// opens the query form, each field shows its page, and each query is given as a user gives it: the
// names read by "Read f&ile...", the list item picked over the cell, the bounds typed, the dates
// chosen, the spectrum loaded from a JCAMP-DX file by "Load". The text, list, number and date hits
// are the records the judge selects; the spectrum finds the record it came from first. With
// ZARN_SCREENSHOT_DIR set the screen is saved at each step (run it under a virtual X server with
// the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/mainwindowwalk.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/datetime.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/ui/listcontrols.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

constexpr int32_t Records = 40, SpectrumRecord = 17;

AnsiString Judge() {
  return AnsiString(ZARN_TEST_DATA_DIR) + "/valuequeries_judge.py";
}

std::vector<std::string> Split(const std::string& Text, char Delimiter) {
  std::vector<std::string> parts;
  std::istringstream in(Text);
  for (std::string part; std::getline(in, part, Delimiter);) parts.push_back(part);
  return parts;
}

TSingleEntry* Value(TDBManager& db, const char* Name) {
  for (int32_t i = 0; i < db.FOneEntry->Count(); ++i) {
    TSingleEntry* entry = db.FOneEntry->EntryContent(static_cast<uint32_t>(i));
    if (entry->FSingleField && entry->FSingleField->FieldName == Name) return entry;
  }
  return nullptr;
}

void SetArray(TSingleEntry& Entry, const std::vector<float>& X, const std::vector<float>& Y) {
  TFloatListar x(static_cast<uint32_t>(X.size())), y(static_cast<uint32_t>(Y.size()));
  for (size_t i = 0; i < X.size(); ++i) {
    x.PutData(static_cast<uint32_t>(i + 1), X[i]);
    y.PutData(static_cast<uint32_t>(i + 1), Y[i]);
  }
  Entry.SetXYData({&x, &y});
}

class ProgramValueQueryTest : public MainWindowWalkTest {
 protected:
  void TearDown() override {
    if (FormSearch) FormSearch->Hide();
    MainWindowWalkTest::TearDown();
  }
  // The database of the judge's records, with the colour list beside it.
  void MakeDatabase() {
    const TProcessResult made =
        Python({Judge(), "make", folder.Path(), IntToStr(Records), IntToStr(SpectrumRecord)});
    ASSERT_EQ(made.ExitCode, 0) << made.Error;
    folder.Write("COLOURS.lds", "1 Red\r\n2 Green\r\n3 Blue\r\n4 Yellow\r\n");
    lists = std::make_unique<TListMaintain>(folder.Path(), folder.Path());
    TSingleBase name, colour, mass, added, ir, peaks;
    int32_t id = 4900;
    for (auto [field, fieldName, type, columns] :
         {std::tuple{&name, "Name", ftv::ANSIString, 0}, std::tuple{&colour, "Colour", ftv::List, 0},
          std::tuple{&mass, "Mass", ftv::Real, 0}, std::tuple{&added, "Added", ftv::Date, 0},
          std::tuple{&ir, "IR", ftv::Real, 2}, std::tuple{&peaks, "Peaks", ftv::Real, 2}}) {
      field->FieldName = fieldName;
      field->FieldType = type;
      field->ArraySize = static_cast<uint8_t>(columns);
      field->ThisID = ++id;
    }
    colour.ListName[1] = "COLOURS";
    ir.ColomnDescription[1] = peaks.ColomnDescription[1] = "Wavenumber";
    ir.ColomnDescription[2] = peaks.ColomnDescription[2] = "Absorbance";
    TList fields;
    for (TSingleBase* f : {&name, &colour, &mass, &added, &ir, &peaks}) fields.Add(f);
    auto db = OpenOrCreateDatabase(nullptr, lists.get(), folder.Path() + "/values", "", true, false, &fields);
    ASSERT_NE(db, nullptr);
    const std::string tsv = ScratchFolder::Read(folder.Name("records.tsv"));
    int32_t record = 0;
    for (const std::string& line : Split(tsv, '\n')) {
      const std::vector<std::string> cells = Split(line, '\t');
      ASSERT_EQ(cells.size(), 5u) << line;
      ASSERT_TRUE(Value(*db, "Name")->SetStringValue(cells[0]));
      ASSERT_TRUE(Value(*db, "Colour")->SetIntegerValue(std::stoi(cells[1])));
      ASSERT_TRUE(Value(*db, "Mass")->SetSingleValue(std::stof(cells[2])));
      const std::vector<std::string> day = Split(cells[3], '-');
      Value(*db, "Added")->FD =
          EncodeDate(static_cast<uint16_t>(std::stoi(day[0])), static_cast<uint16_t>(std::stoi(day[1])),
                     static_cast<uint16_t>(std::stoi(day[2])));
      std::vector<float> x, y;
      for (const std::string& v : Split(cells[4], ',')) {
        x.push_back(400.0f + 60.0f * static_cast<float>(x.size()));
        y.push_back(std::stof(v));
      }
      SetArray(*Value(*db, "IR"), x, y);
      // The peak table: the local maxima of the spectrum.
      std::vector<float> px, py;
      for (size_t j = 1; j + 1 < y.size(); ++j)
        if (y[j] > y[j - 1] && y[j] >= y[j + 1]) {
          px.push_back(x[j]);
          py.push_back(y[j]);
        }
      SetArray(*Value(*db, "Peaks"), px, py);
      ASSERT_EQ(db->AppendEntry(true), ++record);
    }
    ASSERT_EQ(record, Records);
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  // The judge's records of each query.
  std::set<int32_t> Expected(const std::string& Query) {
    const TProcessResult judged = Python({Judge(), "hits", folder.Path()});
    EXPECT_EQ(judged.ExitCode, 0) << judged.Error;
    for (const std::string& line : Split(judged.Output, '\n')) {
      std::vector<std::string> words = Split(line, ' ');
      if (words.empty() || words[0] != Query) continue;
      std::set<int32_t> records;
      for (size_t i = 1; i < words.size(); ++i)
        if (!words[i].empty()) records.insert(std::stoi(words[i]));
      return records;
    }
    ADD_FAILURE() << "no line " << Query;
    return {};
  }
  // Execute finds exactly the judge's records, some of the 40 and not all.
  void ExpectHits(const std::string& Query) {
    const std::set<int32_t> expected = Expected(Query);
    ASSERT_FALSE(expected.empty()) << Query;
    ASSERT_LT(expected.size(), static_cast<size_t>(Records)) << Query;
    EXPECT_EQ(ExecuteQuery(), expected) << Query;
    EXPECT_EQ(child->DBNavigator()->BookmarkCount(), static_cast<int32_t>(expected.size())) << Query;
  }
  // A click on the field in the form's field list: its page is the active one.
  void ChooseField(const AnsiString& Name, TTabSheet* Page) {
    const int32_t i = FormSearch->ListFields->Items().IndexOf(Name);
    ASSERT_GE(i, 0) << Name;
    const TRect r = FormSearch->ListFields->ItemRect(i);
    Click(FormSearch->ListFields, r.Left + 10, (r.Top + r.Bottom) / 2);
    ASSERT_EQ(FormSearch->PageControl1->ActivePage(), Page) << Name;
  }
  std::unique_ptr<TListMaintain> lists;
  TMDIChild* child = nullptr;
};

TEST_F(ProgramValueQueryTest, EachKindOfFieldIsSearchedAsTheUserGivesTheQuery) {
  ASSERT_NO_FATAL_FAILURE(MakeDatabase());
  child = StartWithDatabase(folder.Path() + "/values.zov", folder.Path());
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->Manager()->NTotalPhysical(), Records);
  child->rxSwitchUpdate->SetStateOn(false);
  ASSERT_NO_FATAL_FAILURE(FindInWindow(child));
  TFormSearch& form = *FormSearch;

  // Each field shows its page.
  ASSERT_NO_FATAL_FAILURE(ChooseField("Mass", form.QueryNumerical));
  ASSERT_NO_FATAL_FAILURE(ChooseField("Added", form.QueryDate));
  ASSERT_NO_FATAL_FAILURE(ChooseField("Colour", form.QueryList));
  ASSERT_NO_FATAL_FAILURE(ChooseField("Peaks", form.TabArraySimpleSearch));
  EXPECT_TRUE(form.QueryPeakSearch->TabVisible());
  ASSERT_NO_FATAL_FAILURE(ChooseField("IR", form.TabArraySimpleSearch));
  EXPECT_TRUE(form.QueryArray->TabVisible());
  ASSERT_NO_FATAL_FAILURE(ChooseField("Name", form.QueryString));

  // The names read from a file.
  AnswerFileDialog(folder.Name("names.txt"), "Text file", "valuequeries_1_names_dialog.png");
  Click(form.BitReadFile);
  ProcessEvents();
  ASSERT_EQ(form.StringGridString->RowCount(), 21);
  EXPECT_TRUE(form.RadioRows->Enabled());
  EXPECT_EQ(form.RadioRows->ItemIndex(), 1) << "Or";
  Shot("valuequeries_2_text_rows.png");
  ExpectHits("text");

  // Green, picked in the list editor over the cell.
  ASSERT_NO_FATAL_FAILURE(ChooseField("Colour", form.QueryList));
  const TRect cell = form.StringGridList->CellRect(0, 1);
  MouseDown(form.StringGridList, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  MouseUp(form.StringGridList, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  TListEditCombo* editor = form.ListEditor();
  ASSERT_NE(editor, nullptr);
  editor->SetItemIndex(editor->Items().IndexOf("Green"));
  Shot("valuequeries_3_list_editor.png");
  editor->Select();
  ProcessEvents();
  EXPECT_EQ(form.StringGridList->Cells(0, 1), "Green");
  ExpectHits("list");

  // 100 to 200.
  ASSERT_NO_FATAL_FAILURE(ChooseField("Mass", form.QueryNumerical));
  form.EditMinimalNumber->SetText("");
  TypeText(form.EditMinimalNumber, "100");
  form.EditMaximalNumber->SetText("");
  TypeText(form.EditMaximalNumber, "200");
  ExpectHits("number");

  // 2024-02-10 to 2024-04-20.
  ASSERT_NO_FATAL_FAILURE(ChooseField("Added", form.QueryDate));
  form.DateEditFrom->SetDate(EncodeDate(2024, 2, 10));
  form.DateEditTo->SetDate(EncodeDate(2024, 4, 20));
  ExpectHits("date");

  // The spectrum of one record, loaded from a JCAMP-DX file, sorted by matching.
  ASSERT_NO_FATAL_FAILURE(ChooseField("IR", form.TabArraySimpleSearch));
  form.PageControl1->SetActivePage(form.QueryArray);
  form.PageControl1Change(form.PageControl1);
  AnswerFileDialog(folder.Name("query.jdx"), "JCAMP-DX", "valuequeries_4_spectrum_dialog.png");
  Click(form.BitLoad);
  ProcessEvents();
  ASSERT_EQ(form.StringGridSpectrum->RowCount(), 62);
  EXPECT_EQ(form.StringGridSpectrum->Cells(0, 1), "400");
  const int32_t spline = form.ComboPicture->Items().IndexOf("Spline");
  ASSERT_GE(spline, 0);
  form.ComboPicture->SetItemIndex(spline);
  form.ComboPictureChange(form.ComboPicture);
  ASSERT_TRUE(form.GlobalSpectrum->Visible());
  ASSERT_EQ(form.GlobalSpectrum->Count(), 1);
  Shot("valuequeries_5_array_plot.png");
  if (!form.CheckHamiltonSort->Checked()) Click(form.CheckHamiltonSort);
  const std::set<int32_t> found = ExecuteQuery();
  EXPECT_TRUE(found.count(SpectrumRecord));
  const std::vector<int32_t> list = SearchDocumentOf(child)->ENumerator();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), SpectrumRecord);
  Shot("valuequeries_6_spectrum_hits.png");
}

}  // namespace
