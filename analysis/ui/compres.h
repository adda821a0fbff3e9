#pragma once
// "Matching records": the non-modal window that lists the pairs of matching records found when two
// databases (or one with itself) are compared. A click shows both records of a pair in their
// document windows; the pairs can be saved with chosen field values as a text file, both windows can
// be given the pairs as their record lists in the same order, and the records with duplicates
// inside their own database can be selected. The window goes by itself once a document window is
// gone.

#include <cstdint>
#include <memory>

#include "core/int32list.h"
#include "core/ui/headlist.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TCompareDocument;
class TSaveDialog;

class TFormCompareList : public TForm {
 public:
  explicit TFormCompareList(TComponent* AOwner);
  ~TFormCompareList() override;

  TLabel* Label1;
  THeaderListbox* ListMatched;
  TBitBtn* BitSave;
  TBitBtn* BitMakeSet;
  TBitBtn* BitShowDoubly;
  TTimer* TimerCheck;
  TSaveDialog* SaveDialog;

  static constexpr int32_t DialogHelpContext = 95;
  int32_t HelpContext() const { return DialogHelpContext; }

  // The first and second document window (the same window twice for a database compared with
  // itself); the window keeps them for its life.
  void SetDatabases(std::shared_ptr<TCompareDocument> ABase1, std::shared_ptr<TCompareDocument> ABase2);
  // Appends a pair of physical record numbers and its list line "n|D1|D2".
  void SetData(int32_t D1, int32_t D2);
  // Appends a pair without a list line (the list shows a limited number of pairs).
  void AddPair(int32_t D1, int32_t D2);
  // Records EN1 and EN2 of window ABase matched one record of the other database: for two different
  // windows they join that window's duplicates; nothing for one window; EInOutError "Bases not
  // installed !" for a window that is neither.
  void SetInternalDoublyBase(int32_t EN1, int32_t EN2, TObject* ABase);
  bool MultiData() const { return FMultiData; }
  void SetMultiData(bool Value);

  const TInt32List& DataList1() const { return FDataList1; }
  const TInt32List& DataList2() const { return FDataList2; }

  void ListMatchedClick(TObject* Sender);
  void BitSaveClick(TObject* Sender);
  void BitMakeSetClick(TObject* Sender);
  void BitShowDoublyClick(TObject* Sender);
  void TimerCheckTimer(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);

 private:
  bool BasesExist() const;
  bool SameWindow() const;
  // Writes the pairs with the chosen fields to FileName, showing progress: false when cancelled or
  // failed (the messages shown); the file replaces an older one only when complete.
  bool WritePairs(const AnsiString& FileName, const TInt32List& Fields1, const TInt32List& Fields2);
  void PlaceList();

  std::shared_ptr<TCompareDocument> FBase1;
  std::shared_ptr<TCompareDocument> FBase2;
  bool FFirstRun = true;
  TInt32List FDataList1;
  TInt32List FDataList2;
  TInt32List FDoublyList1;
  TInt32List FDoublyList2;
  bool FMultiData = false;
  int32_t FClickX = 0;     // where the last press on the list was, in its client coordinates
  bool FClickSeen = true;  // the list reported the last press as a change of its choice
};
