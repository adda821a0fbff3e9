#pragma once
// The structures of the search benchmarks: the SD file of molfile_bench (at least 100,000 records
// made by bench/make_molfile_sdf.py; path in ZARN_MOLFILE_SDF, default
// /tmp/zarn-molfile-bench.sdf, made when missing), and the queries of
// drawing/tests/data/match_judge.py.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "formats/sdfread.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"

// Every structure with atoms of an SD file (the first limit ones), connections and rings perceived.
inline std::vector<std::unique_ptr<TSimpleMolecule>> ReadBenchStructures(const std::string& path,
                                                                         size_t limit = SIZE_MAX) {
  std::vector<std::unique_ptr<TSimpleMolecule>> out;
  TextFile f;
  AssignFile(f, path);
  SetTextBuf(f, 65536);
  Reset(f);
  AnsiString name, comment, line;
  while (!Eof(f) && out.size() < limit) {
    auto mol = std::make_unique<TSimpleMolecule>();
    SDFLoad(*mol, f, name, comment, nullptr, true, nullptr, false);
    mol->DefineConn();
    mol->AllAboutCycles();
    if (mol->FAtom->NAtoms() > 0) out.push_back(std::move(mol));
    while (!Eof(f)) {
      Readln(f, line);
      if (line.compare(0, 4, "$$$$") == 0) break;
    }
  }
  CloseFile(f);
  return out;
}

// The path of the benchmark SD file, made first when missing.
inline std::string BenchSdfPath() {
  const char* env = std::getenv("ZARN_MOLFILE_SDF");
  const std::string path = env && *env ? env : "/tmp/zarn-molfile-bench.sdf";
  if (!std::filesystem::exists(path))
    RunBenchPython({std::string(ZARN_BENCH_DIR) + "/make_molfile_sdf.py", path});
  return path;
}

// The path of the SD file of 100,000 distinct structures (path in ZARN_DISTINCT_SDF, default
// /tmp/zarn-distinct-bench.sdf), made first when missing: the benchmarks at scale, whose lookups
// need one record per InChIKey.
inline std::string BenchDistinctSdfPath() {
  const char* env = std::getenv("ZARN_DISTINCT_SDF");
  const std::string path = env && *env ? env : "/tmp/zarn-distinct-bench.sdf";
  if (!std::filesystem::exists(path))
    RunBenchPython({std::string(ZARN_BENCH_DIR) + "/make_molfile_sdf.py", path, "100000", "--distinct"});
  return path;
}

// Writes the match queries (queries.sdf) into a scratch folder; the folder.
inline std::string WriteBenchQueries() {
  const std::string dir = (std::filesystem::temp_directory_path() / "zarn-match-bench").string();
  std::filesystem::create_directories(dir);
  RunBenchPython({std::string(ZARN_BENCH_DIR) + "/../drawing/tests/data/match_judge.py", dir, "0"});
  return dir;
}
