#include "analysis/codetreebuilder.h"

#include <algorithm>

#include "analysis/spheresio.h"
#include "core/undef.h"

namespace {

constexpr size_t MaxGroupSize = 0xFFFF;

struct TGroupRun {
  int64_t Start, Count;
  int64_t Parent;  // record number; 0 for the first level
};

}  // namespace

bool TCodeTreeBuilder::Load(const TSpheresCodes& Tree) {
  FNodes.clear();
  FGroups.clear();
  FHasValues = Tree.hasValues();
  FHasStructure = Tree.hasStructure();
  FMaxSphere = Tree.MaxSphere();
  const int64_t n = Tree.MaxIndex();
  const int64_t first = Tree.NumberFirst();
  if (first > n || (n > 0 && first == 0)) return false;
  std::vector<TGroupRun> runs{{1, first, 0}};
  FNodes.resize(static_cast<size_t>(n));
  const int32_t addressAt = Tree.AddressOffset(), valuesAt = Tree.ValuesOffset();
  for (int64_t i = 1; i <= n; ++i) {
    const uint8_t* p = Tree.ItemPtr(static_cast<uint32_t>(i));
    TNode& node = FNodes[static_cast<size_t>(i - 1)];
    node.Code = static_cast<int32_t>(LoadLe32(p));
    const auto next = static_cast<int32_t>(LoadLe32(p + 4));
    const uint16_t count = LoadLe16(p + 8);
    node.Address = addressAt >= 0 ? static_cast<int32_t>(LoadLe32(p + addressAt)) : UndefInteger;
    node.Stats = valuesAt >= 0 ? LoadValueRecord(p + valuesAt) : TValueRecord{};
    node.Children = -1;
    if (next == -1 && count == 0) continue;
    if (next < 1 || count == 0 || next + int64_t{count} - 1 > n) return false;
    runs.push_back({next, count, i});
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const TGroupRun& a, const TGroupRun& b) { return a.Start < b.Start; });
  int64_t expected = 1;
  FGroups.resize(runs.size());
  for (size_t g = 0; g < runs.size(); ++g) {
    const TGroupRun& run = runs[g];
    if (run.Start != expected || (g == 0) != (run.Parent == 0)) return false;
    expected += run.Count;
    std::vector<uint32_t>& members = FGroups[g];
    for (int64_t k = 0; k < run.Count; ++k) {
      const auto node = static_cast<uint32_t>(run.Start - 1 + k);
      if (k > 0 && FNodes[node - 1].Code >= FNodes[node].Code) return false;
      members.push_back(node);
    }
    if (run.Parent > 0) FNodes[static_cast<size_t>(run.Parent - 1)].Children = static_cast<int32_t>(g);
  }
  return expected == n + 1;
}

void TCodeTreeBuilder::AddPath(float Value, int Length, const int32_t* Path,
                               const std::function<int32_t(int)>& NewAddress) {
  const int length = std::min(Length, FMaxSphere);
  if (length <= 0 || Path == nullptr) return;
  if (FGroups.empty()) FGroups.emplace_back();
  size_t group = 0;
  for (int i = 0; i < length; ++i) {
    std::vector<uint32_t>& members = FGroups[group];
    const auto at =
        std::lower_bound(members.begin(), members.end(), Path[i],
                         [this](uint32_t node, int32_t code) { return FNodes[node].Code < code; });
    if (at != members.end() && FNodes[*at].Code == Path[i]) {
      TNode& node = FNodes[*at];
      TSpheresCodes::AddObservation(node.Stats, Value);
      if (i == length - 1 || node.Children < 0) return;
      group = static_cast<size_t>(node.Children);
      continue;
    }
    if (members.size() == MaxGroupSize) return;
    const auto position = at - members.begin();
    uint32_t previous = 0;
    for (int j = i; j < length; ++j) {
      TNode node;
      node.Code = Path[j];
      node.Address = FHasStructure ? NewAddress(j + 1) : UndefInteger;
      node.Stats = {Value, 0.0f, Value, Value, IsUndefReal(Value) ? 0 : 1};
      node.Children = -1;
      const auto number = static_cast<uint32_t>(FNodes.size());
      FNodes.push_back(node);
      if (j == i) {
        FGroups[group].insert(FGroups[group].begin() + position, number);
      } else {
        FNodes[previous].Children = static_cast<int32_t>(FGroups.size());
        FGroups.push_back({number});
      }
      previous = number;
    }
    return;
  }
}

void TCodeTreeBuilder::Store(TSpheresCodes& Tree) const {
  std::vector<int64_t> start(FGroups.size() + 1, 1);
  for (size_t g = 0; g < FGroups.size(); ++g)
    start[g + 1] = start[g] + static_cast<int64_t>(FGroups[g].size());
  Tree.ReDim(static_cast<uint32_t>(start.back() - 1));
  const int32_t addressAt = Tree.AddressOffset(), valuesAt = Tree.ValuesOffset();
  for (size_t g = 0; g < FGroups.size(); ++g) {
    for (size_t k = 0; k < FGroups[g].size(); ++k) {
      const TNode& node = FNodes[FGroups[g][k]];
      uint8_t* p = Tree.ItemPtr(static_cast<uint32_t>(start[g] + static_cast<int64_t>(k)));
      const bool leaf = node.Children < 0;
      const auto children = static_cast<size_t>(node.Children);
      StoreLe32(p, static_cast<uint32_t>(node.Code));
      StoreLe32(p + 4, leaf ? 0xFFFFFFFFu : static_cast<uint32_t>(start[children]));
      StoreLe16(p + 8, leaf ? 0 : static_cast<uint16_t>(FGroups[children].size()));
      if (addressAt >= 0) StoreLe32(p + addressAt, static_cast<uint32_t>(node.Address));
      if (valuesAt >= 0) StoreValueRecord(p + valuesAt, node.Stats);
    }
  }
  Tree.SetNumberFirst(static_cast<uint16_t>(FGroups.empty() ? 0 : FGroups[0].size()));
  Tree.SetisModified(true);
}
