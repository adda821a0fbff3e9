#pragma once
// A record set of SMILES structures behind the structure source of the common-fragment search, and
// a scope that points the program's temp folder elsewhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/model/commonfragments.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"

class TSmilesRecordSet {
 public:
  explicit TSmilesRecordSet(const std::vector<std::string>& Smiles) {
    for (const std::string& s : Smiles) {
      auto m = std::make_unique<TSimpleMolecule>();
      EXPECT_TRUE(s.empty() || SmilesToMolecule(s, *m, false)) << s;
      FRecords.push_back(std::move(m));
    }
  }
  // Delivers the records in order (-1) or by number (from 1); a null molecule rewinds.
  TGetStructureProc Source() {
    return [this](TSimpleMolecule* m, int32_t rec) {
      if (m == nullptr) {
        FNext = 0;
        return true;
      }
      const size_t index = rec > 0 ? static_cast<size_t>(rec - 1) : FNext;
      if (index >= FRecords.size()) return false;
      FNext = index + 1;
      m->MoleculeCopy(FRecords[index].get());
      return true;
    };
  }
  int32_t Count() const { return static_cast<int32_t>(FRecords.size()); }

 private:
  std::vector<std::unique_ptr<TSimpleMolecule>> FRecords;
  size_t FNext = 0;
};

// The temp folder of the program points elsewhere while in scope.
class TTempFolderScope {
 public:
  explicit TTempFolderScope(const std::string& Folder) {
    const char* old = std::getenv("TMPDIR");
    if (old) FOld = old;
    FHad = old != nullptr;
    setenv("TMPDIR", Folder.c_str(), 1);
  }
  ~TTempFolderScope() {
    if (FHad)
      setenv("TMPDIR", FOld.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

 private:
  std::string FOld;
  bool FHad = false;
};
