/*
 * Checks the packed table of ring and chain drawings that the layout code starts from, by decoding
 * each entry and testing it as a graph. JoinedTemplates walks the group records in table order and
 * glues the pieces of a template into one string; Number then reads its fixed-width decimal
 * fields. Both tests rest on these two helpers, so a wrong group record shows in the totals as
 * well as in the decoding.
 */
#include "drawing/layouttemplatesdata.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> JoinedTemplates() {
  std::vector<std::string> out;
  // Runs on across groups, so the groups must stand in the order of their strings. A group of 5
  // strings in pieces of 2 would take 6 and shift all later templates.
  int next = 0;
  for (const TLayoutTemplateGroup& g : LayoutTemplateGroups) {
    for (int i = 0; i < g.Strings; i += g.PiecesPerTemplate) {
      std::string t;
      for (int p = 0; p < g.PiecesPerTemplate; ++p) t += LayoutTemplateStrings[next++];
      out.push_back(t);
    }
  }
  return out;
}

int Number(const std::string& s, size_t at, size_t digits) {
  int v = 0;
  for (size_t i = at; i < at + digits; ++i) {
    // A short string or a non-digit gives -1, which no valid field can yield, so callers see bad
    // data as a failed range check.
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

}  // namespace

TEST(LayoutTemplateData, GroupsCoverAllStringsAndGiveTheTemplateCount) {
  int strings = 0;
  for (const TLayoutTemplateGroup& g : LayoutTemplateGroups) {
    EXPECT_EQ(g.Strings % g.PiecesPerTemplate, 0);
    strings += g.Strings;
  }
  EXPECT_EQ(strings, 224);
  EXPECT_EQ(JoinedTemplates().size(), 195u);
  EXPECT_STREQ(LayoutTemplateStrings[0],
               "05A53816506A53810000A00008692A99998857A6567442806020101030401050203050504");
}

TEST(LayoutTemplateData, EveryTemplateIsAConnectedDrawingInTheCoordinateFormat) {
  std::map<int, int> sizes;
  for (const std::string& t : JoinedTemplates()) {
    SCOPED_TRACE(t);
    const int n = Number(t, 0, 2);
    ASSERT_GE(n, 1);
    size_t at = 2;
    // An atom takes nine characters, a letter and two four-digit numbers. The first template has 5
    // atoms, so its bond count 06 stands at 2 + 5 * 9 = 47.
    for (int i = 0; i < n; ++i, at += 9) {
      ASSERT_LT(at, t.size());
      EXPECT_TRUE(t[at] == 'A' || t[at] == 'E');
      EXPECT_GE(Number(t, at + 1, 4), 0);
      EXPECT_GE(Number(t, at + 5, 4), 0);
    }
    const int bonds = Number(t, at, 2);
    ASSERT_GE(bonds, n - 1);
    at += 2;
    ASSERT_EQ(t.size(), at + 4 * static_cast<size_t>(bonds));
    std::set<std::pair<int, int>> seen;
    std::vector<int> group(n + 1);
    for (int i = 1; i <= n; ++i) group[i] = i;
    auto root = [&](int a) {
      while (group[a] != a) a = group[a];
      return a;
    };
    for (int b = 0; b < bonds; ++b, at += 4) {
      const int a1 = Number(t, at, 2);
      const int a2 = Number(t, at + 2, 2);
      ASSERT_TRUE(a1 >= 1 && a1 <= n && a2 >= 1 && a2 <= n && a1 != a2);
      EXPECT_TRUE(seen.insert({std::min(a1, a2), std::max(a1, a2)}).second);
      // Merges the two atoms' sets; the drawing is connected when all atoms end at one root.
      group[root(a1)] = root(a2);
    }
    for (int i = 2; i <= n; ++i) EXPECT_EQ(root(i), root(1));
    ++sizes[n];
  }
  const std::map<int, int> expected = {{5, 3},   {6, 4},   {7, 6},   {8, 13}, {9, 16},  {10, 18}, {11, 21},
                                       {12, 14}, {13, 14}, {14, 18}, {15, 9}, {16, 14}, {17, 3},  {18, 9},
                                       {19, 2},  {20, 9},  {21, 3},  {22, 5}, {23, 1},  {24, 5},  {25, 1},
                                       {26, 1},  {28, 2},  {30, 1},  {36, 1}, {42, 1},  {60, 1}};
  EXPECT_EQ(sizes, expected);
}
