/*
 * Passes a search's record reads on to the database manager and holds only a reference, so the
 * manager must outlive it.
 */
#include "search/recordsource.h"

#include "engine/dbmanager.h"
#include "engine/readahead.h"
#include "platform/rtl/filehandles.h"

TFullDBContent* TDatabaseRecordSource::FieldList() const {
  // The manager keeps ownership; callers must not delete the result.
  return FManager.FDBContent.get();
}

bool TDatabaseRecordSource::Read(TFullEntryContent& Content, int& F, int32_t RecordNo, int32_t& ELast,
                                 bool IsOpen, bool IsConnection, int32_t TableIndex) const {
  // The manager takes TableIndex before IsConnection, the reverse of this method's order.
  return FManager.ReadQuickEntryInExternal(&Content, F, RecordNo, ELast, IsOpen, TableIndex, IsConnection);
}

bool TDatabaseRecordSource::ReadExpected(TQuickReadAhead& Ahead, TFullEntryContent& Content, int& F,
                                         int32_t RecordNo, int32_t& ELast, bool IsOpen, bool IsConnection,
                                         int32_t TableIndex) const {
  return Ahead.Read(FManager, Content, F, RecordNo, ELast, IsOpen, TableIndex, IsConnection);
}

void TDatabaseRecordSource::Close(int& F, int32_t& ELast) const {
  // Resetting both values below, even when nothing was open, makes a second Close harmless.
  if (ELast >= 0 && F >= 0) FileClose(F);
  F = -1;
  ELast = -1;
}

bool TDatabaseRecordSource::IsLoadState() const {
  return FManager.FIsLoadState;
}

TIndexManager* TDatabaseRecordSource::IndexManager() const {
  return FManager.IndexManager();
}
