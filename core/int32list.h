#pragma once
// The program's general list of numbers: a 0-based growable list of 32-bit cells read either as
// signed integers or, bit for bit, as singles.

#include <bit>
#include <cstdint>

#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"

class TStream;

// Compares two cell values: negative, 0 or positive.
using TList32SortCompare = int (*)(int32_t item1, int32_t item2);

class TInt32List : public TObject {
 public:
  static constexpr int32_t MaxListSize = 0x1FFFFFFF;

  TInt32List() = default;
  ~TInt32List() override;
  TInt32List(const TInt32List&) = delete;
  TInt32List& operator=(const TInt32List&) = delete;

  int32_t Add(int32_t value);
  int32_t AddSingle(float value) { return Add(std::bit_cast<int32_t>(value)); }
  void Insert(int32_t index, int32_t value);
  void Insert(int32_t index, float value) { Insert(index, std::bit_cast<int32_t>(value)); }
  void Delete(int32_t index);
  void Exchange(int32_t index1, int32_t index2);
  void Move(int32_t curIndex, int32_t newIndex);
  int32_t IndexOf(int32_t value) const;
  int32_t IndexOf(float value) const { return IndexOf(std::bit_cast<int32_t>(value)); }
  int32_t Remove(int32_t value);
  int32_t Remove(float value) { return Remove(std::bit_cast<int32_t>(value)); }
  int32_t Extract(int32_t value);
  float Extract(float value) { return std::bit_cast<float>(Extract(std::bit_cast<int32_t>(value))); }
  // Deletes every cell holding 0.
  void Pack();
  void zeroInit();
  TInt32List* Expand();
  virtual void Clear();

  int32_t getAsLongint(int32_t index) const;
  void setAsLongint(int32_t index, int32_t value);
  float getAsSingle(int32_t index) const { return std::bit_cast<float>(getAsLongint(index)); }
  void setAsSingle(int32_t index, float value) { setAsLongint(index, std::bit_cast<int32_t>(value)); }
  int32_t AsLongint(int32_t index) const { return getAsLongint(index); }
  float AsSingle(int32_t index) const { return getAsSingle(index); }
  int32_t FirstLongint() const { return getAsLongint(0); }
  int32_t LastLongint() const { return getAsLongint(FCount - 1); }
  float FirstSingle() const { return getAsSingle(0); }
  float LastSingle() const { return getAsSingle(FCount - 1); }
  // Address of a cell; not checked.
  int32_t* getItemPtr(int32_t index) const { return FList + index; }
  int32_t* itemPtr(int32_t index) const { return getItemPtr(index); }
  int32_t* List() const { return FList; }

  int32_t Count() const { return FCount; }
  void SetCount(int32_t newCount);
  int32_t Capacity() const { return FCapacity; }
  void SetCapacity(int32_t newCapacity);

  // Quicksort of the used cells (not stable).
  void Sort(TList32SortCompare compare);
  // Set operations: with listB the list first becomes a copy of listA and listB is the source;
  // without it listA is the source.
  void Assign(const TInt32List& listA, TListAssignOp op = laCopy, const TInt32List* listB = nullptr);
  // Takes the pointer list's items as integers.
  void AssignList(const TList& list);

  // Stream form: 32-bit count, then the raw cells.
  void saveToStream(TStream& stream) const;
  void loadFromStream(TStream& stream);

 protected:
  virtual void Grow();
  [[noreturn]] virtual void Error(const AnsiString& message, int64_t value) const;
  // The same with a message from the string table.
  [[noreturn]] void Error(int32_t messageId, int64_t value) const;

 private:
  void CheckIndex(int32_t index) const;

  int32_t* FList = nullptr;
  int32_t FCount = 0;
  int32_t FCapacity = 0;
};
