#pragma once
// The modal editors in which the user changes a database's view forms, table views, print forms
// and print tables. The engine opens them on its own lists; the window libraries above it fill
// these slots at start-up, and tests put doubles in them. An empty slot answers as cancelled.

#include <cstdint>
#include <functional>

#include "platform/rtl/types.h"

class TDBManager;
class TFormDescription;
class TFullDBContent;
class TPrintFormStore;
class TTableDescription;

// True when a print form or print table of that name exists.
using TCheckNameExist = std::function<bool(const AnsiString& Name)>;

struct TFormEditors {
  // Each edits the description it is given in place, owned by Owner, and is true when accepted.
  std::function<bool(TObject* Owner, TFullDBContent& Fields, TFormDescription& Form, TDBManager& Manager)>
      EditViewForm;
  std::function<bool(TObject* Owner, TFullDBContent& Fields, TTableDescription& Table)> EditTableView;
  // The print form or table at Index of Store; NameExists is empty when an existing one is edited.
  using TPrintEditor = std::function<bool(TObject* Owner, TFullDBContent& Fields, TPrintFormStore& Store,
                                          int32_t Index, const TCheckNameExist& NameExists)>;
  TPrintEditor EditPrintForm;
  TPrintEditor EditPrintTable;
};

// The registered editors; each window library sets its own slots.
TFormEditors& FormEditors();
