/*
 * Checks how components own, name and watch one another. The tests of freeing use TProbe, which
 * writes frees and removals as text into a log that the test then inspects. A component made with
 * an owner joins that owner's list in order of making and leaves it when it is freed. Probes hold
 * the log by plain pointer, so each test declares it before them and it outlives them.
 */
#include "platform/gui/component.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its own destruction and the removals it hears of.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::vector<AnsiString>* log) : TComponent(owner), FLog(log) {}
  ~TProbe() override { FLog->push_back("free " + Name()); }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove) FLog->push_back(Name() + " heard " + c->Name());
  }

 private:
  std::vector<AnsiString>* FLog;
};

TEST(Component, OwnerFreesItsComponentsLastMadeFirst) {
  std::vector<AnsiString> log;
  auto* owner = new TProbe(nullptr, &log);
  owner->SetName("Owner");
  auto* a = new TProbe(owner, &log);
  a->SetName("A");
  auto* b = new TProbe(owner, &log);
  b->SetName("B");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(owner->FindComponent("a"), a);  // names compare without regard to case
  EXPECT_EQ(owner->FindComponent("C"), nullptr);
  log.clear();
  // The TProbe part of the owner is destroyed before its base class frees B and then A.
  // Notification no longer reaches the override by then, so the log holds no "heard" entries.
  delete owner;
  EXPECT_EQ(log, (std::vector<AnsiString>{"free Owner", "free B", "free A"}));
}

TEST(Component, FreedComponentLeavesItsOwner) {
  std::vector<AnsiString> log;
  TProbe owner(nullptr, &log);
  auto* a = new TProbe(&owner, &log);
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, DuplicateNameAmongSiblingsIsRefused) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("Edit1");
  auto* b = new TComponent(&owner);
  EXPECT_THROW(b->SetName("EDIT1"), EComponentError);
  EXPECT_EQ(b->Name(), "");
}

TEST(Component, FreeNotificationReachesTheWatcherOnce) {
  std::vector<AnsiString> log;
  TProbe watcher(nullptr, &log);
  watcher.SetName("W");
  auto* watched = new TProbe(nullptr, &log);
  watched->SetName("X");
  watched->FreeNotification(&watcher);
  delete watched;
  EXPECT_EQ(std::count(log.begin(), log.end(), AnsiString("W heard X")), 1);
}

}  // namespace
