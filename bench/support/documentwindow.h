#pragma once
// The benchmark databases of the document object's benchmarks and the document window that opens
// one: ours at Base + ".zov" and SQLite's at Base + ".sqlite", holding the same rows of the
// distinct structures (support/scaledatabases.h, SQLite without any index), built once when missing
// and kept for later runs; the window opens in an MDI frame with the program's document object.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/scaledatabases.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "printing/dbprintforms.h"

namespace document_window {

// Base in the folder named by the environment variable Folder (default the temp folder).
inline std::string BasePath(const char* Folder, const std::string& Name) {
  const char* dir = std::getenv(Folder);
  const std::filesystem::path folder = dir && *dir ? dir : std::filesystem::temp_directory_path();
  return (folder / Name).string();
}

// Both databases, built when missing; false (with the reason on stderr) when they cannot be.
inline bool EnsureDatabases(const std::string& Base, size_t Records) {
  const std::string lite = Base + ".sqlite";
  if (std::filesystem::exists(Base + ".zov") && std::filesystem::exists(lite)) return true;
  std::filesystem::remove(lite);
  scale::TScaleData data;
  scale::LoadScaleData(data, Records);
  if (!data.Error.empty()) {
    std::fprintf(stderr, "%s\n", data.Error.c_str());
    return false;
  }
  if (!std::filesystem::exists(Base + ".zov")) {
    const double seconds = scale::AppendOurs(data, Base);
    std::printf("built %s: %zu records in %.1f s\n", Base.c_str(), data.Records, seconds);
  }
  scale::AppendSqlite(data, lite, false, scale::Batch, data.Records, nullptr, false);
  return true;
}

struct TWindow {
  TForm* Frame = nullptr;
  TMDIChild* Child = nullptr;
  ~TWindow() { delete Frame; }
};

// The window of the database File, its records loaded; nil when it does not open.
inline std::unique_ptr<TWindow> OpenWindow(const std::string& File) {
  RegisterPrintForms();
  auto w = std::make_unique<TWindow>();
  w->Frame = CreateForm<TForm>(Application);
  w->Frame->SetFormStyle(fsMDIForm);
  w->Frame->SetBounds(0, 0, 1200, 900);
  w->Frame->Show();
  auto db = OpenOrCreateDatabase(nullptr, nullptr, File, "", false, false, nullptr);
  if (!db) return nullptr;
  TDBManager* engine = db.get();
  w->Child = new TMDIChild(std::move(db), 1150, 800, false);
  // The records come in the background when the database opens from its address cache.
  do Application->ProcessMessages();
  while (engine->FLoaderRunning);
  return w;
}

}  // namespace document_window
