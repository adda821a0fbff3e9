#include "transfer/contentdifferences.h"

#include <algorithm>

#include "engine/bulkreads.h"
#include "engine/dbmanager.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

float Weight(const TFullEntryContent& Record) {
  TSingleEntry* entry = Record.EntryContent(2);
  return entry ? entry->AsSingle() : 0.0f;
}

// Field types whose values decode from their bytes alone and compare as plain data (no pictures,
// embedded objects or plug-in data, whose code may not run on a worker thread).
bool PlainType(int32_t Type) {
  switch (Type) {
    case ftv::Structure:
    case ftv::BruttoFormula:
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::ANSIString:
    case ftv::List:
    case ftv::Text:
    case ftv::Boolean:
    case ftv::Date:
    case ftv::PackedArray:
    case ftv::ChemStructure:
    case ftv::DatabaseLink:
    case ftv::WWWLink:
    case ftv::Reaction:
    case ftv::Binary:
    case ftv::FileLink:
      return true;
    default:
      return false;
  }
}

bool PlainRecords(const TDBManager& DB) {
  if (DB.FIsBusy || DB.InEditBatch() || !DB.FOneEntry) return false;
  const TFullEntryContent& layout = *DB.FOneEntry;
  for (int32_t i = 0; i < layout.Count(); ++i) {
    const TSingleEntry* field = layout.GetEntryContent(static_cast<uint32_t>(i));
    if (field && (field->FTableIndex != 0 || !PlainType(field->FFieldType))) return false;
  }
  return true;
}

}  // namespace

TContentDifferences::TContentDifferences(const TDBManager& Target, const TDBManager& Source,
                                         const TContentCompareOptions& Options,
                                         std::vector<std::pair<int32_t, int32_t>> Pairs)
    : FTarget(Target), FSource(Source), FOptions(Options), FPairs(std::move(Pairs)) {}

AnsiString TContentDifferences::Of(TFullEntryContent& Target, TFullEntryContent& Source) const {
  AnsiString differ;
  const float targetWeight = Weight(Target), sourceWeight = Weight(Source);
  for (const auto& [targetField, sourceField] : FPairs) {
    TSingleEntry* t = Target.EntryContent(static_cast<uint32_t>(targetField));
    TSingleEntry* s = Source.EntryContent(static_cast<uint32_t>(sourceField));
    if (t && s &&
        t->DataIdentical(s, FOptions.IsCase, FOptions.IsRemove, FOptions.UpTo, FOptions.Tautomer,
                         FOptions.Stereo, FOptions.Salt, targetWeight, sourceWeight))
      continue;
    if (!differ.empty()) differ += ", ";
    differ += "(" + FSource.FDBContent->GetItem(sourceField)->FieldName + "-" +
              FTarget.FDBContent->GetItem(targetField)->FieldName + ")";
  }
  return differ;
}

bool TContentDifferences::CanReadAhead() const {
  if (!PlainRecords(FTarget) || !PlainRecords(FSource)) return false;
  // A structure compared with tautomers, stereo or salt parts needs its atoms: without any of them
  // two structures compare by their stored codes alone.
  // Their weights are the records' field 2, which must then be no structure (whose number a read
  // without atoms sets apart).
  const auto isStructure = [](const TDBManager& DB, int32_t Field) {
    const TSingleEntry* field = DB.FOneEntry->GetEntryContent(static_cast<uint32_t>(Field));
    return field && (field->FFieldType == ftv::Structure || field->FFieldType == ftv::ChemStructure);
  };
  const bool structures = std::any_of(FPairs.begin(), FPairs.end(), [&](const auto& Pair) {
    return isStructure(FTarget, Pair.first) && isStructure(FSource, Pair.second);
  });
  if (!structures) return true;
  const bool plain = FOptions.Tautomer <= 0 && FOptions.Stereo < 0 && FOptions.Salt < 1;
  return plain && !isStructure(FTarget, 2) && !isStructure(FSource, 2);
}

bool TContentDifferences::Walk(const std::vector<int32_t>& TargetRecords,
                               const std::vector<int32_t>& SourceRecords, const TUse& Use,
                               size_t Batch) const {
  // Structures are read without their atoms, which no comparison here looks at.
  const TRecordWalk walk(FTarget, false, Batch);
  std::vector<AnsiString> differ(std::min(walk.Batch(), TargetRecords.size()));
  return walk.RunPairs(
      FSource, TargetRecords, SourceRecords,
      [&](TFullEntryContent& Target, TFullEntryContent& Source, size_t J) { differ[J] = Of(Target, Source); },
      [&](size_t P, size_t J, bool Read) { return Use(P, Read ? &differ[J] : nullptr); });
}
