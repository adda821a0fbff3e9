// The document object's members that walk the window's records: through the window's record
// navigator, whose disabled buttons do nothing, so that a client moves as the user would.
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "shell/ui/zarndocobject.h"

// Moves and reports the position through the window's navigator, in logical record numbers from 1
// to RecordCount. Clickulator takes both kinds of move: a positive number goes to that record, a
// negated cd constant presses that button. With no window the counts are 0, the moves do nothing,
// and both end tests are true.
int32_t TZarnDocObject::Get_RecordCount() {
  return FDataBase ? FDataBase->DBNavigator()->RecordCount() : 0;
}

int32_t TZarnDocObject::Get_DatabaseCursor() {
  return FDataBase ? FDataBase->DBNavigator()->CurrentRecord() : 0;
}

void TZarnDocObject::Set_DatabaseCursor(int32_t Value) {
  if (!FDataBase) return;
  TZOVNavigator& navigator = *FDataBase->DBNavigator();
  // The lower bound also keeps a client's negative number from reaching Clickulator as a button
  // press.
  if (Value < 1 || Value > navigator.RecordCount()) return;
  navigator.Clickulator(Value);
  // The engine reads by physical number, so the logical position is translated first.
  Engine()->ReadEntry(FDataBase->ENumerator()->LogicalToPhysical(Value));
}

bool TZarnDocObject::Get_EOF() {
  if (!FDataBase) return true;
  const TZOVNavigator& navigator = *FDataBase->DBNavigator();
  // True on the last record already, not past it: with 5 records, at record 5. An empty window
  // gives true as well.
  return navigator.CurrentRecord() >= navigator.RecordCount();
}

bool TZarnDocObject::Get_BOF() {
  return !FDataBase || FDataBase->DBNavigator()->CurrentRecord() < 2;
}

void TZarnDocObject::First() {
  if (FDataBase) FDataBase->DBNavigator()->Clickulator(-TZOVNavigator::cdFirst);
}

void TZarnDocObject::Prior() {
  if (FDataBase) FDataBase->DBNavigator()->Clickulator(-TZOVNavigator::cdPrior);
}

void TZarnDocObject::Next() {
  if (FDataBase) FDataBase->DBNavigator()->Clickulator(-TZOVNavigator::cdNext);
}

void TZarnDocObject::Last() {
  if (FDataBase) FDataBase->DBNavigator()->Clickulator(-TZOVNavigator::cdLast);
}

bool TZarnDocObject::NewRecord() {
  if (!FDataBase || !FDataBase->UpdateEnable()) return false;
  TZOVNavigator& navigator = *FDataBase->DBNavigator();
  // Checked first because a disabled button would ignore the press, and true would then be
  // returned with no record begun.
  const TSpeedButton* add = navigator.Button(nbAdd);
  if (!add || !add->Enabled() || !Engine()->EditAccess()) return false;
  navigator.Clickulator(-TZOVNavigator::cdAdd);
  return true;
}

bool TZarnDocObject::DisplayRecord(const AnsiString& RecordFieldName, const AnsiString& RecordFieldValue) {
  return FDataBase && FDataBase->DisplayRecord(RecordFieldName, RecordFieldValue);
}

void TZarnDocObject::Save() {
  if (FDataBase) FDataBase->SaveModifications();
}
