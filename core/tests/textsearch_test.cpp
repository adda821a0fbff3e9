#include "core/textsearch.h"

#include <gtest/gtest.h>

TEST(TextSearch, FindTextWithFlags) {
  struct Case {
    const char* sub;
    const char* text;
    int start;
    uint32_t flags;
    int result;
  } cases[] = {
      {"cat", "Concatenate", 0, 0, 4},
      {"cat", "Concatenate", 0, frWholeWord, 0},
      {"abc", "ABC", 0, frMatchCase, 0},
      {"abc", "ABC", 0, 0, 1},
      {"cat", "cat_dog", 0, frWholeWord, 0},
      {"cat", "cat-dog", 0, frWholeWord, 1},
      {"dog", "cat-dog", 0, frWholeWord | frMatchCase, 5},
      // Too near the end: the search wraps once to the start.
      {"ab", "ab cd ab", 7, 0, 1},
      {"ab", "ab cd ab", 6, 0, 7},
      {"ab", "ab cd ab", 8, 0, 0},
      {"cd", "ab cd ab", 4, 0, 0},
      // A search for whole words does not wrap.
      {"ab", "ab cd ab", 7, frWholeWord, 0},
      // A whole-word search goes on after an occurrence inside a word.
      {"cat", "concat cat", 0, frWholeWord, 8},
      {"cat", "cats,cat", 0, frWholeWord, 6},
      // The search stops at a zero byte.
      {"", "abc", 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindTextWithFlags(c.sub, c.text, c.start, c.flags), c.result) << c.sub << " in " << c.text;
  EXPECT_EQ(FindTextWithFlags("b", AnsiString("a\0b", 3), 0, 0), 0);
  EXPECT_EQ(FindTextWithFlags("b", AnsiString("a\0b", 3), 2, 0), 3);
}
