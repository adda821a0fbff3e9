// Calculated values on many threads at once, as the searches, exports and the main thread compute
// them: every thread must get the single-threaded results.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <thread>
#include <vector>

#include "records/calcdata.h"
#include "records/evaluator.h"
#include "records/tests/calcfields.h"
#include "records/tests/molecules.h"

namespace {

// Computes a set of equations on one thread, then again on eight threads at once, and counts the
// results that differ. The equations reach arithmetic, failures, structure functions, column
// statistics and a library call. The threads share the field list, the compiled equations and the
// source molecules, while each call of Results builds its own record. A second test does the same
// with the evaluator alone, comparing value and error code.
const char* const kEquations[] = {
    "A*2+AB",
    "SIN(A)^2+COS(A)^2",
    "LOG(K)=A",
    "MAX(A,AB,Count,3)",
    "ROUND(A)+INT(AB)",
    "A/0",
    "(-8)^(1/3)",
    "EXP(A*10)-SQR(AB)",
    "AND(1,0)+OR(1,0)+XOR(1,0)",
    "A<AB",
    "MSMOLWEIGHT",
    "MOLWEIGHTCALC*A",
    "MSMOLWEIGHT[8]+1",
    "Column.AVE",
    "Column.DISP+Column.SUM",
    "Count",
    "FOO(1)",
    "",
    "DLL:zcalctest.so:Pure_Length",
    "-LOG(K)=A",
};

// The molecules, read once before the threads start.
const TDrawMolecule& Molecule(int Variant) {
  // Odd variants get ethanol, even ones benzene. The expected values are computed on the main
  // thread first, and that is what builds both molecules before the threads start.
  static const auto ethanol = Ethanol(), benzene = Benzene();
  return Variant % 2 ? *ethanol : *benzene;
}

// The numbers depend on the variant, so a value leaking in from another thread's record shows up:
// variant 2 has A = 0.5, AB = -1.5 and Count = 14.
std::unique_ptr<TFullEntryContent> Record(TFullDBContent& Fields, int Variant) {
  auto record = std::make_unique<TFullEntryContent>(&Fields, nullptr, 0, 0);
  SetReal(*record, cfA, 0.25f * static_cast<float>(Variant));
  SetReal(*record, cfAB, -3.5f + static_cast<float>(Variant));
  record->GetEntryContent(cfCount)->FL[0] = Variant * 7;
  record->GetEntryContent(0)->FMolecule->MoleculeCopy(&Molecule(Variant));
  AddColumnRows(*record->GetEntryContent(cfColumn), {1.0f * static_cast<float>(Variant), 2, 3});
  return record;
}

// The bits of every equation's value for each variant of the record, graphs and fields alike.
std::vector<uint32_t> Results(TFullDBContent& Fields, const std::vector<AnsiString>& Equations, int Variant) {
  auto record = Record(Fields, Variant);
  std::vector<uint32_t> bits;
  for (const AnsiString& equation : Equations)
    for (const int32_t index : {NoRow, 0})
      bits.push_back(std::bit_cast<uint32_t>(CalculateFieldValue(equation, *record, index, 0)));
  return bits;
}

TEST(CalculatedThreads, ManyThreadsGetTheSingleThreadedResults) {
  const auto fields = CalcFieldList();
  std::vector<AnsiString> equations;
  for (const char* written : kEquations) {
    AnsiString equation = written;
    CompileFieldReferences(equation, *fields);
    equations.push_back(equation);
  }
  constexpr int kVariants = 6, kThreads = 8, kRounds = 20;
  std::vector<std::vector<uint32_t>> expected;
  for (int v = 0; v < kVariants; ++v) expected.push_back(Results(*fields, equations, v));

  // Each thread writes only its own element, so no lock is needed; the counts are read after the
  // joins.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Threads with neighbouring numbers work on different variants in the same round: in round
        // 5, thread 0 takes variant 5 and thread 1 variant 0.
        const int v = (t + round) % kVariants;
        if (Results(*fields, equations, v) != expected[static_cast<size_t>(v)])
          ++mismatches[static_cast<size_t>(t)];
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
}

TEST(CalculatedThreads, TheEvaluatorKeepsEachCallsErrorToItself) {
  const char* const texts[] = {"1/0", "1+2*3", "LN(0)", "SQRT(-1)", "2^0.5", "(1+2", "AND(2,1)", "PI(1)"};
  std::vector<std::pair<double, int32_t>> expected;
  for (const char* text : texts) {
    int32_t error;
    const double value = EvaluateExpression(text, error);
    expected.emplace_back(value, error);
  }
  std::vector<int> mismatches(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2000; ++round) {
        const size_t k = static_cast<size_t>(t + round) % std::size(texts);
        int32_t error;
        const double value = EvaluateExpression(texts[k], error);
        // The value is compared even after an error. A NaN would count as a mismatch every time,
        // so failing texts must also return an ordinary number, the same one at each call.
        if (value != expected[k].first || error != expected[k].second) ++mismatches[static_cast<size_t>(t)];
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
}

}  // namespace
