#pragma once
// "Trivial names": a searchable, sorted list of the glossary's names on the left and the structure
// of the chosen name on the right. The glossary library shows it as a service window, and as the
// structure editor's name browser, which takes the structure the user picks in it.

#include <cstdint>
#include <functional>

#include "platform/gui/forms.h"
#include "platform/rtl/stringlist.h"

class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;
class TListScaled;
class TPanel;
class TSplitter;
class TStructureWindow;
class Variant;

// The selection callback: the window, the picked atom and bond, and the shown molecule.
using TChemGlosOnSelection =
    std::function<void(TObject* Sender, int32_t SelAtom, int32_t SelBond, const Variant& Molecule)>;

class TFormDisplayGlossary : public TForm {
 public:
  // The names and structures come from the glossary files in DataFolder (ending with a separator).
  TFormDisplayGlossary(TComponent* AOwner, const AnsiString& DataFolder);
  ~TFormDisplayGlossary() override;

  TPanel* Panel1;
  TLabel* Label1;
  TEdit* EditSubstring;
  TBitBtn* BitSearch;
  TListScaled* ListNames;
  TCheckBox* CheckStayOntop;
  TBitBtn* BitCopy;
  TSplitter* Splitter1;
  TStructureWindow* StructureWindow1;

  TChemGlosOnSelection OnSelectionNotify;
  bool CloseAfterSelection = false;
  // Set when the window gets its close message; the service command waits for it.
  bool done = false;

  // The structure now shown, as a molecule variant.
  Variant Molecule() const;
  const TStringList& FileList() const { return FFileList; }

  void LoadNameList();
  void ListNamesClick();
  void EditSubstringChange();
  void BitSearchClick();
  void StructureWindow1Selection(uint16_t SelectedAtom, uint16_t SelectedBond);
  void BitCopyClick();
  void CheckStayOntopClick();
  void FormResize();
  void Panel1Resize();
  void GrabBar1Move();
  // Readies the window for use without a modal caller: the stay-on-top box and the copy button
  // show, the search controls move below them, and a pick in the structure no longer selects.
  void PrepareForModelless();

 protected:
  void DoClose(TCloseAction& Action) override;

 private:
  AnsiString FDataFolder;
  TStringList FFileList;
};
