/*
 * Keeps one list of code files and their descriptions for the whole process, held by a
 * function-local static pointer. A scan builds a fresh object and swaps it in at the end, so a
 * reference obtained earlier from ExistingPredData is dead after a rescan, and entries added by
 * AddFile are not carried over. Names and descriptions live in two lists matched by index, so an
 * entry must be added to both together.
 */
#include "analysis/predfiles.h"

#include <memory>

#include "core/textutils.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"

namespace {

std::unique_ptr<TExistingPredData>& List() {
  static std::unique_ptr<TExistingPredData> list;
  return list;
}

// The description at the head of a code file: a length byte and that many bytes; false when the
// file cannot be opened.
bool ReadDescription(const AnsiString& FileName, AnsiString& Description) {
  Description.clear();
  File f;
  try {
    AssignFile(f, FileName);
    Reset(f, 1);
  } catch (const std::exception&) {
    return false;
  }
  try {
    uint8_t length = 0;
    if (FileSize(f) > 0) {
      BlockRead(f, &length, 1);
      Description.resize(length);
      int32_t got = 0;
      if (length > 0) BlockRead(f, Description.data(), length, got);
      // A file that ends early yields what it has: a length byte of 5 followed by 3 bytes gives a
      // description of 3 bytes.
      Description.resize(static_cast<size_t>(got));
    }
  } catch (const std::exception&) {
    Description.clear();
  }
  CloseFile(f);
  return true;
}

}  // namespace

TExistingPredData::TExistingPredData() = default;
TExistingPredData::~TExistingPredData() = default;

int32_t TExistingPredData::AddFile(const AnsiString& FileName) {
  AnsiString name = FileName;
  TrimBlanks(name);
  // The search comes before the file is opened, so a listed file keeps its index even when it can
  // no longer be read.
  for (int32_t i = 0; i < FFileList.Count(); ++i)
    if (FFileList[i] == name || SameFileName(FFileList[i], name)) return i;
  AnsiString description;
  if (name.empty() || DirectoryExists(name) || !ReadDescription(name, description)) return -1;
  FFileList.Add(name);
  FDescriptionList.Add(description);
  return FFileList.Count() - 1;
}

std::vector<AnsiString> PredictionFolders() {
  return {ProgramFolder(), UserDataFolder()};
}

void ScanPredictionFiles(const std::vector<AnsiString>& Folders) {
  auto list = std::make_unique<TExistingPredData>();
  std::vector<AnsiString> scanned;
  for (AnsiString folder : Folders) {
    if (folder.empty()) continue;
    // With the delimiter added first, the same folder given with and without it compares equal
    // below and is scanned once.
    folder = IncludeTrailingPathDelimiter(folder);
    bool seen = false;
    for (const AnsiString& f : scanned) seen = seen || SameFileName(f, folder);
    if (seen) continue;
    scanned.push_back(folder);
    TSearchRec rec;
    for (int found = FindFirst(folder + "*.cdg", faAnyFile & ~faDirectory, rec); found == 0;
         found = FindNext(rec)) {
      if ((rec.Attr & faDirectory) != 0) continue;
      AnsiString description;
      ReadDescription(folder + rec.Name, description);
      list->FFileList.Add(folder + rec.Name);
      list->FDescriptionList.Add(description);
    }
    FindClose(rec);
  }
  List() = std::move(list);
}

TExistingPredData& ExistingPredData() {
  if (!List()) ScanPredictionFiles();
  return *List();
}

bool PredictionFilesScanned() {
  return List() != nullptr;
}

AnsiString NewPredictionFileFolder() {
  return ExtractFilePath(WritableProgramFileName("new.cdg"));
}
