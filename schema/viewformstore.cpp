// The stored form of view forms in the definition file, the same in files and on streams.
#include <algorithm>

#include "schema/blockio.h"
#include "schema/dbcontent.h"
#include "schema/storedlist.h"
#include "schema/viewform.h"

namespace {

using namespace schemaio;

// The fewest bytes an element takes: nine numbers and three flags.
constexpr int64_t kMinElementBytes = 9 * 4 + 3;

// Writes one element in the exact order LoadElement reads it: numbers, flags, the plug-in GUID,
// then the parts that depend on the version. Nothing in the data marks where a part begins, so a
// change here needs the same change there. The first failed write ends it with false, and what
// went before stays written.
template <class TSink>
bool SaveElement(TWriter<TSink>& w, const TSingleForm& e, int32_t version) {
  // In memory a plug-in style may be above 100; 103, say, is stored as 100. The loader expects a
  // GUID only after exactly 100, so a raw 103 would put all later reads out of step.
  const int32_t style = std::min(e.FPictureStyle, PluginPictureStyle);
  for (int32_t value : {e.FFieldID, e.FRealStyle, style, e.FPageNumber, e.FHistoStep, e.X, e.Y, e.W, e.H})
    if (!w.Number(value)) return false;
  for (bool flag : {e.FFitPage, e.FHasRuler, e.FIsDescendent})
    if (!w.Number(uint8_t{flag})) return false;
  if (style == PluginPictureStyle && !w.Guid(e.FPictureID)) return false;
  // The grid block and the property string only where the version's reader reads them, so that a
  // form kept at an older version reads back what was written.
  if (version >= 3) {
    // The arrays end at index 20, so a larger count kept from loading must not drive the loops
    // below.
    const auto k = static_cast<uint8_t>(std::min<int32_t>(e.FNWidth, MaxGridColumns));
    if (!w.Number(e.FRowHeight) || !w.Number(k)) return false;
    for (size_t i = 1; i <= k; ++i)
      if (!w.Number(e.FColWidth[i])) return false;
    for (size_t i = 1; i <= k; ++i)
      if (!w.Number(e.FRecordID[i])) return false;
  }
  if (version >= 8) {
    const AnsiString& text = e.FPropertyString;
    const size_t n = std::min(text.size(), MaxPropertyString);
    // The cut to 64000 keeps the length within its 16 bits; an empty string is stored as the
    // length alone.
    if (!w.Number(static_cast<uint16_t>(n)) || (n > 0 && !w.Bytes(text.data(), static_cast<int64_t>(n))))
      return false;
  }
  return version < 11 || w.Reserved();
}

// Starts from the defaults, so whatever an older version does not store keeps them: at version 2
// the row height stays 19 and the property string empty.
template <class TSource>
bool LoadElement(TReader<TSource>& r, TSingleForm& e, int32_t version, bool flagFound) {
  e = TSingleForm{};
  for (int32_t* value :
       {&e.FFieldID, &e.FRealStyle, &e.FPictureStyle, &e.FPageNumber, &e.FHistoStep, &e.X, &e.Y, &e.W, &e.H})
    if (!r.Number(*value)) return false;
  for (bool* flag : {&e.FFitPage, &e.FHasRuler, &e.FIsDescendent}) {
    // Read as a byte because a bool may hold only 0 or 1; any nonzero value counts as true.
    uint8_t byte = 0;
    if (!r.Number(byte)) return false;
    *flag = byte != 0;
  }
  if (e.FPictureStyle == PluginPictureStyle && !r.Guid(e.FPictureID)) return false;
  if (version >= 3) {
    if (!r.Number(e.FRowHeight) || !r.Number(e.FNWidth)) return false;
    // A count of 0 or above 20 stores no widths and no IDs; the count itself is kept.
    if (e.FNWidth >= 1 && e.FNWidth <= MaxGridColumns) {
      for (size_t i = 1; i <= e.FNWidth; ++i)
        if (!r.Number(e.FColWidth[i])) return false;
      for (size_t i = 1; i <= e.FNWidth; ++i)
        if (!r.Number(e.FRecordID[i])) return false;
    }
  }
  if (version >= 8) {
    uint16_t n = 0;
    // A longer string than an element keeps is read whole, so that what follows stays in step.
    if (!r.Number(n) || !r.Text(e.FPropertyString, n)) return false;
    if (e.FPropertyString.size() > MaxPropertyString) e.FPropertyString.resize(MaxPropertyString);
  }
  // Version 11 alone is not enough: without the list's version bit no reserved block is read.
  return version < 11 || !flagFound || r.Reserved();
}

}  // namespace

// Fills the form in place. After -1 it holds what was read so far, and still its old elements if
// the failure came before their count was accepted.
template <class TSource>
int32_t TFormDescription::Load(TSource source, int32_t version, bool flagFound) {
  TReader<TSource> r(source);
  FPages.clear();
  if (!r.Str8(FFormName)) return -1;
  uint16_t pages = 0;
  if (!r.Number(pages)) return -1;
  for (uint16_t p = 0; p < pages; ++p) {
    AnsiString name;
    if (!r.Str8(name)) return -1;
    FPages.push_back(std::move(name));
  }
  uint16_t elements = 0;
  // Checked before the vector is sized, so that a damaged count cannot cause a large allocation:
  // 1000 elements need at least 39000 more bytes.
  if (!r.Number(elements) || !r.Holds(elements * kMinElementBytes)) return -1;
  FFormData.assign(elements, TSingleForm{});
  if (version >= 11 && flagFound && !r.Reserved()) return -1;
  for (TSingleForm& element : FFormData)
    if (!LoadElement(r, element, version, flagFound)) return -1;
  return r.Total();
}

template <class TSink>
int32_t TFormDescription::Save(TSink sink, int32_t version) const {
  TWriter<TSink> w(sink);
  if (!w.Str8(FFormName) || !w.Number(static_cast<uint16_t>(FPages.size()))) return -1;
  for (const AnsiString& page : FPages)
    if (!w.Str8(page)) return -1;
  // The count has 16 bits: 65536 elements would be stored as 0, so such a form fails instead. The
  // name and pages are already written by then.
  if (FFormData.size() > UINT16_MAX || !w.Number(static_cast<uint16_t>(FFormData.size()))) return -1;
  // Written from version 11 on without a flag to consult, so these bytes read back correctly only
  // with flagFound true.
  if (version >= 11 && !w.Reserved()) return -1;
  for (const TSingleForm& element : FFormData)
    if (!SaveElement(w, element, version)) return -1;
  return w.Total();
}

int32_t TFormDescription::LoadFromFile(int F, int32_t DBVersion, bool flagFound) {
  return Load(THandleSource{F}, DBVersion, flagFound);
}
int32_t TFormDescription::SaveToFile(File& F, int32_t DBVersion) const {
  return Save(TFileSink{F}, DBVersion);
}
int32_t TFormDescription::LoadFromStream(TStream& Stream, int32_t DBVersion, bool flagFound) {
  return Load(TStreamSource{Stream}, DBVersion, flagFound);
}
int32_t TFormDescription::SaveToStream(TStream& Stream, int32_t DBVersion) const {
  return Save(TStreamSink{Stream}, DBVersion);
}

int32_t TFullFormContent::SaveToFile(File& F, int32_t DBVersion) const {
  return SaveItemList(*this, TFileSink{F}, DBVersion,
                      [&](const TFormDescription& form) { return form.SaveToFile(F, DBVersion); });
}
int32_t TFullFormContent::LoadFromFile(int F, int32_t DBVersion) {
  // The flag found by the list reader is handed to each form, where it decides with the version
  // whether reserved blocks are read.
  return LoadItemList<TFormDescription>(*this, THandleSource{F}, [&](TFormDescription& form, bool flagFound) {
    return form.LoadFromFile(F, DBVersion, flagFound);
  });
}
int32_t TFullFormContent::SaveToStream(TStream& Stream, int32_t DBVersion) const {
  return SaveItemList(*this, TStreamSink{Stream}, DBVersion,
                      [&](const TFormDescription& form) { return form.SaveToStream(Stream, DBVersion); });
}
int32_t TFullFormContent::LoadFromStream(TStream& Stream, int32_t DBVersion) {
  return LoadItemList<TFormDescription>(*this, TStreamSource{Stream},
                                        [&](TFormDescription& form, bool flagFound) {
                                          return form.LoadFromStream(Stream, DBVersion, flagFound);
                                        });
}
