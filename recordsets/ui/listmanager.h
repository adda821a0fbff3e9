#pragma once
// "Stored datasets": the stored record sets of one database, sortable by any column; deletes a set,
// shows one in the database and stores a new set made by a set equation.

#include <functional>
#include <memory>

#include "core/int32list.h"
#include "core/ui/headlist.h"
#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TPermanentListManager;

// Shows the stored set of that name in the database.
using TSetNameSelect = std::function<void(const AnsiString& Name)>;

class TFormListManager : public TForm {
 public:
  explicit TFormListManager(TComponent* AOwner);
  ~TFormListManager() override;

  THeaderListbox* HeaderListbox;
  TBitBtn* BitDelete;
  TBitBtn* BitMakeSet;
  TGroupBox* GroupNewSet;
  TLabel* LabelEquation;
  TEdit* EditEquation;
  TLabel* LabelCommands;
  TBitBtn* BitGenerate;

  // Shows AManager's sets in file order; AOnNameSelect shows a set in the database.
  void SetListManager(TPermanentListManager* AManager, TSetNameSelect AOnNameSelect);

  void FormCreate(TObject* Sender);
  void SectionClick(THeaderControl* HeaderControl, THeaderSection* Section);
  void BitDeleteClick(TObject* Sender);
  void BitMakeSetClick(TObject* Sender);
  void BitGenerateClick(TObject* Sender);

  // For each row, the index of its set in the manager.
  const TInt32List& Enumerator() const { return *FEnumerator; }

 private:
  void FillList();

  TPermanentListManager* FManager = nullptr;
  std::unique_ptr<TInt32List> FEnumerator;  // made by FormCreate, freed with the window
  bool FIsAscendent = false;
  TSetNameSelect FOnNameSelect;
};
