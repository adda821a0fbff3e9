#pragma once
// Set operations between two record lists (sorted lists of 1-based physical record numbers), of one
// database or of two databases whose records are paired through an indexed ID field on each side.

#include <cstdint>
#include <functional>
#include <memory>

class TIndexManager;
class TInt32List;

// Operations in the order of the dialog's choices.
enum TSetOperation : int32_t {
  opNotA = 0,
  opNotB = 1,
  opAMinusB = 2,
  opBMinusA = 3,
  opAPlusB = 4,  // one database only
  opAAndB = 5,
  opAXorB = 6,
};

// Position of ItemNo in the ascending List, -1 when absent.
int32_t FindRecordInList(const TInt32List& List, int32_t ItemNo);

// Two databases paired by ID fields of one type (integer or text line, each with an index): the position
// in the ascending List (records of the other database) of the first record whose field OtherField holds
// the value that record ItemNo holds in ThisField, -1 when none. The other index finds the records holding
// the value, its unsorted tail included, so the answer is the one a scan of List would give.
int32_t FindInOtherSet(const TInt32List& List, int32_t ItemNo, const TIndexManager& ThisIndex,
                       int32_t ThisField, const TIndexManager& OtherIndex, int32_t OtherField);

// Position in the ascending list of the other side of a record matching record ItemNo of one side (FromA:
// a record of A looked up in B's list), -1 when none.
using TRecordMatch = std::function<int32_t(const TInt32List& List, int32_t ItemNo, bool FromA)>;

// The result of Operation, ascending. NA and NB are the record counts of the databases of A and B. Without
// Match the lists belong to one database; with it, OtherSetList receives the records of B's database that
// belong to the result of "A and B" or "A xor B" (ascending), and stays empty otherwise.
std::unique_ptr<TInt32List> SetOperationResult(int32_t Operation, const TInt32List& A, const TInt32List& B,
                                               int32_t NA, int32_t NB, const TRecordMatch& Match,
                                               TInt32List& OtherSetList);
