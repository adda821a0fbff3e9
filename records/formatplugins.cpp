// Formats served by format plug-ins: the rows of a value handed over in global memory blocks.

#include <cstring>
#include <exception>
#include <memory>

#include "platform/rtl/files.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/hostabi.h"
#include "plugins/custfmt.h"
#include "plugins/probing.h"
#include "records/loadsave.h"
#include "records/singleentry.h"
#include "spectra/spectrum.h"

namespace {

// Exchanges array values with plug-in libraries through global memory blocks whose rows lie back
// to back, and adds the formats of those plug-ins to the program's own. RegisterCustomFormats
// builds a TFormatDescription for each format the registry can describe; LoadFromPlugin and
// SaveToPlugin later load the library named in it for the length of one call. Both directions take
// the row size from BlockRowSize, so a saved block and a loaded one share the same layout.
constexpr int32_t kInfoBuffer = 1000;
// SetNRow receives the count as a uint16_t, so 65535 rows is the most that survives the cast.
constexpr int32_t kMaxRows = 0xFFFF;

// Frees a library when it goes.
class TLoadedLibrary {
 public:
  explicit TLoadedLibrary(const AnsiString& Name) : FHandle(LoadLibrary(Name)) {}
  ~TLoadedLibrary() {
    if (FHandle != nullptr) FreeLibrary(FHandle);
  }
  // A copy would free the same handle a second time.
  TLoadedLibrary(const TLoadedLibrary&) = delete;
  TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;
  HMODULE Handle() const { return FHandle; }

 private:
  HMODULE FHandle;
};

bool IsNumberArray(const TSingleEntry& Entry) {
  const int32_t type = Entry.FFieldType;
  return (type == ftv::Real || type == ftv::RealUnits || type == ftv::Integer) && Entry.IsArrayValue() &&
         Entry.FRows;
}

bool IsPacked(const TSingleEntry& Entry) {
  return Entry.FFieldType == ftv::PackedArray && Entry.FRows;
}

// Bytes of one row in a block: the numbers of the row (a packed array: X and Y).
uint32_t BlockRowSize(const TSingleEntry& Entry) {
  // A packed row is two 4-byte floats, whatever RowCellSize gives for the value.
  return IsPacked(Entry) ? 8 : Entry.RowCellSize();
}

// The rows of a block a plug-in loaded into the value; false, nothing stored, when the block does
// not hold NRow rows of the value's shape.
bool StoreBlockRows(TSingleEntry& Entry, HGLOBAL Block, int32_t ArraySize, int32_t NRow) {
  const bool packed = IsPacked(Entry);
  if (Block == nullptr || (!packed && !IsNumberArray(Entry))) return false;
  // A packed array may also be announced with array size 2, its X and Y counted as two numbers.
  if (ArraySize != Entry.FArraySize && !(packed && ArraySize == 2)) return false;
  const uint32_t rowSize = BlockRowSize(Entry);
  // A negative count is refused before it enters the unsigned product, where it would turn into a
  // huge size. The block may be larger than needed: 3 rows of 8 bytes ask for at least 24.
  if (NRow < 0 || NRow > kMaxRows || rowSize == 0 || GlobalSize(Block) < size_t{rowSize} * NRow) return false;
  const auto n = static_cast<uint32_t>(NRow);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(Block));
  if (bytes == nullptr) return false;
  if (packed) {
    TFloatListar x(n), y(n);
    for (uint32_t r = 0; r < n; ++r) {
      float pair[2];
      std::memcpy(pair, bytes + size_t{r} * rowSize, sizeof pair);
      x.PutData(r + 1, pair[0]);
      y.PutData(r + 1, pair[1]);
    }
    GlobalUnlock(Block);
    // Zero rows count as success but leave a packed value's present data alone, whereas the branch
    // for number arrays resizes to 0.
    if (n > 0) Entry.SetXYData({&x, &y});
    return true;
  }
  // When the resize fails, the row count is not touched, and the block is still unlocked on the
  // common way out.
  const bool stored = Entry.FRows->ReDim(n);
  if (stored) {
    for (uint32_t r = 1; r <= n; ++r)
      std::memcpy(Entry.FRows->ItemPtr(r), bytes + size_t{r - 1} * rowSize, rowSize);
    // Rows from a plug-in carry no atom assignments.
    if (Entry.FIsAtomAssigned)
      for (uint32_t r = 1; r <= n; ++r) Entry.FRowAtoms.push_back(std::make_unique<TListar>(0));
    Entry.SetNRow(static_cast<uint16_t>(n));
  }
  GlobalUnlock(Block);
  return stored;
}

}  // namespace

bool TFormatDescription::LoadFromPlugin(TSingleEntry& SEntry, const AnsiString& FileName) {
  // Declared before the library, so it is destroyed after it: the block outlives the plug-in that
  // filled it.
  TOwnedGlobalBlock block;
  const TLoadedLibrary library(FDLLName);
  if (library.Handle() == nullptr) return false;
  const auto load = FindPluginExport<TLoadCustomFormatProc>(library.Handle(), "LoadCustomFormat");
  if (load == nullptr) return false;
  const TBusyCursor busy;
  int32_t arraySize = 0, nRow = 0;
  if (!load(FileName.c_str(), block.Address(), &arraySize, &nRow)) return false;
  return StoreBlockRows(SEntry, block.Get(), arraySize, nRow);
}

void TFormatDescription::SaveToPlugin(TSingleEntry& SEntry, const AnsiString& FileName) {
  const bool packed = IsPacked(SEntry);
  if (!packed && !IsNumberArray(SEntry)) return;
  const TLoadedLibrary library(FDLLName);
  if (library.Handle() == nullptr) return;
  const auto save = FindPluginExport<TSaveCustomFormatProc>(library.Handle(), "SaveCustomFormat");
  const uint32_t n = SEntry.NRow(), rowSize = BlockRowSize(SEntry);
  if (save == nullptr || n == 0 || rowSize == 0) return;
  const TBusyCursor busy;
  // A movable block has no fixed address, so the rows can be written only between GlobalLock and
  // GlobalUnlock; the plug-in is then given the handle, not the pointer.
  TOwnedGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size_t{n} * rowSize));
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block.Get()));
  if (bytes == nullptr) return;
  for (uint32_t r = 1; r <= n; ++r) {
    uint8_t* row = bytes + size_t{r - 1} * rowSize;
    if (packed) {
      float pair[2];
      SEntry.GetPackedData(static_cast<int32_t>(r), pair[0], pair[1]);
      std::memcpy(row, pair, sizeof pair);
    } else {
      std::memcpy(row, SEntry.FRows->ItemPtr(r), rowSize);
    }
  }
  GlobalUnlock(block.Get());
  save(FileName.c_str(), block.Get());
}

void RegisterCustomFormats() {
  TFormatDescription* head = FormatListHead();
  if (head == nullptr) return;
  for (int32_t n = 1; n <= CustomFormatCount(); ++n) {
    // The registry's query fills BufSize + 1 bytes, the text and its terminating zero.
    char dll[kInfoBuffer + 1], name[kInfoBuffer + 1], ext[kInfoBuffer + 1];
    int32_t loadSave, fieldType, arraySize, rangeFlag, atomAssigned, pictureType;
    // Formats are numbered from 1; one whose query fails is skipped and the numbers after it are
    // still tried.
    if (!GetCustomFormatInfo(n, kInfoBuffer, dll, name, ext, loadSave, fieldType, arraySize, rangeFlag,
                             atomAssigned, pictureType))
      continue;
    AnsiString library = BufferText(dll, sizeof dll);
    // A bare file name is tied to the program folder, so that loading does not depend on the
    // library search order.
    if (ExtractFilePath(library).empty()) library = ProgramFolder() + library;
    // The number comes from the plug-in, so it is cast to the enumeration only when it lies
    // between stSpline and stFunction.
    const TSpectrumType picture = pictureType >= stSpline && pictureType <= stFunction
                                      ? static_cast<TSpectrumType>(pictureType)
                                      : stAny;
    // An exception ends the registration of this format only; the loop goes on with the next.
    try {
      new TFormatDescription(head->LastFormat(), BufferText(name, sizeof name), BufferText(ext, sizeof ext),
                             library, fieldType, arraySize, rangeFlag, atomAssigned, loadSave, picture);
    } catch (const std::exception&) {
      // the format is left out
    }
  }
}
