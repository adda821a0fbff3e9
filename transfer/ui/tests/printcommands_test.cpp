// The document window's printing: the pages its set fills on a 3 x 4 form, the records of each page
// in the set's order, the copies kept for a print job and replaced by the next print, and print
// templates read from their text files, also into a read-only database and from damaged files.

#include "transfer/ui/printcommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/enumerator.h"
#include "platform/graphics/printer.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/threads.h"
#include "printing/dbprintforms.h"
#include "printing/printform.h"
#include "printing/ui/printpreview.h"
#include "printing/ui/printpreviewservices.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

// The fixture prints a document window's records through ProcessPrint and looks at what the window
// keeps afterwards: PrintFormStore, the copy of the template, and PrintListStore, the record
// numbers. GetPrintMetafile draws pages from these copies, which is why pages can still be asked
// for after the preview has closed. A test calls Open first, since SetUp prepares only the
// template and the preview services. The later tests read templates from text files into the
// database's form list.
class PrintCommandsTest : public ImportWindowTest {
 protected:
  void SetUp() override {
    ImportWindowTest::SetUp();
    RegisterPrintPreviewServices();
    form.CreateDefaultForm();
    // The expected page counts rest on twelve records a page, so another default form stops the
    // test here instead of giving puzzling numbers later.
    ASSERT_EQ(form.NumberColumns * form.NumberRows, 12);
  }
  void TearDown() override {
    // The printer object is shared by the tests, so a file name set by one would otherwise
    // redirect the printing of the next.
    Printer()->SetFileName("");
    ImportWindowTest::TearDown();
  }
  // Looked up anew at each call, so it still works after a test has replaced the window. A content
  // of another type throws std::bad_cast.
  TDBPrintForms& Forms() const { return dynamic_cast<TDBPrintForms&>(*db()->FDBPrintFormContent); }
  // The pages the preview is made for, and whether its first page showed; the preview closes with
  // Result.
  int32_t PrintWithPreview(const TPrintFormDescription& Template, TModalResult Result) {
    int32_t pages = 0;
    // The handler is set before ProcessPrint because it runs while that call shows the preview. If
    // no preview appears, pages stays 0 and the caller's comparison fails.
    gui_test::OnNextModal([&pages, Result](TForm* shown) {
      auto* preview = dynamic_cast<TFormPrintSet*>(shown);
      ASSERT_NE(preview, nullptr);
      EXPECT_EQ(preview->Caption(), "Print preview");
      EXPECT_NE(preview->CurrentMetafile(), nullptr);
      EXPECT_EQ(preview->HelpContext, 58);
      // The page count is taken from the upper limit of the preview's to-page box.
      pages = preview->SpinToPage->MaxValue();
      shown->SetModalResult(Result);
    });
    ProcessPrint(*child, &Template, true);
    return pages;
  }
  // The pages GetPrintMetafile gives, up to the first nil.
  int32_t RenderedPages() const {
    // Pages are numbered from 1, so n pages found means page n + 1 is asked for next. With 13
    // records pages 1 and 2 exist, page 3 is nil, and the result is 2.
    int32_t n = 0;
    while (GetPrintMetafile(*child, n + 1, nullptr)) ++n;
    return n;
  }
  std::vector<int32_t> Stored() const {
    // A window without a stored list gives an empty vector, the same as an empty list would.
    std::vector<int32_t> numbers;
    for (int32_t i = 0; child->PrintListStore && i < child->PrintListStore->Count(); ++i)
      numbers.push_back(child->PrintListStore->AsLongint(i));
    return numbers;
  }
  // The messages since the window opened.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts = Boxes();
    // The first messages, as many as were counted on opening, are skipped, so a test sees only
    // what its own steps caused.
    return {texts.begin() + static_cast<std::ptrdiff_t>(opening), texts.end()};
  }
  void Open(int32_t Records) {
    OpenFilled(Records);
    // Counted after the window is open, so that messages from the opening itself are left out of
    // Shown.
    opening = boxes->Requests().size();
  }
  size_t opening = 0;
  TPrintFormDescription form;
};

struct TPageCase {
  const char* Name;
  int32_t Records, Pages;
};

// Runs the page test once for each TPageCase, on a newly opened window.
class PrintPagesTest : public PrintCommandsTest, public testing::WithParamInterface<TPageCase> {};

TEST_P(PrintPagesTest, TheSetFillsItsPagesTwelveRecordsAPage) {
  Open(GetParam().Records);
  // The preview closes with mrOk, which keeps the copies; without them the page requests below
  // would give nil.
  EXPECT_EQ(PrintWithPreview(form, mrOk), GetParam().Pages);
  EXPECT_EQ(RenderedPages(), GetParam().Pages);
  // Page numbers below 1 give nil even though the copies are there.
  EXPECT_EQ(GetPrintMetafile(*child, 0, nullptr), nullptr);
  EXPECT_EQ(GetPrintMetafile(*child, -3, nullptr), nullptr);
}

// The cases lie around the limit of twelve: a full page does not start another one, and the
// thirteenth record does.
INSTANTIATE_TEST_SUITE_P(Sets, PrintPagesTest,
                         testing::Values(TPageCase{"TenRecordsOnePage", 10, 1},
                                         TPageCase{"TwelveOnePage", 12, 1},
                                         TPageCase{"ThirteenTwoPages", 13, 2}),
                         [](const testing::TestParamInfo<TPageCase>& p) {
                           return std::string(p.param.Name);
                         });

TEST_F(PrintCommandsTest, ASortedSetIsKeptInItsShownOrderAndTheFullSetNeedsNoList) {
  Open(13);
  PrintWithPreview(form, mrOk);
  ASSERT_NE(child->PrintFormStore, nullptr);
  EXPECT_EQ(child->PrintListStore, nullptr);  // physical order: numbers 1 to 13
  EXPECT_EQ(child->PrintFormStore->FormName, form.FormName);

  // A list that departs from physical order has to be stored, and in the order shown: 13 down to
  // 1, not sorted again. The subset 2, 5, 7 replaces it at the next print, and its three records
  // fit on one page.
  TInt32List reversed;
  for (int32_t k = 13; k >= 1; --k) reversed.Add(k);
  child->SetList(reversed);
  PrintWithPreview(form, mrOk);
  EXPECT_EQ(Stored(), (std::vector<int32_t>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));

  TInt32List subset;
  for (const int32_t k : {2, 5, 7}) subset.Add(k);
  child->SetList(subset);
  PrintWithPreview(form, mrOk);
  EXPECT_EQ(Stored(), (std::vector<int32_t>{2, 5, 7}));
  EXPECT_EQ(RenderedPages(), 1);
}

TEST_F(PrintCommandsTest, ThePreviewClosedOtherwiseFreesTheCopies) {
  Open(3);
  TInt32List two;
  two.Add(3);
  two.Add(1);
  child->SetList(two);
  // The set has its own order here, so both a form and a list would be kept if the preview closed
  // with mrOk. After mrCancel both are gone, and even page 1 gives nil.
  PrintWithPreview(form, mrCancel);
  EXPECT_EQ(child->PrintFormStore, nullptr);
  EXPECT_EQ(child->PrintListStore, nullptr);
  EXPECT_EQ(GetPrintMetafile(*child, 1, nullptr), nullptr);
}

// Zero columns make zero records a page. Both calls return without storing a form, and no modal
// handler is set, as no preview is expected.
TEST_F(PrintCommandsTest, NothingIsPreparedWithoutATemplateOrRecordsAPage) {
  Open(3);
  ProcessPrint(*child, nullptr, true);
  TPrintFormDescription empty;
  empty.NumberColumns = 0;
  ProcessPrint(*child, &empty, true);
  EXPECT_EQ(child->PrintFormStore, nullptr);
}

TEST_F(PrintCommandsTest, PrintingAtOnceKeepsTheCopiesForTheJobAndANewPrintReplacesThem) {
  Open(13);
  TPrintFormDescription other;
  other.CreateDefaultForm();
  other.FormName = "other";
  // This first print leaves copies behind, so that the next one has something to replace.
  PrintWithPreview(other, mrOk);
  const TPrintFormDescription* before = child->PrintFormStore.get();
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->FormName, "other");

  const AnsiString pdf = folder.Name("job.pdf");
  Printer()->SetFileName(pdf);
  // Without the preview the print runs in a thread. The copies must stay while it works, and the
  // form among them is now the new template, no longer "other".
  ProcessPrint(*child, &form, false);
  ASSERT_NE(child->FThreadPrint, nullptr);
  ASSERT_NE(child->PrintFormStore, nullptr);
  EXPECT_EQ(child->PrintFormStore->FormName, form.FormName);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Calls that a thread hands to the main thread run only when the main thread takes them up, so
  // the loop serves them and the window events while it waits. The deadline turns a job that never
  // ends into a failed test.
  while (child->FThreadPrint) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  // The job's end frees them.
  EXPECT_EQ(child->PrintFormStore, nullptr);
  EXPECT_TRUE(FileExists(pdf));
}

TEST_F(PrintCommandsTest, ATemplateFileJoinsTheDatabaseAndItsDefinitionFile) {
  Open(2);
  const AnsiString file = folder.Name("form.ptp");
  ASSERT_TRUE(Forms().Forms.GetItem(0)->SaveToTextFile(db()->FDBContent.get(), file));
  const int32_t count = Forms().Count();
  // With 5 as the last argument the same file gives nil. The count, compared after both calls, has
  // grown by one, so this call added nothing.
  EXPECT_EQ(ImportPrintTemplate(*child, file, 5), nullptr);
  const TPrintFormDescription* read = ImportPrintTemplate(*child, file, 6);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Forms().Count(), count + 1);
  // The result is the list's own entry and not a copy, so it must not be used once its database
  // has closed. For that reason the name is copied before the window is deleted below.
  EXPECT_EQ(Forms().Forms.GetItem(count), read);
  EXPECT_TRUE(Shown().empty());
  // The definition file holds it: a database opened again lists it.
  const AnsiString name = read->FormName;
  delete child;
  child = nullptr;
  gui_test::ProcessEvents();
  child = new TMDIChild(OpenFixtureDatabase(folder.Name("work")), 700, 500, false);
  EXPECT_NE(Forms().FindForm(name), -1);
}

TEST_F(PrintCommandsTest, IntoAReadOnlyDatabaseTheTemplateStaysInMemory) {
  Open(2);
  const AnsiString file = folder.Name("form.ptp");
  ASSERT_TRUE(Forms().Forms.GetItem(0)->SaveToTextFile(db()->FDBContent.get(), file));
  // Set only after the template file has been written, so the flag affects the import alone.
  db()->FIsReadOnly = true;
  // The answer is queued first because the import itself shows the message box.
  boxes->Answer(mrOk);
  const TPrintFormDescription* read = ImportPrintTemplate(*child, file, 6);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Can not save form " + read->FormName +
                                              " because of database work is located at a read-only device"});
  // The message concerns only the saving: the template is still the last entry of the open
  // database's list.
  EXPECT_EQ(Forms().Forms.GetItem(Forms().Count() - 1), read);
}

TEST_F(PrintCommandsTest, ADamagedTemplateFileAddsNothing) {
  Open(2);
  const AnsiString file = folder.Name("form.ptp");
  ASSERT_TRUE(Forms().Forms.GetItem(0)->SaveToTextFile(db()->FDBContent.get(), file));
  const std::string text = ImportFileText(file);
  const int32_t count = Forms().Count();
  WriteImportFile(folder.Name("noise.ptp"), std::string("\x01\xff garbage\r\n\r\n12 -3 x\r\n", 22));
  // Unreadable content and an absent file both end in an exception, and the list keeps its length
  // after the two.
  EXPECT_ANY_THROW(ImportPrintTemplate(*child, folder.Name("noise.ptp"), 6));
  EXPECT_ANY_THROW(ImportPrintTemplate(*child, folder.Name("missing.ptp"), 6));
  EXPECT_EQ(Forms().Count(), count);
  // Cut anywhere, the file is refused or reads the items before the cut; never more.
  for (size_t length = 0; length < text.size(); length += 7) {
    WriteImportFile(folder.Name("cut.ptp"), text.substr(0, length));
    // Taken anew for each cut, because a cut that still reads adds a template and the list grows
    // during the loop.
    const int32_t before = Forms().Count();
    try {
      if (ImportPrintTemplate(*child, folder.Name("cut.ptp"), 6)) {
        EXPECT_EQ(Forms().Count(), before + 1);
      }
    } catch (const std::exception&) {
      // An exception must leave no half-read template behind; the length printed tells which cut
      // did.
      EXPECT_EQ(Forms().Count(), before) << length;
    }
  }
}

}  // namespace
