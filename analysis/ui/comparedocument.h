#pragma once
// What the matching-records window needs of a document window: its database, its record list and
// the replacement of that list, moving its navigator, bringing it to the front, and whether it still
// exists. The document windows' own library implements it; a window of matching records holds one
// for each of its two windows and asks Alive before every other call.

#include <cstdint>

#include "platform/rtl/types.h"

class TDBManager;
class TInt32List;
class TObject;

class TCompareDocument {
 public:
  virtual ~TCompareDocument() = default;
  // False once the window is gone; nothing else may then be asked.
  virtual bool Alive() const = 0;
  // The window itself, by which comparing code names it.
  virtual TObject* Window() const = 0;
  virtual AnsiString DatabaseName() const = 0;
  virtual TDBManager* Manager() const = 0;
  // The physical numbers of the window's records by logical position.
  virtual const TInt32List& RecordList() const = 0;
  // List becomes the window's record list.
  virtual void ReplaceRecordList(const TInt32List& List) = 0;
  // The navigator moves to logical record Record (from 1).
  virtual void MoveTo(int32_t Record) = 0;
  virtual void BringToFront() = 0;
};
