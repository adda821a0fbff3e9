// Find and replace inside values.
#include <gtest/gtest.h>

#include "core/undef.h"
#include "platform/rtl/variant.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

constexpr auto CaseName = [](const auto& testInfo) { return std::string(testInfo.param.name); };

struct TextCase {
  const char* name;
  bool array;
  std::vector<std::string> texts;
  const char* find;
  const char* put;
  bool caseSensitive, wholeWord, replace;
  int32_t replaceType;
  bool found;
  std::vector<std::string> expected;
};

class ReplaceTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReplaceTexts, FindAndReplace) {
  const TextCase& c = GetParam();
  auto value = MakeEntry(ftv::ANSIString, c.array ? 1 : 0);
  for (const std::string& text : c.texts) {
    if (!c.array) {
      value->FS[0] = text;
      continue;
    }
    value->AddEmptyRow();
    value->EditLastRow(text, 1);
  }
  EXPECT_EQ(value->ReplaceData(Variant(c.find), Variant(c.put), c.caseSensitive, c.wholeWord, c.replace,
                               c.replaceType),
            c.found);
  std::vector<std::string> texts;
  if (c.array) {
    for (int32_t k = 0; k < value->FStrings->Count(); ++k) texts.push_back(value->FStrings->Strings(k));
  } else {
    texts.push_back(value->FS[0]);
  }
  EXPECT_EQ(texts, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceTexts,
    ::testing::Values(
        TextCase{"StarWithoutReplaceFindsNothing",
                 true,
                 {"a", "b"},
                 "*",
                 "z",
                 false,
                 false,
                 false,
                 0,
                 false,
                 {"a", "b"}},
        TextCase{
            "StarReplacesEveryText", true, {"a", "b"}, "*", "z", false, false, true, 0, true, {"z", "z"}},
        TextCase{"WholeWordIsNotFoundInsideAWord",
                 false,
                 {"catalog"},
                 "cat",
                 "dog",
                 false,
                 true,
                 true,
                 0,
                 false,
                 {"catalog"}},
        TextCase{"WholeWordFoundAndReplaced",
                 false,
                 {"a cat."},
                 "cat",
                 "dog",
                 false,
                 true,
                 true,
                 0,
                 true,
                 {"a dog."}},
        TextCase{"CaseSensitiveReplacesItsOwnCase",
                 false,
                 {"ab Ab"},
                 "Ab",
                 "X",
                 true,
                 false,
                 true,
                 0,
                 true,
                 {"ab X"}},
        TextCase{
            "WithoutCaseEveryOccurrence", false, {"ab Ab"}, "AB", "X", false, false, true, 0, true, {"X X"}},
        TextCase{"CaseSensitiveNotFound", false, {"ab"}, "AB", "X", true, false, true, 0, false, {"ab"}},
        TextCase{"FindingKeepsTheBlanks", false, {" a "}, "a", "b", false, false, false, 3, true, {" a "}},
        TextCase{"ReplacingTrimsFirst", false, {" a "}, "a", "b", false, false, true, 3, true, {"b"}},
        TextCase{"TypeZeroKeepsTheBlanks", false, {" a "}, "a", "b", false, false, true, 0, true, {" b "}},
        TextCase{"TypeOneReplacesTheRest",
                 false,
                 {"one two three"},
                 "two",
                 "2",
                 false,
                 false,
                 true,
                 1,
                 true,
                 {"one 2"}},
        TextCase{"TypeTwoReplacesTheStart",
                 false,
                 {"one two three"},
                 "two",
                 "2",
                 false,
                 false,
                 true,
                 2,
                 true,
                 {"2 three"}},
        TextCase{"AReplacementHoldingTheFindIsNotReplacedAgain",
                 false,
                 {"a-a"},
                 "a",
                 "aa",
                 false,
                 false,
                 true,
                 0,
                 true,
                 {"aa-aa"}},
        TextCase{"EmptyFindAppendsToASingleText", false, {"a"}, "", "b", false, false, true, 0, true, {"ab"}},
        TextCase{"EmptyFindLeavesAnArray", true, {"a"}, "", "b", false, false, true, 0, false, {"a"}},
        TextCase{"EveryStringOfAnArray",
                 true,
                 {"xa", "b", "ax"},
                 "a",
                 "-",
                 false,
                 false,
                 true,
                 0,
                 true,
                 {"x-", "b", "-x"}}),
    CaseName);

TEST(ReplaceText, TextValuesReplaceEveryOccurrence) {
  auto text = MakeEntry(ftv::Text);
  text->SetText(std::make_unique<AnsiString>("one, two, one"));
  EXPECT_TRUE(text->ReplaceData(Variant("one"), Variant("1"), false, false, true, 1));
  EXPECT_EQ(*text->FText, "1, two, 1");
  EXPECT_FALSE(text->ReplaceData(Variant(""), Variant("!"), false, false, true, 0)) << "appended, not found";
  EXPECT_EQ(*text->FText, "1, two, 1!");
}

TEST(ReplaceNumbers, CellsOfSinglesAndArrays) {
  auto single = MakeEntry(ftv::Real, 0, true);
  single->FR = {2, 3};
  EXPECT_TRUE(single->ReplaceData(Variant(3.0f), Variant(4.0f), false, false, true, 0));
  EXPECT_EQ(single->FR[1], 4);
  EXPECT_FALSE(single->ReplaceData(Variant(3.0), Variant(4.0f), false, false, true, 0))
      << "a double is no Single: it stands for the undefined number";

  auto integers = MakeEntry(ftv::Integer, 2);
  for (int r = 0; r < 3; ++r) {
    integers->AddEmptyRow();
    PutRowCell(*integers->FRows, r + 1, 0, r == 1 ? 7 : 1);
  }
  EXPECT_TRUE(integers->ReplaceData(Variant(int32_t{1}), Variant(int32_t{5}), false, false, false, 0));
  EXPECT_EQ(RowCell<int32_t>(*integers->FRows, 3, 0), 1) << "finding changes nothing";
  EXPECT_TRUE(integers->ReplaceData(Variant(int32_t{1}), Variant(int32_t{5}), false, false, true, 0));
  EXPECT_EQ(RowCell<int32_t>(*integers->FRows, 1, 0), 5);
  EXPECT_EQ(RowCell<int32_t>(*integers->FRows, 2, 0), 7);
  EXPECT_EQ(RowCell<int32_t>(*integers->FRows, 3, 0), 5);
  EXPECT_EQ(RowCell<int32_t>(*integers->FRows, 3, 1), UndefInteger);

  auto flags = MakeEntry(ftv::Boolean, 2);
  flags->AddEmptyRow();
  EXPECT_TRUE(flags->ReplaceData(Variant(false), Variant(true), false, false, true, 0));
  EXPECT_EQ(ToHex(Written(*flags)), ToHex(Hex("01 00 | 01 01")));
  auto flag = MakeEntry(ftv::Boolean);
  EXPECT_FALSE(flag->ReplaceData(Variant(true), Variant(false), false, false, true, 0));
  EXPECT_FALSE(MakeEntry(ftv::Date)->ReplaceData(Variant(1.0), Variant(2.0), false, false, true, 0));
}

TEST_F(ListFolder, ReplaceListItemsByName) {
  Write("colours.lds", "1 Red\r\n2 Green\r\n");
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::List;
  field.ArraySize = 1;
  field.ListName[1] = "colours";
  TSingleEntry single(&field, ftv::List, 0, false, false, directory.get());
  single.FL[0] = 1;
  EXPECT_TRUE(single.ReplaceData(Variant("red"), Variant("Green"), false, false, true, 0));
  EXPECT_EQ(single.FL[0], 2);
  TSingleEntry array(&field, ftv::List, 1, false, false, directory.get());
  array.AddEmptyRow();
  PutRowCell(*array.FRows, 1, 0, 2);
  EXPECT_TRUE(array.ReplaceData(Variant("Green"), Variant("Red"), false, false, true, 0));
  EXPECT_EQ(RowCell<int32_t>(*array.FRows, 1, 0), 1);
  EXPECT_FALSE(array.ReplaceData(Variant("Green"), Variant("Red"), false, false, true, 0));
}

}  // namespace
