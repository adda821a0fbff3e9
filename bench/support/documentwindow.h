#pragma once
// A document window of the benchmarks, in an MDI frame of its own, with the database at Base
// opened and its records loaded; its document object is the program's when the benchmark's main
// registers the factory.

#include <memory>
#include <string>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "printing/dbprintforms.h"

struct TBenchWindow {
  TForm* Frame = nullptr;
  TMDIChild* Child = nullptr;
  ~TBenchWindow() { delete Frame; }
};

// Nil when the database does not open.
inline std::unique_ptr<TBenchWindow> OpenBenchWindow(const std::string& Base) {
  RegisterPrintForms();
  auto w = std::make_unique<TBenchWindow>();
  w->Frame = CreateForm<TForm>(Application);
  w->Frame->SetFormStyle(fsMDIForm);
  w->Frame->SetBounds(0, 0, 1200, 900);
  w->Frame->Show();
  auto db = OpenOrCreateDatabase(nullptr, nullptr, Base + ".zov", "", false, false, nullptr);
  if (!db) return nullptr;
  TDBManager* engine = db.get();
  w->Child = new TMDIChild(std::move(db), 1150, 800, false);
  // The records come in the background when the database opens from its address cache.
  do Application->ProcessMessages();
  while (engine->FLoaderRunning);
  return w;
}
