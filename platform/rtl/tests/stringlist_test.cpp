/*
 * Checks the string list mostly by filling it, changing it and comparing the whole contents
 * through Items. Tables of cases cover duplicates, line splitting and quoting; the other tests
 * follow sorted order, name and value pairs, the object slot that travels with each string, and
 * change events. Order, duplicates and lookups depend on the case setting, so some tests switch it
 * midway.
 */
#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/tests/testfiles.h"

namespace {

// Copies the strings only, so that whole lists can be compared at once; attached objects need
// checks of their own.
std::vector<AnsiString> Items(const TStringList& list) {
  std::vector<AnsiString> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// Counts its living instances in a counter it only refers to, so the counter must outlive them.
struct Tracked : TObject {
  explicit Tracked(int& live) : FLive(live) { ++FLive; }
  ~Tracked() override { --FLive; }
  int& FLive;
};

}  // namespace

TEST(TStringList, SortedListsHonourDuplicatesAndCase) {
  struct Case {
    TDuplicates duplicates;
    bool caseSensitive;
    std::vector<AnsiString> expected;
  };
  // The adds below are cherry, Banana, apple, banana, cherry. With case ignored and duplicates
  // dropped, the first spelling, Banana, stays. The case-sensitive order puts banana before
  // Banana, so it is not plain byte order, where capitals come first.
  const Case cases[] = {
      {dupIgnore, false, {"apple", "Banana", "cherry"}},
      {dupAccept, false, {"apple", "banana", "Banana", "cherry", "cherry"}},  // equals go first
      {dupIgnore, true, {"apple", "banana", "Banana", "cherry"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetDuplicates(c.duplicates);
    list.SetCaseSensitive(c.caseSensitive);
    list.SetSorted(true);
    for (const char* s : {"cherry", "Banana", "apple", "banana", "cherry"}) list.Add(s);
    EXPECT_EQ(Items(list), c.expected);
    int32_t index = -1;
    // CHERRY has to be found when case is ignored; a case-sensitive list passes with either
    // result.
    EXPECT_TRUE(list.Find("CHERRY", index) || c.caseSensitive);
    EXPECT_EQ(list.IndexOf("zebra"), -1);
  }
  TStringList strict;
  strict.SetSorted(true);
  strict.SetDuplicates(dupError);
  strict.Add("x");
  try {
    // Comparison ignores case unless told otherwise, so X repeats x.
    strict.Add("X");
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "String list does not allow duplicates");
  }
  // The text is no duplicate here: both calls fail because a sorted list chooses positions itself.
  EXPECT_THROW(strict.Insert(0, "a"), EStringListError);
  EXPECT_THROW(strict.SetStrings(0, "a"), EStringListError);
}

TEST(TStringList, FindGivesTheInsertionPointAndAddReturnsIt) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  for (const char* s : {"b", "d", "d", "f"}) list.Add(s);
  int32_t index = -1;
  // c is absent and would go between b and d, at index 1.
  EXPECT_FALSE(list.Find("c", index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(list.Find("d", index));
  EXPECT_EQ(index, 1);          // the first of equal items
  EXPECT_EQ(list.Add("d"), 1);  // an accepted duplicate goes before its equals
  // With the d just added there are five items, so the place for z is 5, one past the last.
  EXPECT_FALSE(list.Find("z", index));
  EXPECT_EQ(index, 5);
}

TEST(TStringList, ChangingCaseSensitivityResortsASortedList) {
  TStringList list;
  list.SetCaseSensitive(true);
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  for (const char* s : {"b", "A", "a", "B"}) list.Add(s);
  // The items were ordered with case counted. Turning that off changes the order, and a binary
  // search over the old one could miss items that are there.
  list.SetCaseSensitive(false);
  for (const char* s : {"a", "A", "b", "B"}) EXPECT_GE(list.IndexOf(s), 0) << s;
}

TEST(TStringList, TextSplitsAtEveryLineEndAndJoinsWithCrLf) {
  struct Case {
    AnsiString text;
    std::vector<AnsiString> lines;
  };
  // A lone LF, a lone CR and a CRLF each end one line, and two ends in a row give an empty item. A
  // final line end adds no item. The last case passes an explicit length, so its zero byte stays
  // inside the line.
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d"}},
      {AnsiString("x\0y\r\n", 5), {AnsiString("x\0y", 3)}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Items(list), c.lines) << c.text;
  }
  TStringList list;
  list.SetText("a\nb");
  // The last item gets a line end too, although the source had none.
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
}

TEST(TStringList, CommaAndDelimitedText) {
  struct Case {
    std::vector<AnsiString> items;
    AnsiString commaText;
  };
  // A blank, a comma or a quote in an item calls for quotes, and an inner quote is doubled. A
  // single empty item is written as a pair of quotes, which tells it from a list without items.
  const Case cases[] = {
      {{"a", "b c", "d\"e", ""}, "a,\"b c\",\"d\"\"e\","},
      {{""}, "\"\""},
      {{"x,y", "z"}, "\"x,y\",z"},
  };
  for (const Case& c : cases) {
    TStringList list;
    for (const AnsiString& s : c.items) list.Add(s);
    EXPECT_EQ(list.CommaText(), c.commaText);
    TStringList back;
    back.SetCommaText(c.commaText);
    EXPECT_EQ(Items(back), c.items);
  }
  TStringList list;
  // Outside quotes, blanks separate items as commas do. A blank between two commas gives an empty
  // item, and the comma at the end adds a last empty one.
  list.SetCommaText("  one  two,three, ,\"four, five\" ,");
  EXPECT_EQ(Items(list), (std::vector<AnsiString>{"one", "two", "three", "", "four, five", ""}));
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  // An unclosed quote takes the rest of the text as its item; written out again, that item needs
  // no quotes.
  list.SetDelimitedText("a;'b;c';'unclosed");
  EXPECT_EQ(Items(list), (std::vector<AnsiString>{"a", "b;c", "unclosed"}));
  EXPECT_EQ(list.DelimitedText(), "a;'b;c';unclosed");
}

TEST(TStringList, NamesAndValues) {
  TStringList list;
  // The line plain has no separator, so it has neither name nor value, while empty= has a name.
  // ValueFromIndex gives the same empty text for both.
  list.SetText("Size=10\r\nname=Benzene\r\nplain\r\nempty=\r\n");
  EXPECT_EQ(list.Names(0), "Size");
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.Values("NAME"), "Benzene");  // names compare without regard to case
  EXPECT_EQ(list.Values("missing"), "");
  EXPECT_EQ(list.ValueFromIndex(2), "");
  EXPECT_EQ(list.ValueFromIndex(3), "");
  EXPECT_EQ(list.IndexOfName("empty"), 3);
  // Replaces the whole line, so the name takes the new spelling: Size=10 becomes size=12.
  list.SetValues("size", "12");
  // No such name exists yet, so the pair goes to the end.
  list.SetValues("new", "1");
  list.SetValues("name", "");  // deletes the pair
  EXPECT_EQ(list.Text(), "size=12\r\nplain\r\nempty=\r\nnew=1\r\n");
  EXPECT_EQ(list.IndexOf("PLAIN"), 1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("PLAIN"), -1);
  EXPECT_EQ(list.IndexOfName("NEW"), -1);
  list.SetNameValueSeparator(':');
  // With ':' as the separator, the = is ordinary text and belongs to the value.
  list.SetText("a:b=c");
  EXPECT_EQ(list.Values("a"), "b=c");
  list.SetValueFromIndex(0, "z");
  EXPECT_EQ(list[0], "a:z");
}

TEST(TStringList, ObjectSlotsHoldIntegersOrOwnedObjects) {
  int live = 0;
  {
    TStringList list(true);
    list.AddObject("int", IntToObj(-7));
    // The largest integer must come back whole, so a slot cannot give up one of its bits to mark
    // integers.
    list.AddObject("big", IntToObj(INTPTR_MAX));
    list.AddObject("obj", new Tracked(live));
    list.AddObject("nil", nullptr);
    EXPECT_EQ(ObjToInt(list.Objects(0)), -7);
    EXPECT_EQ(ObjToInt(list.Objects(1)), INTPTR_MAX);
    EXPECT_TRUE(list.Objects(2).IsObject());
    EXPECT_NE(list.Objects(2).As<Tracked>(), nullptr);
    EXPECT_EQ(list.Objects(0).Object(), nullptr);
    EXPECT_TRUE(list.Objects(3).IsNil());
    EXPECT_EQ(list.IndexOfObject(IntToObj(INTPTR_MAX)), 1);
    list.AddObject("obj2", new Tracked(live));
    // Removes obj2 and frees it, so live falls from 2 to 1. The other Tracked goes with the list
    // at the end of the block.
    list.Delete(4);
    EXPECT_EQ(live, 1);
    list.Delete(0);  // an integer is never freed
  }
  EXPECT_EQ(live, 0);
  Tracked kept(live);
  {
    // A list does not own its objects by default; kept is a local variable and must not be freed
    // by it.
    TStringList notOwning;
    notOwning.AddObject("k", &kept);
  }
  EXPECT_EQ(live, 1);
}

TEST(TStringList, EditingKeepsStringsWithTheirObjects) {
  TStringList list;
  for (int i = 0; i < 5; ++i) list.AddObject(AnsiString(1, static_cast<char>('a' + i)), IntToObj(i));
  // From a b c d e, Move gives b c d e a, Exchange c b d e a, Insert c b X d e a, and Delete(5)
  // drops a. Each letter carries its starting index, so c must still hold 2 and e 4.
  list.Move(0, 4);
  list.Exchange(0, 1);
  list.Insert(2, "X");
  list.Delete(5);
  EXPECT_EQ(Items(list), (std::vector<AnsiString>{"c", "b", "X", "d", "e"}));
  EXPECT_EQ(ObjToInt(list.Objects(0)), 2);
  EXPECT_EQ(ObjToInt(list.Objects(4)), 4);
  EXPECT_THROW(list.Strings(5), EStringListError);
  try {
    list.Delete(9);
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (9)");
  }
  // The callback gets two indexes into the list, not strings. Subtracting a's number from b's
  // sorts downwards, which brings e with 4 to the front.
  list.CustomSort([](TStringList* l, int32_t a, int32_t b) {
    return static_cast<int>(ObjToInt(l->Objects(b)) - ObjToInt(l->Objects(a)));
  });
  EXPECT_EQ(list[0], "e");
  TStringList copy;
  copy.Assign(list);
  EXPECT_TRUE(copy.Equals(list));
  EXPECT_EQ(ObjToInt(copy.Objects(0)), 4);
  list.Sort();
  // X comes last because the sort ignores case; by byte value it would be first.
  EXPECT_EQ(Items(list), (std::vector<AnsiString>{"b", "c", "d", "e", "X"}));
}

TEST(TStringList, ChangeEventsFireOncePerUpdate) {
  TStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changing;
  };
  list.OnChange = [&](TObject*) { ++changed; };
  list.Add("a");
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  // Dropping the old item and adding three lines counts as one change.
  list.SetText("x\r\ny\r\nz");
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
  // The two edits hold back OnChange until EndUpdate, which fires it once: 2 becomes 3.
  list.BeginUpdate();
  list.Add("1");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(changed, 3);
}

TEST(TStringList, FilesAndStreamsKeepBytes) {
  ScratchDir dir;
  TStringList list;
  list.Add("caf\xE9");  // Windows-1252 bytes stay as they are
  list.Add("line 2");
  list.SaveToFile(dir.Path("list.txt"));
  EXPECT_EQ(ReadFileBytes(dir.Path("list.txt")), "caf\xE9\r\nline 2\r\n");
  WriteFileBytes(dir.Path("unix.txt"), "one\ntwo\n");
  list.LoadFromFile(dir.Path("unix.txt"));
  EXPECT_EQ(Items(list), (std::vector<AnsiString>{"one", "two"}));
  TStringStream stream("skip|a\r\nb");
  // Loading starts at the current position, here just past the five bytes of "skip|", not at the
  // start of the stream.
  stream.SetPosition(5);
  list.LoadFromStream(stream);
  EXPECT_EQ(Items(list), (std::vector<AnsiString>{"a", "b"}));
  EXPECT_THROW(list.LoadFromFile(dir.Path("missing")), EFOpenError);
}

// Any list of byte strings survives CommaText and back, quotes, blanks and control bytes included.
TEST(TStringList, CommaTextRoundTripsArbitraryBytes) {
  // A fixed seed gives the same lists on every run, so a failure can be repeated.
  uint32_t seed = 99;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  // An array of single characters, not a string literal, so sizeof counts just the 11 listed, the
  // zero byte among them.
  const char alphabet[] = {'a', 'B', ' ', ',', '"', '\t', '\0', '\x01', '\xE9', '=', '\''};
  for (int round = 0; round < 500; ++round) {
    TStringList list;
    // 0 to 5 items of 0 to 4 characters, so empty lists and empty items can occur as well.
    const int count = static_cast<int>(next() % 6);
    for (int i = 0; i < count; ++i) {
      AnsiString s;
      const int length = static_cast<int>(next() % 5);
      for (int k = 0; k < length; ++k) s += alphabet[next() % sizeof alphabet];
      list.Add(s);
    }
    TStringList back;
    back.SetCommaText(list.CommaText());
    ASSERT_EQ(Items(back), Items(list)) << list.CommaText();
  }
}
