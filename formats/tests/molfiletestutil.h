#pragma once
// Helpers of the molfile tests: scratch files, reading whole SD files record by record, saving a
// molecule as an SD record and reading a record with both molfile readers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "formats/molfiletext.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"

class MolfileScratch {
 public:
  MolfileScratch() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "zarn-molfile-XXXXXX").string();
    FPath = mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(FPath.empty());
  }
  ~MolfileScratch() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  MolfileScratch(const MolfileScratch&) = delete;
  MolfileScratch& operator=(const MolfileScratch&) = delete;

  AnsiString Name(const std::string& name) const { return FPath + "/" + name; }
  AnsiString Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Name(name), std::ios::binary) << bytes;
    return Name(name);
  }
  static std::string Read(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string FPath;
};

// Skips a record's data items: reads up to and including the line "$$$$".
inline void SkipToRecordEnd(TextFile& f) {
  AnsiString line;
  while (!Eof(f)) {
    Readln(f, line);
    if (line.rfind("$$$$", 0) == 0) return;
  }
}

// Every record of an SD file, read with SDFLoad; ok receives each result.
inline std::vector<std::unique_ptr<TSimpleMolecule>> ReadSdFile(const AnsiString& path,
                                                                std::vector<bool>* ok = nullptr) {
  std::vector<std::unique_ptr<TSimpleMolecule>> result;
  TextFile f;
  AssignFile(f, path);
  Reset(f);
  while (!Eof(f)) {
    auto mol = std::make_unique<TSimpleMolecule>();
    AnsiString name, comment;
    const bool read = SDFLoad(*mol, f, name, comment, nullptr, false, nullptr, false);
    if (ok) ok->push_back(read);
    mol->SetMoleculeName(name);
    result.push_back(std::move(mol));
    SkipToRecordEnd(f);
  }
  CloseFile(f);
  return result;
}

// The bytes of Mol saved as one SD record (through a scratch file, as the program saves).
inline std::string SaveSdRecord(const MolfileScratch& scratch, TSimpleMolecule& Mol) {
  TextFile f;
  AssignFile(f, scratch.Name("w.sdf"));
  Rewrite(f);
  EXPECT_TRUE(SDFSave(Mol, f, "", "", nullptr, 0, true));
  Writeln(f, "M  END");
  Writeln(f, "$$$$");
  CloseFile(f);
  return MolfileScratch::Read(scratch.Name("w.sdf"));
}

// The record as the file reader and as the text reader give it, in that order.
inline std::vector<std::unique_ptr<TSimpleMolecule>> ReadWithBothReaders(const MolfileScratch& scratch,
                                                                         const std::string& record) {
  auto read = ReadSdFile(scratch.Write("r.sdf", record));
  EXPECT_EQ(read.size(), 1u);
  auto text = std::make_unique<TSimpleMolecule>();
  EXPECT_TRUE(MolfileToStructure(text.get(), record, nullptr));
  read.push_back(std::move(text));
  return read;
}
