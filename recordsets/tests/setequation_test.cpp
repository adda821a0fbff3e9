// Set equations: the operators, brackets and left-to-right evaluation, identifiers that differ in case,
// storing the result, and the errors with their texts.
#include "recordsets/setequation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/permlist.h"

namespace {

// Evaluates equations over a few small identifier lists and compares the resulting lines, the
// error texts and the number of stored sets. The fixture fills a permanent list manager, backed by
// a file in a scratch folder, which its tests share as FManager. EvaluateSetEquation returns the
// common field name and fills the result, while ParseSetEquation also stores it under the name its
// callback supplies. The last test looks at the operand sets alone.
std::vector<std::string> Items(const TStrings& list) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
  return items;
}

void Add(TPermanentListManager& m, const std::string& set, const std::string& field,
         const std::vector<std::string>& ids) {
  TStringList lines;
  for (const auto& id : ids) lines.Add(id);
  m.AddSet(set, field, lines);
}

class SetEquation : public ::testing::Test {
 protected:
  // S1 and S2 meet only in A2, written in different case. Other shares A1 with S1 but belongs to
  // another field, and None has no lines.
  SetEquation() : FManager(FDir.Name("db.plm")) {
    Add(FManager, "S1", "CatNo", {"A1", "A2", "A3"});
    Add(FManager, "S2", "CatNo", {"a2", "A4"});
    Add(FManager, "One", "CatNo", {"A3"});
    Add(FManager, "Other", "RegNo", {"A1"});
    Add(FManager, "None", "CatNo", {});
  }
  std::vector<std::string> Evaluate(const std::string& equation) {
    TStringList result;
    EXPECT_EQ(EvaluateSetEquation(equation, FManager, result), "CatNo") << equation;
    return Items(result);
  }
  std::string Error(const std::string& equation) {
    TStringList result;
    try {
      EvaluateSetEquation(equation, FManager, result);
    } catch (const Exception& e) {
      return e.Message();
    }
    // Returned as a text so that an equation that fails to raise shows up in the comparison with
    // the expected message.
    return "no error";
  }

  // Declared before FManager, whose construction needs the folder's path; it is also destroyed
  // after it.
  ScratchFolder FDir;
  TPermanentListManager FManager;
};

using V = std::vector<std::string>;

TEST_F(SetEquation, OperatorsBracketsAndLeftToRightOrder) {
  struct Case {
    const char* Equation;
    V Result;
  };
  // S1-S2+S2 runs from the left: {A1, A3} plus {A2, A4} gives all four, whereas the bracketed
  // S1-(S2+S2) leaves {A1, A3}. In the last case {A1, A3, A4} xor {A3} gives {A1, A4}.
  const Case cases[] = {
      {"s1 and s2", {"A2"}},
      {"S1 xor S2", {"A1", "A3", "A4"}},
      {"S1+S2", {"A1", "A2", "A3", "A4"}},
      {"S1-S2", {"A1", "A3"}},
      {"(S1-S2)+S2", {"A1", "A2", "A3", "A4"}},
      {"S1-S2+S2", {"A1", "A2", "A3", "A4"}},
      {"S1-(S2+S2)", {"A1", "A3"}},
      {"S1-((S2))", {"A1", "A3"}},
      {"S2", {"A2", "A4"}},  // a single name copies the set; a2 and A2 are one identifier
      {"S1 AND One", {"A3"}},
      {"S2 xor S1 xor One", {"A1", "A4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Evaluate(c.Equation), c.Result) << c.Equation;
}

TEST_F(SetEquation, ErrorsAndTheirTexts) {
  struct Case {
    const char* Equation;
    const char* Message;
  };
  // An unknown name is reported in upper case, but an equation that cannot be parsed is quoted as
  // typed. An empty result counts as an error too.
  const Case cases[] = {
      {"(S1-S2", "Unbalanced brackets"},
      {"S1 + nowhere",
       "Unknown command or set name: NOWHERE. Commands available are; AND, XOR. Legal set names are listed "
       "in "
       "above listbox"},
      {"S1 S2", "Cannot parse equation: S1 S2"},
      {"S1 + #0", "Cannot parse equation: S1 + #0"},
      {"S1 +", "Cannot parse equation: S1 +"},
      {"S1 + Other", "Field names are different in sets"},
      {"S1 and None", "Final set is empty. It is no good to save it"},
  };
  for (const Case& c : cases) EXPECT_EQ(Error(c.Equation), c.Message) << c.Equation;
}

TEST_F(SetEquation, TheResultIsStoredUnderTheTypedNameUnlessCancelled) {
  ParseSetEquation("S1 xor S2", FManager, [](AnsiString& name) {
    name = "Hits";
    return true;
  });
  // The constructor stored five sets, so the new one is the sixth, at index 5.
  ASSERT_EQ(FManager.NumberOfLists(), 6);
  EXPECT_EQ(FManager.GetFieldName(5), "CatNo");
  TStringList stored;
  FManager.FillData(FManager.NameExists("hits"), stored);
  EXPECT_EQ(Items(stored), (V{"A1", "A3", "A4"}));
  ParseSetEquation("S1", FManager, [](AnsiString&) { return false; });
  // A second manager on the same file sees six sets: the result reached the disk, and the
  // cancelled one did not.
  EXPECT_EQ(TPermanentListManager(FDir.Name("db.plm")).NumberOfLists(), 6);
  // The empty result raises before a name is asked for, so no callback is needed.
  EXPECT_THROW(ParseSetEquation("S1 and None", FManager, nullptr), EMathError);
  EXPECT_EQ(FManager.NumberOfLists(), 6);
}

TEST(SetManager, OperandsAreDistinctUpperCasedAndOrdered) {
  TStringList ids;
  for (const char* id : {"b2", "", "A1", "B2", "a1", "C"}) ids.Add(id);
  const TSetManager set("x", ids);
  EXPECT_EQ(Items(set.Data()), (V{"A1", "B2", "C"}));
  EXPECT_EQ(set.FindFast("B2"), 1);
  // The lookup compares case exactly, so callers must pass identifiers in upper case, as the set
  // holds them.
  EXPECT_EQ(set.FindFast("b2"), -1);
  // An unknown operation gives an empty set rather than an exception.
  EXPECT_EQ(set.Combine(set, 9)->Data().Count(), 0);
  EXPECT_EQ(set.Combine(set, soAnd)->Name(), "temp");
}

}  // namespace
