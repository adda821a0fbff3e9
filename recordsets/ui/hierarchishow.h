#pragma once
// The hierarchy window of a document window: a child window of the main window with the choice of
// the ID and parent-ID fields and an empty tree; its Display command shows nothing yet.

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/treeview.h"

class TFormDisplayHierarchi : public TForm {
 public:
  explicit TFormDisplayHierarchi(TComponent* AOwner);
  ~TFormDisplayHierarchi() override;

  TPanel* PanelID;
  TLabel* LabelMainID;
  TLabel* LabelParentID;
  TComboBox* ComboMainID;
  TComboBox* ComboParentID;
  TBitBtn* BitDisplayHierarchy;
  TTreeView* TreeHierarchi;

  // Binds the window to its document window (a form, not owned); closeHierarchy is called with this
  // window when it is destroyed.
  void setManager(TForm* aChild, TNotifyEvent closeHierarchy);

  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);
  void ComboMainIDChange(TObject* Sender);
  void BitDisplayHierarchyClick(TObject* Sender);

 private:
  TForm* fChild = nullptr;
  TNotifyEvent fonCloseHierarchy;
};
