// The started program's printing, as a user reaches it from the File menu of the main window over
// a database of NCI records: File > Print through the print preview into PDF files (judged with
// Debian's poppler-utils: pdfinfo for the pages, pdftotext for the records on each, pdftoppm for a
// picture of the first), the template commands of File > Print templates with their designers,
// File > Printer setup, and print templates carried between databases by File > Export and
// File > Import. With ZARN_SCREENSHOT_DIR set, the screen is saved at each step.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/startedprogram.h"
#include "core/int32list.h"
#include "core/story.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/graphics/printer.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/printsetupdialog.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/process.h"
#include "platform/rtl/stringlist.h"
#include "printing/dbprintforms.h"
#include "printing/printform.h"
#include "printing/ui/printformdesigner.h"
#include "printing/ui/printpreview.h"
#include "printing/ui/printtabledesigner.h"
#include "transfer/ui/printcommands.h"
#include "transfer/ui/recordclipboard.h"

using namespace gui_test;

namespace {

constexpr int32_t IndexID = 5, SmilesID = 4;

std::string RunTool(const AnsiString& Program, const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = Program;
  options.Arguments = Arguments;
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << Program << ": " << result.Error;
  return result.Output;
}

// The printed Index values of a page in reading order: the whole numbers that pdftotext finds in
// the type of the Index boxes, the tallest on the page (the structures' labels carry smaller digits
// of their own, the counts of their hydrogens).
std::vector<int32_t> PageNumbers(const AnsiString& Pdf, int32_t Page) {
  const std::string p = std::to_string(Page);
  const std::string boxes = RunTool("pdftotext", {"-bbox", "-f", p, "-l", p, Pdf, "-"});
  struct TWord {
    double X, Y, Height;
    int32_t Value;
  };
  std::vector<TWord> words;
  const auto number = [&](size_t from, const char* key) {
    const size_t at = boxes.find(key, from);
    return at == std::string::npos ? 0.0 : std::stod(boxes.substr(at + std::strlen(key) + 2));
  };
  for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
    const size_t open = boxes.find('>', at), close = boxes.find("</word>", at);
    const std::string text = boxes.substr(open + 1, close - open - 1);
    const double top = number(at, "yMin"), bottom = number(at, "yMax");
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) continue;
    words.push_back({number(at, "xMin"), top, bottom - top, std::stoi(text)});
  }
  double tallest = 0;
  for (const TWord& w : words) tallest = std::max(tallest, w.Height);
  std::erase_if(words, [tallest](const TWord& w) { return w.Height < 0.95 * tallest; });
  // Rows first (boxes of one row start within a few points), then from the left.
  std::sort(words.begin(), words.end(),
            [](const TWord& a, const TWord& b) { return std::abs(a.Y - b.Y) > 4 ? a.Y < b.Y : a.X < b.X; });
  std::vector<int32_t> numbers;
  for (const TWord& w : words) numbers.push_back(w.Value);
  return numbers;
}

int32_t PdfPages(const AnsiString& Pdf) {
  const std::string info = RunTool("pdfinfo", {Pdf});
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::vector<int32_t> Range(int32_t From, int32_t To) {
  std::vector<int32_t> numbers;
  for (int32_t k = From; From <= To ? k <= To : k >= To; k += From <= To ? 1 : -1) numbers.push_back(k);
  return numbers;
}

class ProgramPrintTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
    StoryInitialize(folder.Name("story.txt"));
    child = OpenDatabase("compounds", 13);
  }
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    Printer()->SetFileName("");
    StoryFinalize();
    StartedProgramTransferTest::TearDown();
  }
  // Opens a fixture database of Count records as File > Open does. Its first print form (3 x
  // 4 records a page) prints the structure, the Index value alone and the SMILES with its name, so
  // that the only whole numbers on a page are the Index values of its records.
  TMDIChild* OpenDatabase(const AnsiString& Name, int32_t Count) {
    const AnsiString base = MakeFixtureDatabase(folder.Path(), Name, Count);
    MainZarnForm->Show();
    TMDIChild* opened = MainZarnForm->CreateMDIChild(base + ".zov");
    EXPECT_NE(opened, nullptr);
    if (!opened) return nullptr;
    TPrintFormDescription* form = Forms(*opened).Forms.GetItem(0);
    TSinglePrintForm index = form->GetData(2), smiles = form->GetData(3);
    index.FFieldID = IndexID;
    index.FIncludeFieldName = false;
    smiles.FFieldID = SmilesID;
    form->SetData(2, index);
    form->SetData(3, smiles);
    return opened;
  }
  static TDBPrintForms& Forms(TMDIChild& Window) {
    return dynamic_cast<TDBPrintForms&>(*Window.Manager()->FDBPrintFormContent);
  }
  // The template entries of File > Print templates (after the menu opened): caption and tag, the
  // ticked one marked with a star.
  static std::vector<std::string> Entries() {
    MainZarnForm->UpdateMenuItems(MainZarnForm->File1);
    return ShownEntries();
  }
  static std::vector<std::string> ShownEntries() {
    std::vector<std::string> entries;
    for (int32_t i = 0; i < MainZarnForm->FilePrintTemplatesItem->Count(); ++i) {
      const TMenuItem* entry = MainZarnForm->FilePrintTemplatesItem->Items(i);
      if (entry->Tag() == 0) continue;
      entries.push_back(std::string(entry->Caption()) + ":" + std::to_string(entry->Tag()) +
                        (entry->Checked() ? "*" : ""));
    }
    return entries;
  }
  static TMenuItem* Entry(int32_t Tag) {
    for (int32_t i = 0; i < MainZarnForm->FilePrintTemplatesItem->Count(); ++i)
      if (MainZarnForm->FilePrintTemplatesItem->Items(i)->Tag() == Tag)
        return MainZarnForm->FilePrintTemplatesItem->Items(i);
    return nullptr;
  }
  // File > Print, the preview's Print button, and the job's end; ShotName names the preview's
  // screenshot.
  void PrintFromPreview(const std::string& ShotName) {
    bool previewed = false;
    OnNextModal([&](TForm* form) {
      auto* preview = dynamic_cast<TFormPrintSet*>(form);
      ASSERT_NE(preview, nullptr);
      previewed = true;
      EXPECT_EQ(preview->Caption(), "Print preview");
      EXPECT_NE(preview->CurrentMetafile(), nullptr);
      Shot(ShotName);
      Click(preview->SpeedPrint);
      // A cancelled file dialog leaves the preview open.
      if (preview->ModalResult() == mrNone) preview->SpeedCloseClick(preview);
    });
    PickMenuItem(MainZarnForm->FilePrintItem);
    EXPECT_TRUE(previewed);
    WaitForPrintJob();
  }
  void WaitForPrintJob() { WaitForPrintEnd(*child, std::chrono::seconds(60)); }
  std::string Story() {
    StoryClose();
    TStringList lines;
    lines.LoadFromFile(folder.Name("story.txt"));
    StoryOpen();
    return lines.Text();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }
  // The designer that the next command opens: named, seen and accepted.
  template <class TDesigner>
  static void AcceptDesigner(const AnsiString& Name, const std::string& ShotName, bool* Seen) {
    OnNextModal([=](TForm* form) {
      auto* designer = dynamic_cast<TDesigner*>(form);
      ASSERT_NE(designer, nullptr) << form->Caption();
      *Seen = true;
      if (!Name.empty()) designer->EditFormName->SetText(Name);
      Shot(ShotName);
      ClickModalButton(form, mrOk);
    });
  }

  TMDIChild* child = nullptr;
};

// Nothing else in this program registers the record format: the start-up's services do.
TEST_F(ProgramPrintTest, TheStartUpRegistersTheRecordClipboardFormat) {
  EXPECT_NE(RecordClipboardFormat(), 0u);
  EXPECT_EQ(RecordClipboardFormat(), RegisterClipboardFormat("DATABASE_RECORD"));
}

TEST_F(ProgramPrintTest, FilePrintPrintsThePagesOfTheTickedTemplateIntoTheChosenPDFFile) {
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Entries()[0], "Default_Form:1*");
  ASSERT_TRUE(MainZarnForm->FilePrintItem->Enabled());
  const AnsiString pdf = folder.Name("printed.pdf");
  AnswerFileDialog(pdf, "PDF", "print_file_dialog.png");
  PrintFromPreview("print_preview.png");
  ASSERT_TRUE(FileExists(pdf));
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_EQ(PageNumbers(pdf, 1), Range(1, 12));
  EXPECT_EQ(PageNumbers(pdf, 2), Range(13, 13));
  EXPECT_EQ(child->PrintFormStore, nullptr);  // the job's end freed its copies

  // A picture of the first page: every cell holds a drawing.
  const char* shots = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString picture = (shots ? AnsiString(shots) : folder.Path()) + "/printed_page1";
  RunTool("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile", pdf, picture});
  const QImage page(QString::fromStdString(picture + ".png"));
  ASSERT_FALSE(page.isNull());
  int32_t dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 500);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ProgramPrintTest, ASortedSetPrintsInItsShownOrder) {
  TInt32List reversed;
  for (const int32_t k : Range(13, 1)) reversed.Add(k);
  child->SetList(reversed);
  const AnsiString pdf = folder.Name("sorted.pdf");
  AnswerFileDialog(pdf, "PDF", "print_sorted_dialog.png");
  PrintFromPreview("print_sorted_preview.png");
  EXPECT_EQ(PageNumbers(pdf, 1), Range(13, 2));
  EXPECT_EQ(PageNumbers(pdf, 2), Range(1, 1));
}

TEST_F(ProgramPrintTest, ACancelledFileDialogPrintsNothing) {
  WhenFileDialogShows([](QFileDialog* dialog) { dialog->reject(); });
  PrintFromPreview("print_cancelled_preview.png");
  EXPECT_EQ(child->FThreadPrint, nullptr);
  EXPECT_EQ(child->PrintFormStore, nullptr);
  EXPECT_FALSE(FileExists(folder.Name("printed.pdf")));
}

TEST_F(ProgramPrintTest, APDFFileThatCannotBeWrittenIsNamedAndTheWindowStaysUsable) {
  // A folder nobody may write into; root writes into any folder, so there a file stands where the
  // folder should be.
  const AnsiString locked = folder.Name("locked");
  if (geteuid() == 0) {
    std::ofstream(locked) << "not a folder";
  } else {
    ASSERT_TRUE(CreateDir(locked));
    chmod(locked.c_str(), 0500);
  }
  const AnsiString pdf = locked + "/printed.pdf";
  TCommonDialog::SetExecuteHook([pdf](TCommonDialog* dialog) {
    auto* save = dynamic_cast<TSaveDialog*>(dialog);
    if (save) save->SetFileName(pdf);
    return save != nullptr;
  });
  boxes->Answer(mrOk);
  PrintFromPreview("print_locked_preview.png");
  if (geteuid() != 0) chmod(locked.c_str(), 0700);
  const std::vector<std::string> shown = Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(pdf), std::string::npos) << shown[0];
  EXPECT_NE(Story().find(pdf), std::string::npos);
  EXPECT_EQ(child->FThreadPrint, nullptr);
  EXPECT_EQ(child->PrintFormStore, nullptr);
  // The next print goes through.
  TCommonDialog::SetExecuteHook(nullptr);
  Printer()->SetFileName("");
  const AnsiString good = folder.Name("again.pdf");
  AnswerFileDialog(good, "PDF", "print_again_dialog.png");
  PrintFromPreview("print_again_preview.png");
  EXPECT_EQ(PdfPages(good), 2);
}

TEST_F(ProgramPrintTest, NewTemplatesJoinTheSubmenuTickedAndEditOpensTheTickedOne) {
  bool seen = false;
  AcceptDesigner<TPrintForm>("Labels", "print_form_designer.png", &seen);
  PickMenuItem(MainZarnForm->FileNewFormItem);
  EXPECT_TRUE(seen);
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"Default_Form:1", "Default_Table:2", "Labels:3*"}));
  EXPECT_EQ(MainZarnForm->GetSelectedTemplate(child), Forms(*child).Forms.GetItem(2));

  seen = false;
  AcceptDesigner<TPrintTableForm>("Listing", "print_table_designer.png", &seen);
  PickMenuItem(MainZarnForm->FileNewTableItem);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Default_Form:1", "Default_Table:2", "Labels:3", "Listing:4*"}));
  ASSERT_TRUE(Forms(*child).Forms.GetItem(3)->IsTable);

  // Edit opens the ticked template's designer: a table's for the table, a form's for a form.
  seen = false;
  AcceptDesigner<TPrintTableForm>("", "print_table_edit.png", &seen);
  PickMenuItem(MainZarnForm->FileEditTemplateItem);
  EXPECT_TRUE(seen);
  Entry(3)->Click();
  seen = false;
  AcceptDesigner<TPrintForm>("", "print_form_edit.png", &seen);
  PickMenuItem(MainZarnForm->FileEditTemplateItem);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Entries()[2], "Labels:3*");
}

TEST_F(ProgramPrintTest, DeletingTheSecondOfThreeTicksTheThirdRenumbered) {
  bool seen = false;
  AcceptDesigner<TPrintForm>("Labels", "print_form_new.png", &seen);
  PickMenuItem(MainZarnForm->FileNewFormItem);
  Entries();
  Entry(2)->Click();
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"Default_Form:1", "Default_Table:2*", "Labels:3"}));
  boxes->Answer(mrYes);
  PickMenuItem(MainZarnForm->FileDeleteTemplateItem);
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"Default_Form:1", "Labels:2*"}));
  EXPECT_EQ(MainZarnForm->GetSelectedTemplate(child), Forms(*child).Forms.GetItem(1));
  // The menu built again from the database shows the same.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Default_Form:1", "Labels:2*"}));

  // The last entry goes too; the first is ticked in its place.
  boxes->Answer(mrYes);
  PickMenuItem(MainZarnForm->FileDeleteTemplateItem);
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"Default_Form:1*"}));
  // The engine keeps a database's last template: deleting it is refused and nothing changes.
  boxes->Answer(mrOk);
  PickMenuItem(MainZarnForm->FileDeleteTemplateItem);
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"Default_Form:1*"}));
  EXPECT_EQ(Forms(*child).Count(), 1);
}

TEST_F(ProgramPrintTest, OnlyADocumentWindowHasASelectedTemplateAndAForeignOneIsReported) {
  Entries();
  ASSERT_NE(MainZarnForm->GetSelectedTemplate(nullptr), nullptr);
  TForm* other = CreateForm<TForm>(Application);
  EXPECT_EQ(MainZarnForm->GetSelectedTemplate(other), nullptr);
  delete other;

  TObject foreign;
  boxes->Answer(mrOk);
  EXPECT_EQ(MainZarnForm->RecognizedTemplate(&foreign, child), nullptr);
  const char* text = "Unrecognized print template. Please, contact with supplier.";
  EXPECT_EQ(Boxes(), std::vector<std::string>{text});
  EXPECT_NE(Story().find(text), std::string::npos);
}

TEST_F(ProgramPrintTest, PrinterSetupShowsTheSetUpDialog) {
  ASSERT_TRUE(MainZarnForm->FilePrinterSetupItem->Enabled());
  bool shown = false;
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    shown = dialog->windowTitle() == "Print Setup";
    Shot("printer_setup.png");
    dialog->reject();
  });
  timer->start();
  PickMenuItem(MainZarnForm->FilePrinterSetupItem);
  EXPECT_TRUE(shown);
}

TEST_F(ProgramPrintTest, APrintFormTravelsToAnotherDatabaseAsATemplateFile) {
  const AnsiString file = folder.Name("labels.ptp");
  AnswerFileDialog(file, "print form as ASCII file", "template_export_dialog.png");
  PickMenuItem(MainZarnForm->FileExportItem);
  ASSERT_TRUE(FileExists(file));

  TMDIChild* target = OpenDatabase("target", 2);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(MainZarnForm->ActiveMDIChild(), target);
  EXPECT_EQ(Entries().size(), 2u);
  AnswerFileDialog(file, "print template", "template_import_dialog.png");
  PickMenuItem(MainZarnForm->FileImportItem);
  const std::vector<std::string> entries = ShownEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].back(), '*');
  EXPECT_EQ(Forms(*target).Count(), 3);
  const TPrintFormDescription* imported = Forms(*target).Forms.GetItem(2);
  EXPECT_EQ(MainZarnForm->GetSelectedTemplate(target), imported);
  EXPECT_EQ(imported->DataCount(), Forms(*child).Forms.GetItem(0)->DataCount());
  // Printed from the other database.
  const AnsiString pdf = folder.Name("target.pdf");
  AnswerFileDialog(pdf, "PDF", "template_print_dialog.png");
  TMDIChild* printing = child;
  child = target;
  PrintFromPreview("template_print_preview.png");
  child = printing;
  EXPECT_EQ(PageNumbers(pdf, 1), Range(1, 2));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ProgramPrintTest, IntoAReadOnlyDatabaseTheTemplateIsKeptInMemoryAndADamagedFileAddsNothing) {
  const AnsiString file = folder.Name("labels.ptp");
  ASSERT_TRUE(Forms(*child).Forms.GetItem(0)->SaveToTextFile(child->Manager()->FDBContent.get(), file));
  child->Manager()->FIsReadOnly = true;
  boxes->Answer(mrOk);
  AnswerFileDialog(file, "print template", "template_readonly_dialog.png");
  PickMenuItem(MainZarnForm->FileImportItem);
  ASSERT_EQ(Forms(*child).Count(), 3);
  const AnsiString name = Forms(*child).Forms.GetItem(2)->FormName;
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{"Can not save form " + name +
                                     " because of database compounds is located at a read-only device"});
  EXPECT_EQ(ShownEntries().back(), name + ":3*");

  const AnsiString damaged = folder.Name("damaged.ptp");
  std::ofstream(damaged, std::ios::binary) << "\x01\x02 no template here\r\n7 7 7\r\n";
  boxes->Answer(mrOk);
  AnswerFileDialog(damaged, "print template", "template_damaged_dialog.png");
  PickMenuItem(MainZarnForm->FileImportItem);
  EXPECT_EQ(Forms(*child).Count(), 3);
  EXPECT_EQ(Boxes().size(), 2u);
}

}  // namespace
