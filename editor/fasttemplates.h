#pragma once
// The fast-template store "FTempl.tdb": structures the user keeps under keyboard shortcuts. The
// file has no header; entries follow one another up to its end, each the shortcut (16-bit: virtual
// key with scShift 0x2000, scCtrl 0x4000, scAlt 0x8000), the atom and the bond at which the
// template is attached (16-bit each, 0 for none) and the molecule record in its compact form, all
// little-endian. The editor keeps an index of the entries in file order, with the file position
// of each, and lends it to the "Templates database" dialog.
//
// The store is the user's own data: loading cuts off only a last entry that the end of the file
// cut short; an entry that cannot be read for any other reason ends the index there and the file
// keeps all its bytes. Adding never empties a store it could not read, and deleting writes the new
// content to a new file that replaces the store only when complete.

#include <cstdint>
#include <memory>

#include "core/virtarray.h"
#include "platform/rtl/types.h"

class TSimpleMolecule;

// One index record.
struct TFastTemplate {
  uint16_t HotKey = 0;
  uint16_t AtomNo = 0;
  uint16_t BondNo = 0;
  uint32_t Offset = 0;  // file position of the entry's HotKey field
};

// HotKey, AtomNo and BondNo before the molecule record.
constexpr int32_t FastTemplateHeaderSize = 6;
// The mean bond length a loaded template is scaled to.
constexpr float FastTemplateBondLength = 30;

// The store's place: beside the program when that folder is writable, else in the user's data
// folder.
AnsiString FastTemplatesFileName();

// A new, empty index.
std::unique_ptr<TVirtArray> NewFastTemplates();
uint32_t FastTemplateCount(const TVirtArray* Templates);
// Record Index (1-based) of the index.
TFastTemplate GetFastTemplate(const TVirtArray& Templates, uint32_t Index);

// Fills the index from the store; nothing when the index is missing or the store does not exist.
void LoadFastTemplates(TVirtArray* Templates, const AnsiString& FileName = FastTemplatesFileName());
// The 1-based index of the first entry with HotKey; 0 when none.
int32_t FindFastTemplate(uint16_t HotKey, const TVirtArray* Templates);
// Loads the first entry with HotKey whose record reads, scaled to a mean bond length of 30, with
// its attachment atom and bond; false (Molecule unchanged) when none.
bool LoadFastTemplate(uint16_t HotKey, const TVirtArray* Templates, TSimpleMolecule* Molecule,
                      uint16_t& AtomNo, uint16_t& BondNo,
                      const AnsiString& FileName = FastTemplatesFileName());

// --- Changes of the store (the "Templates database" dialog) ---
// Reads entry Index from the file: its attachment atom and bond and its molecule (unscaled); false
// (Molecule unchanged) when it cannot be read.
bool ReadFastTemplate(const TVirtArray& Templates, uint32_t Index, TSimpleMolecule& Molecule,
                      uint16_t& AtomNo, uint16_t& BondNo,
                      const AnsiString& FileName = FastTemplatesFileName());
// Appends Molecule under HotKey at the store's end (creating the store when it is missing),
// attached at its atom Atom or bond Bond (0 for none), and adds it to the index. Atoms and bonds
// get their own numbers as enumerators. False when it cannot be written: the store keeps its
// length.
bool AppendFastTemplate(TVirtArray& Templates, uint16_t HotKey, TSimpleMolecule& Molecule, uint16_t Atom,
                        uint16_t Bond, const AnsiString& FileName = FastTemplatesFileName());
// Writes a new shortcut into entry Index, in the file and in the index; false when it cannot.
bool WriteFastTemplateKey(TVirtArray& Templates, uint32_t Index, uint16_t HotKey,
                          const AnsiString& FileName = FastTemplatesFileName());
// Removes entry Index from the store and the index, later entries moving down; false (nothing
// changed) when the store cannot be read whole or rewritten.
bool DeleteFastTemplate(TVirtArray& Templates, uint32_t Index,
                        const AnsiString& FileName = FastTemplatesFileName());
