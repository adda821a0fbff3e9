#pragma once
// The block of one whole record that travels between databases (on the clipboard): the source
// database's field list in its stream form, written for data version 11, directly followed by the
// record's values in their stream form. Nothing precedes or separates the two; a reader finds the
// record where the field list ends. The block comes from outside (any program can put bytes under
// its name), so reading it checks every count and length against what the block holds.

#include <memory>
#include <string>

class TFullDBContent;
class TFullEntryContent;
class TListMaintain;

inline constexpr int RecordBlockDataVersion = 11;

// The block of Record (whose values follow Fields); false, Block unchanged, when a write failed.
bool WriteRecordBlock(const TFullDBContent& Fields, TFullEntryContent& Record, std::string& Block);

// A record read from a block, with the field list it came with.
struct TRecordBlock {
  std::unique_ptr<TFullDBContent> Fields;
  std::unique_ptr<TFullEntryContent> Record;
};

// The field list and record of Block, the record's values taking their list items from Lists;
// false when either part does not read (bytes left after the record are ignored).
bool ReadRecordBlock(const std::string& Block, TListMaintain* Lists, TRecordBlock& Result);
