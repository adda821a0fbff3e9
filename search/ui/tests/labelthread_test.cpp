// The label thread: matched bonds reach the callback on the main thread, the bit array follows the
// structure's size, a query changed during a match is taken before the next structure, and
// destroying the thread during a match ends it cleanly.
#include "search/ui/labelthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "formats/smiles/smilesparser.h"
#include "platform/rtl/mainqueue.h"

namespace {

std::unique_ptr<TSimpleMolecule> Smiles(const char* Text) {
  auto m = std::make_unique<TSimpleMolecule>();
  EXPECT_TRUE(SmilesToMolecule(Text, *m, true)) << Text;
  return m;
}

// The bits of the matched bonds, as bond numbers.
std::vector<uint32_t> Bonds(const TVirtArray* Labels, uint32_t Count) {
  std::vector<uint32_t> result;
  for (uint32_t b = 1; b <= Count; ++b) {
    uint32_t word = 0;
    Labels->GetItem((b - 1) / 32 + 1, &word);
    if (word & (1u << ((b - 1) % 32))) result.push_back(b);
  }
  return result;
}

// A callback that notes on which thread it ran and with what bonds.
struct TCallbackProbe {
  std::atomic<int> Calls{0};
  std::thread::id RanOn;
  std::vector<uint32_t> Matched;
  uint32_t BondCount = 0;
  TNotifyEvent Event() {
    return [this](TObject* Sender) {
      RanOn = std::this_thread::get_id();
      Matched = Bonds(dynamic_cast<TVirtArray*>(Sender), BondCount);
      ++Calls;
    };
  }
};

// Runs synchronized calls on the main thread until Probe has been called.
void WaitForCallback(const TCallbackProbe& Probe) {
  RunMainThreadWork(true, std::chrono::seconds(30), [&] { return Probe.Calls > 0; });
  ASSERT_GT(Probe.Calls, 0);
}

// Waits (on the main thread, running its synchronized calls) until the thread waits for work.
void WaitUntilIdle(TShowLabelThread& Thread) {
  while (!Thread.IsWaiting()) RunMainThreadWork(true, std::chrono::milliseconds(1), [] { return true; });
}

TEST(LabelThread, MatchedBondsReachTheCallbackOnTheMainThread) {
  TShowLabelThread thread;
  WaitUntilIdle(thread);
  EXPECT_EQ(thread.Priority(), tpIdle);
  auto query = Smiles("C=O"), hit = Smiles("CCC=O"), miss = Smiles("CCCN");
  thread.SetQuery(query.get(), false, false, true, 2);
  TCallbackProbe missed, found;
  ASSERT_TRUE(thread.SetStructure(miss.get(), missed.Event()));
  thread.ResumeMatch();
  WaitUntilIdle(thread);
  // One structure at a time: once the match of the next one is reported, the first had ended.
  found.BondCount = hit->FBond->NBonds();
  ASSERT_TRUE(thread.SetStructure(hit.get(), found.Event()));
  thread.ResumeMatch();
  WaitForCallback(found);
  // The test's thread is the one that runs the synchronized calls.
  EXPECT_EQ(found.RanOn, std::this_thread::get_id());
  EXPECT_NE(found.RanOn, thread.ThreadID());
  EXPECT_EQ(found.Matched, (std::vector<uint32_t>{3}));
  EXPECT_EQ(missed.Calls, 0);
}

TEST(LabelThread, TheBitArrayGrowsAndIsReusedCleared) {
  TShowLabelThread thread;
  WaitUntilIdle(thread);
  EXPECT_EQ(thread.BondLabels()->MaxIndex(), 1u);
  // 40 bonds need two records.
  auto large = Smiles("CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC"), small = Smiles("CCO");
  ASSERT_TRUE(thread.SetStructure(large.get(), nullptr));
  EXPECT_EQ(thread.BondLabels()->MaxIndex(), 2u);
  std::memset(thread.BondLabels()->Memory(), 0xFF, thread.BondLabels()->MemSize());
  ASSERT_TRUE(thread.SetStructure(small.get(), nullptr));
  EXPECT_EQ(thread.BondLabels()->MaxIndex(), 2u);
  EXPECT_EQ(Bonds(thread.BondLabels(), 64), std::vector<uint32_t>{});
}

TEST(LabelThread, AnUnknownStereoCodeKeepsTheStereoOption) {
  TShowLabelThread thread;
  WaitUntilIdle(thread);
  auto query = Smiles("CCO");
  const struct {
    int32_t Code;
    TOption12Flags Expected;
  } cases[] = {{1, ss_Ignore}, {7, ss_Ignore},  {0, ss_Exact},
               {-1, ss_Exact}, {2, ss_Replace}, {3, ss_Replace}};
  for (const auto& c : cases) {
    thread.SetQuery(query.get(), true, false, false, c.Code);
    EXPECT_EQ(thread.EditedMolecule()->FIOPT12, c.Expected) << "code " << c.Code;
    EXPECT_EQ(thread.EditedMolecule()->FIOPT13, sb_Unique);
    EXPECT_TRUE(thread.EditedMolecule()->FIOPT10);
    EXPECT_FALSE(thread.EditedMolecule()->FIOPT11);
  }
}

// A query whose match holds until the test lets it go, or until its thread is told to end.
class TGatedQuery : public TEditedMolecule {
 public:
  bool FragmentSearch(TSimpleMolecule& Molecule1, TVirtArray* BondLabel) override {
    if (Gated) {
      Entered.set_value();
      Gated = false;
      while (!Release && !(Thread && Thread.load()->Terminated())) std::this_thread::yield();
    }
    return TEditedMolecule::FragmentSearch(Molecule1, BondLabel);
  }
  ~TGatedQuery() override { ++*Freed; }

  bool Gated = true;
  std::promise<void> Entered;
  std::atomic<bool> Release{false};
  std::atomic<TShowLabelThread*> Thread{nullptr};
  std::shared_ptr<std::atomic<int>> Freed = std::make_shared<std::atomic<int>>(0);
};

TEST(LabelThread, AQueryChangedDuringAMatchIsUsedForTheNextRecord) {
  auto owned = std::make_unique<TGatedQuery>();
  TGatedQuery* gate = owned.get();
  std::future<void> entered = gate->Entered.get_future();
  TShowLabelThread thread(std::move(owned));
  WaitUntilIdle(thread);
  auto oldQuery = Smiles("C=O"), newQuery = Smiles("CN"), first = Smiles("CC=O"), second = Smiles("CCN");
  thread.SetQuery(oldQuery.get(), false, false, true, 2);
  TCallbackProbe firstProbe, secondProbe;
  firstProbe.BondCount = first->FBond->NBonds();
  ASSERT_TRUE(thread.SetStructure(first.get(), firstProbe.Event()));
  thread.ResumeMatch();
  entered.wait();
  // Busy: the structure is refused, the query is kept.
  EXPECT_FALSE(thread.IsWaiting());
  EXPECT_FALSE(thread.SetStructure(second.get(), nullptr));
  thread.SetQuery(newQuery.get(), false, false, true, 2);
  gate->Release = true;
  WaitForCallback(firstProbe);
  EXPECT_EQ(firstProbe.Matched, (std::vector<uint32_t>{2}));
  WaitUntilIdle(thread);
  secondProbe.BondCount = second->FBond->NBonds();
  ASSERT_TRUE(thread.SetStructure(second.get(), secondProbe.Event()));
  thread.ResumeMatch();
  WaitForCallback(secondProbe);
  EXPECT_EQ(secondProbe.Matched, (std::vector<uint32_t>{2}));
}

TEST(LabelThread, DestroyingDuringAMatchEndsTheThreadAndFreesItsQuery) {
  auto owned = std::make_unique<TGatedQuery>();
  TGatedQuery* gate = owned.get();
  const std::shared_ptr<std::atomic<int>> freed = gate->Freed;
  std::future<void> entered = gate->Entered.get_future();
  auto thread = std::make_unique<TShowLabelThread>(std::move(owned));
  gate->Thread = thread.get();
  WaitUntilIdle(*thread);
  auto query = Smiles("C=O"), record = Smiles("CC=O");
  thread->SetQuery(query.get(), false, false, true, 2);
  TCallbackProbe probe;
  ASSERT_TRUE(thread->SetStructure(record.get(), probe.Event()));
  thread->ResumeMatch();
  entered.wait();
  thread.reset();
  EXPECT_EQ(*freed, 1);
  // A match that ends because its form goes reports nothing.
  RunMainThreadWork(true, std::chrono::milliseconds(0), [] { return true; });
  EXPECT_EQ(probe.Calls, 0);
}

TEST(LabelThread, AWaitingThreadEndsWithItsOwner) {
  auto owned = std::make_unique<TGatedQuery>();
  const std::shared_ptr<std::atomic<int>> freed = owned->Freed;
  auto thread = std::make_unique<TShowLabelThread>(std::move(owned));
  WaitUntilIdle(*thread);
  thread.reset();
  EXPECT_EQ(*freed, 1);
}

}  // namespace
