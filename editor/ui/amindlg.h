#pragma once
// "Amino Acids": previews one of the 20 standard amino acids from the predefined template file and
// returns it with the atom (its nitrogen or its oxygen) at which the editor attaches it.

#include <array>
#include <cstdint>
#include <memory>

#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"

class TAminoAcids : public TForm {
 public:
  struct TAminoAcid {
    const char* Caption;
    const char* Hint;
    uint16_t Nitrogen;  // the alpha nitrogen in the template record
    uint16_t Oxygen;    // the carboxyl hydroxyl oxygen
  };
  // By button tag (1 to 20), the atoms numbered as in record 6 of the template file.
  static const std::array<TAminoAcid, 20> Table;
  static constexpr int AminoAcidRecord = 6;

  // Reads record 6 of FileName; a file that cannot be opened or read that far leaves nothing to
  // show. IsNitrogen chooses the attach atom first offered.
  TAminoAcids(TComponent* AOwner, const AnsiString& FileName, bool IsNitrogen);
  ~TAminoAcids() override;

  // The attach atom in the shown fragment, 0 for none.
  uint16_t SelectedAtom() const { return FSelectedAtom; }
  uint16_t NitrogenEnumerator() const { return FNitrogenEnumerator; }
  uint16_t OxygenEnumerator() const { return FOxygenEnumerator; }
  // The caption of the button last entered.
  const AnsiString& AminoName() const { return FAminoName; }
  // The molecule with all 20 amino acids (empty when the file could not be read).
  const TSimpleMolecule& Molecule() const { return *FMolecule; }

  TPanel* Panel1;
  std::array<TButton*, 20> Buttons{};
  TCheckBox* CheckChild;
  TBitBtn* BitCancel;
  TRadioGroup* RadioAtom;
  TStructureWindow* StructureWindow1;

 private:
  void LoadTemplates(const AnsiString& FileName);
  void ButtonEnter(TButton* Button);
  void ShowAminoAcid(const TAminoAcid& Acid);
  void RadioAtomClick();
  void MarkAtom(uint16_t Atom, uint32_t Color);

  std::unique_ptr<TSimpleMolecule> FMolecule;
  uint16_t FSelectedAtom = 0;
  uint16_t FNitrogenEnumerator = 0;
  uint16_t FOxygenEnumerator = 0;
  AnsiString FAminoName;
};
