// Set operations between record lists: the seven operations on one database, pairing through an ID
// field between two databases through their indexes, and agreement with Python's set operations on
// large random lists.
#include "recordsets/setoperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "engine/tests/indextest.h"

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

// Two databases paired by ID through their indexes; Field is an indexed text line or integer field.
struct TPairedDatabases {
  TIndexedRecords A, B;
  int32_t Field = kIxName;
  TRecordMatch Match() const {
    return [this](const TInt32List& list, int32_t item, bool fromA) {
      return FindInOtherSet(list, item, (fromA ? A : B).Index, Field, (fromA ? B : A).Index, Field);
    };
  }
};

void AppendNames(TIndexedRecords& records, const std::string& names) {
  for (char name : names) records.Append("", std::string(1, name), name, "");
}

// A's records 1..4 hold the IDs p, q, r, s; B's records 1..5 hold q, x, s, q, t (in the index's sorted
// part, or all in its unsorted tail).
TEST(SetOperations, TwoDatabasesPairedByAnIDField) {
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
      {"of two partners the first in dataset B", opAAndB, {2}, {1, 4}, {2}, {1}},
      {"A xor B", opAXorB, {1, 2, 3, 4}, {1, 2, 5}, {1, 3, 4}, {2, 5}},
      {"A - B", opAMinusB, {1, 2, 3, 4}, {4}, {1, 3, 4}, {}},
      // s is A's record 4, outside dataset A.
      {"B - A", opBMinusA, {1, 2, 3}, {1, 2, 3, 4, 5}, {2, 3, 5}, {}},
  };
  for (const bool sorted : {true, false}) {
    for (const int32_t field : {kIxName, kIxCount}) {
      TPairedDatabases d;
      d.Field = field;
      AppendNames(d.A, "pqrs");
      AppendNames(d.B, "qxsqt");
      if (sorted) {
        d.A.Index.SynchronizeAppended();
        d.B.Index.SynchronizeAppended();
      }
      for (const Case& c : cases) {
        const std::string name = std::string(c.Name) + (sorted ? ", sorted" : ", unsorted tail") +
                                 (field == kIxName ? ", text ID" : ", integer ID");
        V other;
        EXPECT_EQ(Operate(c.Operation, c.A, c.B, 5, d.Match(), &other), c.Result) << name;
        EXPECT_EQ(other, c.Other) << name;
      }
    }
  }
}

// The index finds the same partner as a walk over the other dataset comparing values: seeded random IDs
// with many repeats, part of database B in the index's sorted part and part in its tail, datasets of all
// sizes (short ones meet long runs of one value).
TEST(SetOperations, PairingThroughTheIndexFindsWhatAScanFinds) {
  std::mt19937 random(98);
  TPairedDatabases d;
  // The IDs as the index compares them: texts without regard to case.
  std::vector<std::string> namesA, namesB;
  std::vector<int32_t> countsA, countsB;
  const auto append = [&](TIndexedRecords& records, std::vector<std::string>& names,
                          std::vector<int32_t>& counts) {
    const std::string value = std::to_string(random() % 40);
    names.push_back("ID" + value);
    counts.push_back(static_cast<int32_t>(random() % 40));
    records.Append("", (random() % 2 ? "id" : "Id") + value, counts.back(), "");
  };
  for (int32_t r = 0; r < 300; ++r) append(d.A, namesA, countsA);
  for (int32_t r = 0; r < 350; ++r) append(d.B, namesB, countsB);
  d.A.Index.SynchronizeAppended();
  d.B.Index.SynchronizeAppended();
  for (int32_t r = 0; r < 50; ++r) append(d.B, namesB, countsB);
  ASSERT_EQ(d.B.Of(kIxName)->Order->Count(), 350);
  for (const int32_t field : {kIxName, kIxCount}) {
    const auto same = [&](int32_t a, int32_t b) {
      const auto i = static_cast<size_t>(a - 1), j = static_cast<size_t>(b - 1);
      return field == kIxName ? namesA[i] == namesB[j] : countsA[i] == countsB[j];
    };
    for (const int32_t size : {0, 1, 3, 20, 200, 400}) {
      std::vector<int32_t> records(400);
      for (int32_t i = 0; i < 400; ++i) records[static_cast<size_t>(i)] = i + 1;
      std::shuffle(records.begin(), records.end(), random);
      records.resize(static_cast<size_t>(size));
      std::sort(records.begin(), records.end());
      TInt32List list;
      Fill(list, records);
      for (int32_t item = 1; item <= 300; ++item) {
        int32_t scan = -1;
        for (int32_t i = 0; i < size && scan < 0; ++i)
          if (same(item, records[static_cast<size_t>(i)])) scan = i;
        ASSERT_EQ(FindInOtherSet(list, item, d.A.Index, field, d.B.Index, field), scan)
            << "field " << field << ", dataset of " << size << ", record " << item;
      }
    }
  }
  EXPECT_EQ(d.B.Of(kIxName)->Order->Count(), 350);  // the lookups left the tail as it was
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
