#pragma once
// Where a search reads its records: the open database, or records held in memory by a test. Reads
// come from several worker threads at once, each with its own data-file handle F and ELast.

#include <cstdint>

class TDBManager;
class TFullDBContent;
class TFullEntryContent;
class TIndexManager;
class TQuickReadAhead;

class TSearchRecordSource {
 public:
  virtual ~TSearchRecordSource() = default;
  // The field list that record contents are made for.
  virtual TFullDBContent* FieldList() const = 0;
  // Reads physical record RecordNo into Content; false when it cannot be read. IsConnection: the
  // structures read get their connections and gross formula (only when IsOpen).
  virtual bool Read(TFullEntryContent& Content, int& F, int32_t RecordNo, int32_t& ELast, bool IsOpen,
                    bool IsConnection, int32_t TableIndex) const = 0;
  // Read for a thread that reads ahead: Ahead, kept by the thread beside F and ELast, knows the
  // records it reads next (TQuickReadAhead::Expect). A source that cannot read ahead reads plainly.
  virtual bool ReadExpected(TQuickReadAhead& /*Ahead*/, TFullEntryContent& Content, int& F, int32_t RecordNo,
                            int32_t& ELast, bool IsOpen, bool IsConnection, int32_t TableIndex) const {
    return Read(Content, F, RecordNo, ELast, IsOpen, IsConnection, TableIndex);
  }
  // Closes the handle that reads left open.
  virtual void Close(int& F, int32_t& ELast) const = 0;
  // True while the database is still being loaded: reads must then run on the main thread.
  virtual bool IsLoadState() const = 0;
  // The index of the records' indexed values; nil without one.
  virtual TIndexManager* IndexManager() const = 0;
};

// The records of an open database.
class TDatabaseRecordSource : public TSearchRecordSource {
 public:
  explicit TDatabaseRecordSource(const TDBManager& Manager) : FManager(Manager) {}
  TFullDBContent* FieldList() const override;
  bool Read(TFullEntryContent& Content, int& F, int32_t RecordNo, int32_t& ELast, bool IsOpen,
            bool IsConnection, int32_t TableIndex) const override;
  bool ReadExpected(TQuickReadAhead& Ahead, TFullEntryContent& Content, int& F, int32_t RecordNo,
                    int32_t& ELast, bool IsOpen, bool IsConnection, int32_t TableIndex) const override;
  void Close(int& F, int32_t& ELast) const override;
  bool IsLoadState() const override;
  TIndexManager* IndexManager() const override;

 private:
  const TDBManager& FManager;
};
