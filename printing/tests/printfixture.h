#pragma once
// A database of the page tests in a folder of its own, the document window that prints it, and
// print services whose printer and header band the tests control.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/int32list.h"
#include "core/undef.h"
#include "editor/printservices.h"
#include "engine/dbmanager.h"
#include "platform/graphics/printer.h"
#include "printing/printdocument.h"
#include "printing/printform.h"
#include "schema/fielddef.h"

class TPrintDatabase {
 public:
  TPrintDatabase() {
    static std::atomic<int> serial{0};
    FFolder =
        ::testing::TempDir() + "zarn_print_" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
    db.FDir = FFolder + "/";
    db.FName = "reactions";
    db.FDBContent = std::make_unique<TFullDBContent>();
    db.FFileList[0] = std::make_unique<TAddressLists>();
  }
  ~TPrintDatabase() { std::filesystem::remove_all(FFolder); }
  TPrintDatabase(const TPrintDatabase&) = delete;
  TPrintDatabase& operator=(const TPrintDatabase&) = delete;

  // Adds a field; Setup may change its definition before it is stored.
  TPrintDatabase& Field(const char* Name, int32_t Type, int32_t ID, uint8_t ArraySize = 0,
                        const std::function<void(TSingleBase&)>& Setup = nullptr) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ThisID = ID;
    field.ArraySize = ArraySize;
    if (Setup) Setup(field);
    db.FDBContent->Add(&field);
    return *this;
  }
  // Appends Count records, record k (1-based) filled by Fill.
  void Records(int32_t Count, const std::function<void(TFullEntryContent&, int32_t)>& Fill) {
    if (!db.FOneEntry) db.FOneEntry = std::make_unique<TFullEntryContent>(db.FDBContent.get(), nullptr, 0, 0);
    for (int32_t k = 1; k <= Count; ++k) {
      TFullEntryContent& c = *db.FOneEntry;
      for (int32_t v = 0; v < c.Count(); ++v) c.EntryContent(static_cast<uint32_t>(v))->EntryZero(false, "");
      Fill(c, k);
      ASSERT_EQ(db.AppendEntry(true), k);
    }
  }
  TSingleEntry* Value(TFullEntryContent& c, int32_t ID) const { return c.ContentFromID(ID); }

  TDBManager db;

 private:
  std::string FFolder;
};

class TTestPrintDocument : public TPrintDocument {
 public:
  explicit TTestPrintDocument(TDBManager* Engine) : FEngine(Engine) {}
  TDBManager* Engine() const override { return FEngine; }
  const TObject* LogOwner() const override { return nullptr; }
  bool FieldSpectrumView(int32_t FieldID, TPrintSpectrumView& View) const override {
    if (OnSpectrumView) return OnSpectrumView(FieldID, View);
    return false;
  }
  std::function<bool(int32_t, TPrintSpectrumView&)> OnSpectrumView;

 private:
  TDBManager* FEngine;
};

// Print services of the tests: an A4 printer in portrait set through the platform's printer, and a
// header band that writes "band <name>|<date>|-<page>-" at its top left corner and records its box.
class TTestPrintServices {
 public:
  TTestPrintServices() {
    Printer()->SetPaperSizeMM(210, 297);
    Printer()->SetOrientation(poPortrait);
    TPrintServices s;
    s.ShowPreview = [](TComponent*, const TGetMetafile&, int32_t, const AnsiString&, int32_t) {};
    s.PrintMetafilePages = [](TComponent*, int32_t, int32_t, int32_t, const TGetMetafile&) { return true; };
    s.Printer = [](TPrinterFacts& f) {
      f.Orientation = Printer()->Orientation();
      f.WidthMM = Printer()->PaperWidthMM();
      f.HeightMM = Printer()->PaperHeightMM();
      return true;
    };
    s.DrawPageHeader = [this](const AnsiString& Doc, bool Date, int32_t Page, int32_t Left, int32_t Top,
                              int32_t Width, int32_t Band, TCanvas* Canvas) {
      BandBox = {Left, Top, Left + Width, Top + Band};
      const std::string page = Page == UndefInteger ? "" : "-" + std::to_string(Page) + "-";
      Canvas->Font()->SetHeight(-Band / 3);
      Canvas->TextOut(Left, Top, "band " + Doc + "|" + (Date ? "date" : "") + "|" + page);
    };
    RegisterPrintServices(s);
  }
  ~TTestPrintServices() {
    RegisterPrintServices(TPrintServices{});
    Printer()->SetPaperSizeMM(210, 297);
    Printer()->SetOrientation(poPortrait);
  }
  TTestPrintServices(const TTestPrintServices&) = delete;
  TTestPrintServices& operator=(const TTestPrintServices&) = delete;

  TRect BandBox;
};

inline std::unique_ptr<TInt32List> RecordList(std::initializer_list<int32_t> Numbers) {
  auto list = std::make_unique<TInt32List>();
  for (int32_t n : Numbers) list->Add(n);
  return list;
}

// An item of the field with that ID over the designer box.
inline TSinglePrintForm Item(int32_t FieldID, int32_t X, int32_t Y, int32_t W, int32_t H) {
  TSinglePrintForm item;
  item.FFieldID = FieldID;
  item.X = X;
  item.Y = Y;
  item.W = W;
  item.H = H;
  return item;
}
