#pragma once
// A sequence kept in blocks of bounded size: inserting or deleting in the middle of a long
// sequence moves the items of one block only, and indexed access finds the block by binary
// search (at once for runs of neighbouring indexes). The storage behind TStringList.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

template <class T>
class TBlockList {
 public:
  static constexpr int32_t kMaxBlock = 512;

  TBlockList() = default;
  TBlockList(const TBlockList&) = delete;
  TBlockList& operator=(const TBlockList&) = delete;

  int32_t Size() const { return FCount; }
  bool Empty() const { return FCount == 0; }

  T& operator[](int32_t index) {
    const std::size_t b = Locate(index);
    return FBlocks[b][static_cast<std::size_t>(index - FStarts[b])];
  }
  const T& operator[](int32_t index) const {
    const std::size_t b = Locate(index);
    return FBlocks[b][static_cast<std::size_t>(index - FStarts[b])];
  }

  // index in 0 .. Size().
  void Insert(int32_t index, T value) {
    if (FBlocks.empty()) {
      FBlocks.emplace_back();
      FStarts.push_back(0);
    }
    std::size_t b = index == FCount ? FBlocks.size() - 1 : Locate(index);
    if (static_cast<int32_t>(FBlocks[b].size()) >= kMaxBlock) {
      Split(b);
      b = index == FCount ? FBlocks.size() - 1 : Locate(index);
    }
    auto& block = FBlocks[b];
    block.insert(block.begin() + (index - FStarts[b]), std::move(value));
    for (std::size_t k = b + 1; k < FStarts.size(); ++k) ++FStarts[k];
    ++FCount;
  }

  // Removes and returns the item at index.
  T Erase(int32_t index) {
    const std::size_t b = Locate(index);
    auto& block = FBlocks[b];
    const auto at = block.begin() + (index - FStarts[b]);
    T value = std::move(*at);
    block.erase(at);
    for (std::size_t k = b + 1; k < FStarts.size(); ++k) --FStarts[k];
    if (block.empty()) {
      FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(b));
      FStarts.erase(FStarts.begin() + static_cast<std::ptrdiff_t>(b));
      FLast.store(0, std::memory_order_relaxed);
    }
    --FCount;
    return value;
  }

  // Moves every item out, in order, leaving the list empty.
  std::vector<T> TakeAll() {
    std::vector<T> all;
    if (FBlocks.size() == 1) {
      all.swap(FBlocks[0]);
    } else {
      all.reserve(static_cast<std::size_t>(FCount));
      for (auto& block : FBlocks) std::move(block.begin(), block.end(), std::back_inserter(all));
    }
    FBlocks.clear();
    FStarts.clear();
    FCount = 0;
    FLast.store(0, std::memory_order_relaxed);
    return all;
  }

  // Joins the blocks into one, so that a long run of indexed accesses (a sort) costs nothing extra;
  // the next insertion splits it again.
  void Consolidate() {
    if (FBlocks.size() <= 1) return;
    std::vector<T> all = TakeAll();
    FCount = static_cast<int32_t>(all.size());
    FBlocks.push_back(std::move(all));
    FStarts.push_back(0);
  }

  void Reserve(int32_t capacity) {
    if (FBlocks.size() <= 1 && capacity <= kMaxBlock) {
      if (FBlocks.empty()) {
        FBlocks.emplace_back();
        FStarts.push_back(0);
      }
      FBlocks[0].reserve(static_cast<std::size_t>(capacity));
    }
  }

 private:
  std::size_t Locate(int32_t index) const {
    std::size_t b = FLast.load(std::memory_order_relaxed);
    if (b < FBlocks.size() && index >= FStarts[b]) {
      if (index < FStarts[b] + static_cast<int32_t>(FBlocks[b].size())) return b;
      if (b + 1 < FBlocks.size() && index < FStarts[b + 1] + static_cast<int32_t>(FBlocks[b + 1].size())) {
        FLast.store(b + 1, std::memory_order_relaxed);
        return b + 1;
      }
    }
    b = static_cast<std::size_t>(std::upper_bound(FStarts.begin(), FStarts.end(), index) - FStarts.begin()) -
        1;
    FLast.store(b, std::memory_order_relaxed);
    return b;
  }

  // Cuts block b into blocks of half the maximum size.
  void Split(std::size_t b) {
    std::vector<T> big = std::move(FBlocks[b]);
    const int32_t start = FStarts[b];
    FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(b));
    FStarts.erase(FStarts.begin() + static_cast<std::ptrdiff_t>(b));
    std::vector<std::vector<T>> pieces;
    std::vector<int32_t> starts;
    constexpr std::size_t kPiece = kMaxBlock / 2;
    for (std::size_t i = 0; i < big.size(); i += kPiece) {
      const std::size_t end = std::min(big.size(), i + kPiece);
      std::vector<T> piece;
      piece.reserve(end - i);
      std::move(big.begin() + static_cast<std::ptrdiff_t>(i), big.begin() + static_cast<std::ptrdiff_t>(end),
                std::back_inserter(piece));
      pieces.push_back(std::move(piece));
      starts.push_back(start + static_cast<int32_t>(i));
    }
    FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(b), std::make_move_iterator(pieces.begin()),
                   std::make_move_iterator(pieces.end()));
    FStarts.insert(FStarts.begin() + static_cast<std::ptrdiff_t>(b), starts.begin(), starts.end());
    FLast.store(b, std::memory_order_relaxed);
  }

  std::vector<std::vector<T>> FBlocks;
  std::vector<int32_t> FStarts;  // index of each block's first item
  int32_t FCount = 0;
  mutable std::atomic<std::size_t> FLast{0};  // the block found last
};
