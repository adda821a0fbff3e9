#pragma once
// The display dialog of the common fragments: their atom and bond counts in a list, the selected
// one drawn, and the export of the shown one as a molfile or of all as an SD file.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/headlist.h"
#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"

class TFormDisplayListStructures : public TForm {
 public:
  explicit TFormDisplayListStructures(TComponent* AOwner);
  ~TFormDisplayListStructures() override;

  THeaderListbox* HeaderListbox;
  TStructureWindow* StructureWindow;
  TBitBtn* BitExport;
  TSaveDialog* SaveDialog;

  // Copies the structures into the dialog and lists them; the first is selected and shown.
  void SetData(const std::vector<std::unique_ptr<TSimpleMolecule>>& AList);
  // The export right of the database the fragments come from, asked before anything is written
  // (the fragments are parts of its records); without one every export is allowed.
  std::function<bool()> ExportAccess;

  void HeaderListboxClick(TObject* Sender);
  void BitExportClick(TObject* Sender);
  void FormResize(TObject* Sender);

 private:
  // Writes the shown structure (MOL) or all (SD) into FileName; false when that failed.
  bool WriteFile(const AnsiString& FileName, bool AsSD);

  std::vector<std::unique_ptr<TSimpleMolecule>> FStructureList;
};
