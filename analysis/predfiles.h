#pragma once
// The known prediction code files with their descriptions: those found when the program starts
// and those the user opened since.

#include <cstdint>
#include <vector>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

class TExistingPredData : public TObject {
 public:
  TExistingPredData();
  ~TExistingPredData() override;

  // The index of the file in the list (blanks around the name ignored; another spelling of a
  // listed path is that path), added with its description when absent; -1 when it is absent and
  // cannot be read.
  int32_t AddFile(const AnsiString& FileName);

  // Full names with extension, and the description of each at the same index.
  TStringList FFileList;
  TStringList FDescriptionList;
};

// The program folder and the per-user data folder, where the program writes its files when its
// own folder is read-only.
std::vector<AnsiString> PredictionFolders();
// Lists the ".cdg" files of the folders (each once) as the new list; a file that cannot be read is
// listed with an empty description. The program scans PredictionFolders() as it starts.
void ScanPredictionFiles(const std::vector<AnsiString>& Folders = PredictionFolders());
// The list; scanned when it is first needed before the start-up scan.
TExistingPredData& ExistingPredData();
// Whether a scan has made the list.
bool PredictionFilesScanned();
// The folder where a new code file is saved first: the program folder when it is writable, else the
// per-user data folder.
AnsiString NewPredictionFileFolder();
