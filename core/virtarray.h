#pragma once
// Arrays of fixed-size records: a 1-based array of records whose size is fixed at creation, held
// in one contiguous block and copied in and out by value. TListar, TLongListar and TFloatListar hold
// unsigned 16-bit, signed 32-bit and single values.

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/rtl/exception.h"

class TStream;

// A type or size mismatch between two arrays or between an array and stored data.
ZARN_DECLARE_EXCEPTION(ETypeMismatch, Exception)

class TVirtArray : public TObject {
 public:
  TVirtArray(uint32_t itemCount, uint32_t itemSize);
  ~TVirtArray() override;
  TVirtArray(const TVirtArray&) = delete;
  TVirtArray& operator=(const TVirtArray&) = delete;

  // The largest count for an item size.
  static uint32_t MaxCountFor(uint32_t itemSize) { return itemSize == 0 ? 0 : 0xFFFFFFFFu / itemSize; }

  uint32_t MaxCount() const { return MaxCountFor(FItemSize); }
  uint32_t ItemSize() const { return FItemSize; }
  uint32_t MaxIndex() const { return FMaxIndex; }
  uint64_t MemSize() const { return uint64_t{FMaxIndex} * FItemSize; }
  uint8_t* Memory() const { return FMemory; }
  // Address of record index (1-based); not checked.
  uint8_t* ItemPtr(uint32_t index) const { return FMemory + uint64_t{index - 1} * FItemSize; }
  uint8_t* GetItemPtr(uint32_t index) const { return ItemPtr(index); }
  void GetItem(uint32_t index, void* data) const { std::memcpy(data, ItemPtr(index), FItemSize); }
  void PutItem(uint32_t index, const void* data) { std::memcpy(ItemPtr(index), data, FItemSize); }

  // Takes the records of source (which must be of this class, or a descendant, with the same item
  // size; else ETypeMismatch).
  void Assign(const TVirtArray& source) { source.AssignTo(*this); }
  virtual void AssignTo(TVirtArray& dest) const;
  virtual bool ValidIndex(uint32_t index) const { return index >= 1 && index <= FMaxIndex; }
  // Long stream form: 32-bit item size, 32-bit count, raw records.
  virtual void SaveToStream(TStream& stream) const;
  virtual void LoadFromStream(TStream& stream);
  // A new array of the same class with the same records.
  virtual std::unique_ptr<TVirtArray> Clone() const;
  // Sets the count; kept records keep their bytes, added ones are not cleared. False only when the
  // count exceeds MaxCountFor(ItemSize()).
  virtual bool ReDim(uint32_t newCount);
  // Sets the count to 0 and keeps an ordinary block for the records that come next, for arrays
  // emptied and refilled again and again; ReDim(0) gives the block back.
  void Clear();
  virtual bool Insert(const void* source, uint32_t beforeIndex, uint32_t numItems);
  virtual void Delete(uint32_t index, uint32_t numItems);
  virtual bool Append(const void* source, uint32_t numItems);
  virtual bool CopyFrom(const void* source, uint32_t toIndex, uint32_t numItems);
  virtual void CopyTo(void* dest, uint32_t fromIndex, uint32_t numItems) const;
  virtual void BlockCopy(const TVirtArray& source, uint32_t fromIndex, uint32_t toIndex, uint32_t numItems);

 protected:
  // The class test of AssignTo and BlockCopy: whether other is of this array's class or a
  // descendant of it. Every descendant overrides it (ZARN_VIRTARRAY_CLASS).
  virtual bool IsOfClassOf(const TVirtArray& /*other*/) const { return true; }
  // A new, cleared instance of this array's class.
  virtual std::unique_ptr<TVirtArray> NewInstance(uint32_t itemCount, uint32_t itemSize) const {
    return std::make_unique<TVirtArray>(itemCount, itemSize);
  }

 private:
  uint32_t Clip(uint32_t index, uint32_t count) const;

  uint32_t FItemSize;
  uint8_t* FMemory = nullptr;
  uint32_t FMaxIndex = 0;
};

// Declares the class test and the virtual construction of a TVirtArray descendant whose
// constructor takes (itemCount, itemSize).
#define ZARN_VIRTARRAY_CLASS(Name)                                                                \
 protected:                                                                                       \
  bool IsOfClassOf(const TVirtArray& other) const override {                                      \
    return dynamic_cast<const Name*>(&other) != nullptr;                                          \
  }                                                                                               \
  std::unique_ptr<TVirtArray> NewInstance(uint32_t itemCount, uint32_t itemSize) const override { \
    return std::make_unique<Name>(itemCount, itemSize);                                           \
  }                                                                                               \
                                                                                                  \
 public:

// Arrays of one plain element type; Data(i) addresses record i without an index test.
template <class T>
class TPlainListar : public TVirtArray {
 public:
  explicit TPlainListar(uint32_t itemCount, uint32_t /*dummy*/ = 0) : TVirtArray(itemCount, sizeof(T)) {}
  T GetData(uint32_t index) const {
    T value;
    std::memcpy(&value, ItemPtr(index), sizeof(T));
    return value;
  }
  void PutData(uint32_t index, T value) { std::memcpy(ItemPtr(index), &value, sizeof(T)); }
  T Data(uint32_t index) const { return GetData(index); }
};

class TListar : public TPlainListar<uint16_t> {
 public:
  using TPlainListar::TPlainListar;
  ZARN_VIRTARRAY_CLASS(TListar)
};

class TLongListar : public TPlainListar<int32_t> {
 public:
  using TPlainListar::TPlainListar;
  ZARN_VIRTARRAY_CLASS(TLongListar)
};

class TFloatListar : public TPlainListar<float> {
 public:
  using TPlainListar::TPlainListar;
  ZARN_VIRTARRAY_CLASS(TFloatListar)
};

// Short stream form: 16-bit count, raw records (the item size is not stored). Returns the bytes
// written or read. Writing more than 65,535 records raises ETypeMismatch instead of a truncated count.
int64_t WriteVirtArray16(TStream& stream, const TVirtArray* array);
int64_t ReadVirtArray16(TStream& stream, TVirtArray* array);

// Bit sets in arrays of 32-bit records: bit n (1-based) is bit (n-1) mod 32 of record (n-1) div 32 + 1.
bool GetVirtArrayBit(const TVirtArray* array, uint64_t n);
// Out-of-range calls are ignored; the record is updated atomically, so threads can share a bit set.
void SetVirtArrayBit(TVirtArray* array, uint64_t n, bool value);
