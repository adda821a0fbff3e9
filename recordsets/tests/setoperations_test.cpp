// Set operations between record lists: the seven operations on one database, pairing through an ID
// field between two databases, and agreement with Python's set operations on large random lists.
#include "recordsets/setoperations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"

namespace {

using V = std::vector<int32_t>;

void Fill(TInt32List& list, const V& values) {
  list.Clear();
  for (int32_t v : values) list.Add(v);
}

V Items(const TInt32List& list) {
  V items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.getAsLongint(i));
  return items;
}

V Operate(int32_t operation, const V& a, const V& b, int32_t n, const TRecordMatch& match = nullptr,
          V* other = nullptr) {
  TInt32List A, B, otherList;
  Fill(A, a);
  Fill(B, b);
  const V result = Items(*SetOperationResult(operation, A, B, n, n, match, otherList));
  if (other) *other = Items(otherList);
  return result;
}

TEST(SetOperations, OneDatabaseOfTenRecords) {
  struct Case {
    const char* Name;
    int32_t Operation;
    V Result;
  };
  const Case cases[] = {
      {"Not A", opNotA, {1, 3, 4, 6, 8, 9, 10}},
      {"Not B", opNotB, {1, 2, 3, 4, 6, 7, 8, 10}},
      {"A - B", opAMinusB, {2, 7}},
      {"B - A", opBMinusA, {9}},
      {"A + B", opAPlusB, {2, 5, 7, 9}},
      {"A and B", opAAndB, {5}},
      {"A xor B", opAXorB, {2, 7, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(Operate(c.Operation, {7, 2, 5}, {9, 5}, 10), c.Result) << c.Name;
}

// Two databases paired by ID: A's records 1..4 hold the IDs p, q, r, s; B's records 1..5 hold q, x, s, q, t.
TEST(SetOperations, TwoDatabasesPairedByAnIDField) {
  const std::map<int32_t, char> idA{{1, 'p'}, {2, 'q'}, {3, 'r'}, {4, 's'}};
  const std::map<int32_t, char> idB{{1, 'q'}, {2, 'x'}, {3, 's'}, {4, 'q'}, {5, 't'}};
  const TRecordMatch match = [&](const TInt32List& list, int32_t item, bool fromA) {
    const char id = (fromA ? idA : idB).at(item);
    for (int32_t i = 0; i < list.Count(); ++i)
      if ((fromA ? idB : idA).at(list.getAsLongint(i)) == id) return i;
    return -1;
  };
  struct Case {
    const char* Name;
    int32_t Operation;
    V A, B, Result, Other;
  };
  const Case cases[] = {
      {"A and B", opAAndB, {1, 2, 3, 4}, {1, 2, 3, 5}, {2, 4}, {1, 3}},
      {"A and B walking the shorter B", opAAndB, {1, 2, 3, 4}, {3, 5}, {4}, {3}},
      // q occurs twice in database B (records 1 and 4); only record 4 lies in dataset B.
      {"a partner outside dataset B does not hide one inside", opAAndB, {2}, {4, 5}, {2}, {4}},
      {"A xor B", opAXorB, {1, 2, 3, 4}, {1, 2, 5}, {1, 3, 4}, {2, 5}},
      {"A - B", opAMinusB, {1, 2, 3, 4}, {4}, {1, 3, 4}, {}},
  };
  for (const Case& c : cases) {
    V other;
    EXPECT_EQ(Operate(c.Operation, c.A, c.B, 5, match, &other), c.Result) << c.Name;
    EXPECT_EQ(other, c.Other) << c.Name;
  }
}

TEST(SetOperations, AgreeWithPythonSetsOnRandomLists) {
  constexpr int32_t n = 30000;
  std::mt19937 random(98);
  std::vector<V> lists(2);
  for (V& list : lists) {
    std::vector<int32_t> all(n);
    for (int32_t i = 0; i < n; ++i) all[static_cast<size_t>(i)] = i + 1;
    std::shuffle(all.begin(), all.end(), random);
    list.assign(all.begin(), all.begin() + 10000);
  }
  ScratchFolder dir;
  std::string input;
  for (const V& list : lists) {
    for (int32_t v : list) input += std::to_string(v) + " ";
    input += "\n";
  }
  dir.Write("lists.txt", input);
  const std::string script =
      "import sys\n"
      "a, b = (set(map(int, l.split())) for l in open(sys.argv[1]))\n"
      "full = set(range(1, " +
      std::to_string(n + 1) +
      "))\n"
      "for r in (full - a, full - b, a - b, b - a, a | b, a & b, a ^ b):\n"
      "    print(' '.join(map(str, sorted(r))))\n";
  dir.Write("ops.py", script);
  const std::string command = "/usr/bin/python3 " + dir.Name("ops.py") + " " + dir.Name("lists.txt");
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[65536];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  ASSERT_EQ(pclose(pipe), 0);
  size_t line = 0;
  for (int32_t operation = opNotA; operation <= opAXorB; ++operation) {
    const size_t end = output.find('\n', line);
    ASSERT_NE(end, std::string::npos);
    V expected;
    for (size_t at = line; at < end;) {
      size_t next = output.find(' ', at);
      if (next == std::string::npos || next > end) next = end;
      expected.push_back(std::stoi(output.substr(at, next - at)));
      at = next + 1;
    }
    line = end + 1;
    EXPECT_EQ(Operate(operation, lists[0], lists[1], n), expected) << "operation " << operation;
  }
}

}  // namespace
