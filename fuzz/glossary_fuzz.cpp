// The glossary's data files and index: the input holds the lengths of the name offsets, the name
// bytes and the structure records (three little-endian 16-bit counts), those files, and then the
// name entries of an index whose set entries are those of the files.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "fuzz/fuzztarget.h"
#include "glossary/glossmolecule.h"
#include "glossary/glossnames.h"
#include "platform/rtl/files.h"

namespace {

void WriteFile(const std::string& Name, const char* Bytes, size_t Size) {
  std::ofstream(Name, std::ios::binary | std::ios::trunc).write(Bytes, static_cast<std::streamsize>(Size));
}

void ReadAll(const std::string& Folder) {
  TStringList files, names;
  LoadGlossaryNames(Folder, files, names);
  TGlossaryMolecule m;
  for (int32_t k = 0; k < names.Count(); ++k)
    ReadGlossaryStructure(files, static_cast<int32_t>(ObjToInt(names.Objects(k))), m);
}

}  // namespace

ZARN_FUZZ_TARGET(glossary) {
  InitFuzzing();
  if (size < 6) return 0;
  const std::string folder = ExtractFilePath(FuzzScratchFile(data, 0, ""));
  const auto* bytes = reinterpret_cast<const char*>(data);
  size_t lengths[3], at = 6;
  for (int k = 0; k < 3; ++k) lengths[k] = data[2 * k] | data[2 * k + 1] << 8;
  std::string pieces;
  for (int k = 1; k <= 255; ++k)
    pieces += std::string(1, static_cast<char>(k >= 32 && k < 127 ? k : '#')) + "\n";
  WriteFile(folder + "comp.dat", pieces.data(), pieces.size());
  const char* names[3] = {"glos1.an", "glos1.nam", "glos1.str"};
  for (int k = 0; k < 3; ++k) {
    const size_t n = std::min(lengths[k], size - at);
    WriteFile(folder + names[k], bytes + at, n);
    at += n;
  }
  // The rest as an index of its own, then as the name entries after the real set entries.
  WriteFile(folder + "gloss.inx", bytes + at, size - at);
  ReadAll(folder);
  std::remove((folder + "gloss.inx").c_str());
  ReadAll(folder);
  std::ifstream in(folder + "gloss.inx", std::ios::binary);
  std::string index((std::istreambuf_iterator<char>(in)), {});
  in.close();
  if (index.size() >= 4) {
    // Past the set entries: the count, and per set a 16-bit length, the stem and the size.
    size_t sets = static_cast<uint8_t>(index[0]), end = 4;
    for (size_t s = 0; s < sets && end + 2 <= index.size(); ++s)
      end += 2 + (static_cast<uint8_t>(index[end]) | static_cast<uint8_t>(index[end + 1]) << 8) + 4;
    index = index.substr(0, std::min(end, index.size())) + std::string(bytes + at, size - at);
    WriteFile(folder + "gloss.inx", index.data(), index.size());
    ReadAll(folder);
  }
  return 0;
}
