#pragma once
// Building a code tree without moving records: the tree of a code file as nodes and groups of
// children, written back into the records at the end (not for use outside analysis/).
//
// Building inserts every new record into its group of children and appends the deeper records of
// its path, so the records always consist of the groups, one contiguous run each, in the order in
// which the groups were made, the first level first, each sorted by code. Keeping the groups as
// lists and laying them out once gives exactly the records that inserting one by one gives, without
// moving every later record and renumbering every link for each new record.

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/spheres.h"

class TCodeTreeBuilder {
 public:
  // Takes over the records of Tree when they form such a tree (every group of children one run of
  // records sorted by code, the groups covering the records exactly); false, nothing taken, otherwise.
  bool Load(const TSpheresCodes& Tree);
  // TSpheresCodes::AnalizeCode while building. NewAddress gives the structure address of a new node
  // of path level k (1-based), called in the order in which the nodes are made.
  void AddPath(float Value, int Length, const int32_t* Path, const std::function<int32_t(int)>& NewAddress);
  // Lays the tree out into Tree's records and NFirst.
  void Store(TSpheresCodes& Tree) const;

 private:
  struct TNode {
    int32_t Code;
    int32_t Address;
    TValueRecord Stats;
    int32_t Children;  // the group of its children; -1 for a node made as the last of a path
  };
  std::vector<TNode> FNodes;
  std::vector<std::vector<uint32_t>> FGroups;  // node numbers by code; group 0 is the first level
  bool FHasValues = false, FHasStructure = false;
  int FMaxSphere = 1;
};
