// The element counts that the formula search tests, judged from outside: for each structure of the
// match corpus, a query of one line a RDKit element count (min = max = the count, no other element
// allowed) must find the stored record, so every count, hydrogens included, equals RDKit's.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/int32list.h"
#include "drawing/tests/matchcorpus.h"
#include "molecule/elements.h"
#include "molecule/formula.h"
#include "platform/rtl/process.h"
#include "platform/rtl/stringlist.h"
#include "search/numbersearch.h"
#include "search/tests/searchrecords.h"

namespace {

std::string OurCounts(const TFormula& F) {
  std::vector<std::pair<std::string, int>> items;
  for (int k = 0; k < F.ND; ++k)
    items.emplace_back(TAtomTableLookups::SymbolOfAtom(F.EList[k]), F.ENumber[k]);
  std::sort(items.begin(), items.end());
  std::string text;
  for (const auto& [symbol, n] : items) text += (text.empty() ? "" : " ") + symbol + " " + std::to_string(n);
  return text;
}

TEST(FormulaSearchCounts, EqualRDKitsCountsOnRealStructures) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  LoadMatchCorpus(dir, corpus);
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {ZARN_TEST_DATA_DIR "/formula_counts.py", dir.Name("structures.sdf")};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  ASSERT_EQ(r.ExitCode, 0) << r.Error;

  auto list = SearchFieldList();
  std::istringstream lines(r.Output);
  std::string line;
  size_t compared = 0;
  for (const auto& structure : corpus.Structures) {
    ASSERT_TRUE(std::getline(lines, line));
    if (line == "-") continue;
    auto record = StoredRecord(*list, structure.get());
    TStringList elements;
    TInt32List counts;
    std::istringstream items(line);
    std::string symbol;
    int n;
    while (items >> symbol >> n) {
      elements.Add(symbol);
      counts.Add(n);
    }
    TBruttoFormulaSearch search(list->GetItem(1));
    search.SetQuery(elements, counts, counts, false);
    float rFactor = 0;
    EXPECT_TRUE(search.ExecuteSearch(*record, 1, rFactor))
        << structure->MoleculeName() << ": RDKit " << line << ", here "
        << OurCounts(*record->GetEntryContent(1)->FFormula);
    ++compared;
  }
  EXPECT_FALSE(std::getline(lines, line)) << "more records judged than read";
  EXPECT_GT(compared, 2500u);
}

}  // namespace
