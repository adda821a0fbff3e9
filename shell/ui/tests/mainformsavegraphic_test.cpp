// A spectrum saved from a data form: its value lists become a field value that the field-data save
// dialog writes to the file the user picks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "forms/testing/fixturedatabase.h"
#include "platform/gui/dialogs.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/mainformfixture.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"

namespace {

// PutData counts from 1 while the vector counts from 0, so Values[0] goes to position 1. ReDim
// comes first to give the list its length.
void Fill(TFloatListar& List, const std::vector<float>& Values) {
  List.ReDim(static_cast<uint32_t>(Values.size()));
  for (size_t i = 0; i < Values.size(); ++i) List.PutData(static_cast<uint32_t>(i + 1), Values[i]);
}

// Make is a factory because gtest copies the cases and a unique_ptr can't be copied; each call
// builds a new spectrum. Text is compared with what ReadRows returns, so each row needs single
// blanks and a closing \r\n.
struct SpectrumCase {
  const char* Name;
  std::function<std::unique_ptr<TObject>()> Make;
  std::string Text;  // the saved file's rows, their columns one blank apart
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpectrumCase; without it a failure would print the raw bytes of the case.
void PrintTo(const SpectrumCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

// SaveGraphicSendersTest takes entry 0 by position, so that entry has to remain a spectrum that
// SaveGraphic accepts.
std::vector<SpectrumCase> SpectrumCases() {
  return {
      {"SplineTwoColumns",
       [] {
         auto s = std::make_unique<TSplineSpectrum>(0.0f);
         Fill(s->XData(), {1.5f, 2, 3});
         Fill(s->YData(), {10, 20.25f, 30});
         return std::unique_ptr<TObject>(std::move(s));
       },
       "1.5 10\r\n2 20.25\r\n3 30\r\n"},
      {"LineTwoColumns",
       [] {
         auto s = std::make_unique<TLineSpectrum>(0.0f);
         Fill(s->XData(), {4, 5});
         Fill(s->YData(), {40, 50});
         return std::unique_ptr<TObject>(std::move(s));
       },
       "4 40\r\n5 50\r\n"},
      {"LeastSquaresLineTwoColumns",
       [] {
         auto s = std::make_unique<TLSSpectrum>(0.0f);
         Fill(s->XData(), {0.5f, 1});
         Fill(s->YData(), {7, 8});
         return std::unique_ptr<TObject>(std::move(s));
       },
       "0.5 7\r\n1 8\r\n"},
      {"ContourThreeColumns",
       [] {
         auto s = std::make_unique<TContourSpectrum>(0.0f);
         Fill(s->XData(), {1, 2});
         Fill(s->IData(), {3, 4});
         // The lists become columns in the order X, I, H: the first values 1, 3 and 5 make the row
         // "1 3 5".
         Fill(s->HData(), {5, 6.5f});
         return std::unique_ptr<TObject>(std::move(s));
       },
       "1 3 5\r\n2 4 6.5\r\n"},
      {"HistogramOneColumn",
       [] {
         auto s = std::make_unique<THistogramSpectrum>(0.0f);
         Fill(s->ArrayData(), {9, 8, 7});
         return std::unique_ptr<TObject>(std::move(s));
       },
       "9\r\n8\r\n7\r\n"},
  };
}

// The rows of a saved text table with the columns' padding taken out.
std::string ReadRows(const std::string& Path) {
  // In binary mode a \r stays at the end of the line, where the cell extraction skips it as
  // whitespace; the row then gets its \r\n back. "1.5   10\r" becomes "1.5 10\r\n", and a file
  // that can't be opened gives an empty string.
  std::ifstream in(Path, std::ios::binary);
  std::string rows, line;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string cell, row;
    while (cells >> cell) row += (row.empty() ? "" : " ") + cell;
    rows += row + "\r\n";
  }
  return rows;
}

class SaveGraphicTest : public MainFormTest, public testing::WithParamInterface<SpectrumCase> {
 protected:
  void TearDown() override {
    // The hook set by Choose captures this fixture, so it has to go before the fixture does.
    TCommonDialog::SetExecuteHook(nullptr);
    MainFormTest::TearDown();
  }
  // The save dialog answers as a user picking the text-table format and the file Name; the
  // filters it offered are kept.
  void Choose(const std::string& Name) {
    // Name is captured by value because the hook runs after Choose has returned.
    TCommonDialog::SetExecuteHook([this, Name](TCommonDialog* d) {
      auto* dialog = static_cast<TOpenDialog*>(d);
      // One entry is added per dialog run, so the size of Filters also tells how often the user
      // was asked.
      Filters.push_back(dialog->Filter());
      dialog->SetFileName(Name);
      dialog->SetFilterIndex(1);
      return true;
    });
  }
  std::vector<AnsiString> Filters;
};

TEST_P(SaveGraphicTest, TheSpectrumsListsAreSavedAsColumnsOfAFieldValue) {
  MakeFixtureDatabase(folder.Path(), "spectra", 1);
  TMainZarnForm* form = Open();
  ASSERT_NE(form->CreateMDIChild(folder.Path() + "/spectra.zov"), nullptr);
  const std::string file = folder.Path() + "/saved.txt";
  Choose(file);
  const std::unique_ptr<TObject> spectrum = GetParam().Make();
  form->SaveGraphic(spectrum.get());
  // An assertion that stops the test, since the next line reads Filters[0].
  ASSERT_EQ(Filters.size(), 1u);
  EXPECT_EQ(Filters[0].substr(0, Filters[0].find('|')), "ASCII file (*.asc;*.txt)");
  EXPECT_EQ(ReadRows(file), GetParam().Text);
  Exit(form);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveGraphicTest, testing::ValuesIn(SpectrumCases()),
                         [](const testing::TestParamInfo<SpectrumCase>& Info) { return std::string(Info.param.Name); });

// TEST_F runs its test once and without a parameter, so GetParam can't be used in this suite.
class SaveGraphicSendersTest : public SaveGraphicTest {};

TEST_F(SaveGraphicSendersTest, OtherSendersAndAWindowWithoutADatabaseWriteNothing) {
  TMainZarnForm* form = Open();
  const std::string file = folder.Path() + "/saved.txt";
  Choose(file);
  form->SaveGraphic(nullptr);
  form->SaveGraphic(form);
  EXPECT_TRUE(Filters.empty());
  // The file needs the export right of the active database: without one nothing is written.
  const std::unique_ptr<TObject> spectrum = SpectrumCases()[0].Make();
  form->SaveGraphic(spectrum.get());
  // The dialog did run and was confirmed, so the missing file comes from the export right and not
  // from a cancelled dialog.
  EXPECT_EQ(Filters.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(file));
  Exit(form);
}

}  // namespace
