// Writing through a structure-format plug-in: the plug-in asks, the program answers about the
// molecule being written.

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <span>

#include "drawing/editedmolecule.h"
#include "formats/structfiles/pluginblocks.h"
#include "formats/structfiles/pluginformats.h"
#include "formats/structfiles/structtext.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

// Indexed by the bond's type code minus 1: code 1 gives "SINGLE", code 4 "AROMATIC" and code 11
// "EITHER". The order is therefore fixed, and the range check in BondAnswer has to follow any
// change in length.
const char* const BondTypeNames[11] = {"SINGLE",         "DOUBLE", "TRIPLE", "AROMATIC", "SINGLE-DOUBLE",
                                       "COORDINATIONAL", "UNUSED", "ANY",    "UP",       "DOWN",
                                       "EITHER"};

// The molecule the callback answers about; writes take the lock, so one runs at a time.
std::mutex WriteLock;
// Set only around the call of the plug-in's procedure and put back to null on both ways out of it,
// so no pointer to the caller's molecule is left behind. The callback has no context argument, so
// it can reach the molecule only through a global.
TSimpleMolecule* CurrentMolecule = nullptr;

// Expects i to lie in 1..NAtoms already; StructureRequestAnswer checks that. An item that matches
// nothing gives an empty text.
AnsiString AtomAnswer(const AnsiString& item, uint32_t i, TSimpleMolecule& m) {
  const TAtomArray& a = *m.FAtom;
  // Two fields split by a zero byte: for carbon "C", the zero byte, then "6". The answer has to
  // travel with its length, because read as a C string it would end after the symbol.
  if (item == "]ATYPE") return TAtomArray::SymbolOfAtom(a.NA(i)) + '\0' + std::to_string(a.NA(i));
  if (item == "]ISOTOP") return std::to_string(a.IZ(i)) + '\0' + std::to_string(std::lround(a.AtomMass(i)));
  if (item == "]CHARGE") return std::to_string(a.NC(i));
  if (item == "]RADICAL") return std::to_string(a.RL(i));
  // The molecule's own count, which the JCAMP-CS and SMD writers give too, so that the formats
  // agree on charged atoms: an ammonium nitrogen with one carbon neighbour answers 3.
  if (item == "]NHYDR") return std::to_string(m.GetImplicitNH(static_cast<int>(i)));
  if (item == "]VALENCY") return std::to_string(a.NV(i));
  if (item == "]COORX") return FixedText(a.RX(i), 8);
  if (item == "]COORY") return FixedText(a.RY(i), 8);
  if (item == "]COORZ") return FixedText(a.RZ(i), 8);
  if (item == "]STEREO") {
    static const char* const marks[4] = {"", "R", "S", "RS"};
    return a.AStereo(i) <= 3 ? marks[a.AStereo(i)] : "";
  }
  if (item == "]COMMENT") return a.ANum(i);
  return {};
}

AnsiString BondAnswer(const AnsiString& item, uint32_t k, TSimpleMolecule& m) {
  const TBondArray& b = *m.FBond;
  // Codes outside 1..11 have no name and give an empty text instead of a read beyond the table.
  if (item == "]BTYPE") return b.TB(k) >= 1 && b.TB(k) <= 11 ? BondTypeNames[b.TB(k) - 1] : "";
  if (item == "]BATOM1") return std::to_string(b.AT(k, 1));
  if (item == "]BATOM2") return std::to_string(b.AT(k, 2));
  if (item == "]STEREO") {
    static const char* const marks[4] = {"", "E", "Z", "EZ"};
    return b.BStereo(k) <= 3 ? marks[b.BStereo(k)] : "";
  }
  return {};
}

}  // namespace

// Finds the parts of a request by searching, not by a strict syntax. "ATOM[12]COORX" gives Keyword
// "ATOM[", Item "]COORX" and Index 12, the digits between the brackets at positions 4 and 7. Text
// behind the first 255 characters is ignored.
TStructureRequest ParseStructureRequest(const AnsiString& Request) {
  static const char* const Keywords[] = {"NATOMS", "NBONDS", "ATOM[",    "BOND[",
                                         "TEXT",   "CHIRAL", "BFORMULA", "MOLWEIGHT"};
  // The items include the closing bracket, so a word matches only directly behind the index.
  static const char* const AtomItems[] = {"]ATYPE", "]ISOTOP", "]CHARGE", "]RADICAL", "]NHYDR",  "]VALENCY",
                                          "]COORX", "]COORY",  "]COORZ",  "]STEREO",  "]COMMENT"};
  static const char* const BondItems[] = {"]BTYPE", "]BATOM1", "]BATOM2", "]STEREO"};
  const AnsiString text = Request.substr(0, 255);
  TStructureRequest r;
  // The first keyword of the list that occurs anywhere in the text wins, so the list order decides
  // when a request contains two of them.
  for (const char* keyword : Keywords)
    if (text.find(keyword) != AnsiString::npos) {
      r.Keyword = keyword;
      break;
    }
  const bool atom = r.Keyword == "ATOM[";
  if (!atom && r.Keyword != "BOND[") return r;
  for (const char* item :
       atom ? std::span<const char* const>(AtomItems) : std::span<const char* const>(BondItems))
    if (text.find(item) != AnsiString::npos) {
      r.Item = item;
      break;
    }
  // close >= open + 2 asks for at least one character between the brackets. Empty brackets, text
  // that is no whole number, zero and negative numbers all leave Index at its default.
  const size_t open = text.find('['), close = text.find(']');
  int32_t index = 0;
  if (open != AnsiString::npos && close != AnsiString::npos && close >= open + 2 &&
      ParseIntText(std::string_view(text).substr(open + 1, close - open - 1), index) && index > 0)
    r.Index = index;
  return r;
}

// The upper bound of the index is checked here, since the parser knows only the text and not the
// molecule. Index > 0 is tested before the cast to unsigned, which would turn a negative number
// into a huge one.
AnsiString StructureRequestAnswer(const AnsiString& Request, TSimpleMolecule& m) {
  const TStructureRequest r = ParseStructureRequest(Request);
  if (r.Keyword == "NATOMS") return std::to_string(m.FAtom->NAtoms());
  if (r.Keyword == "NBONDS") return std::to_string(m.FBond->NBonds());
  if (r.Keyword == "ATOM[")
    return r.Index > 0 && static_cast<uint32_t>(r.Index) <= m.FAtom->NAtoms() ? AtomAnswer(r.Item, r.Index, m)
                                                                              : "";
  if (r.Keyword == "BOND[")
    return r.Index > 0 && static_cast<uint32_t>(r.Index) <= m.FBond->NBonds() ? BondAnswer(r.Item, r.Index, m)
                                                                              : "";
  if (r.Keyword == "TEXT") return m.MoleculeName();
  if (r.Keyword == "CHIRAL") return m.Chiral() != 0 ? "CHIRAL" : "";
  if (r.Keyword == "BFORMULA") return m.DetermineFormula();
  if (r.Keyword == "MOLWEIGHT") {
    // Called for its effect on m: the returned formula is dropped and the weight is read only
    // afterwards.
    m.DetermineFormula();
    return FixedText(m.MolWeight(), 2);
  }
  return {};
}

// The block brings the question and takes the answer, so the request is held in a string before
// SetBlockText replaces it. A null block is ignored; with no write under way the answer is empty.
extern "C" void ZARN_STDCALL AnswerStructureRequest(HGLOBAL Block) {
  if (Block == nullptr) return;
  try {
    const AnsiString request = BlockText(Block);
    const AnsiString answer =
        CurrentMolecule ? StructureRequestAnswer(request, *CurrentMolecule) : AnsiString();
    SetBlockText(Block, answer);
  } catch (...) {
    // An exception must not cross into the plug-in: the request gets an empty answer.
    SetBlockText(Block, "");
  }
}

// Returns false without a message for an empty argument, a format without an absolute plug-in
// path, or a library or procedure that cannot be loaded. A plug-in result of 0 also gives false,
// but after an error box. Other standard exceptions leave as an Exception that names the file.
bool SaveStructureByFilterDll(const AnsiString& FileName, const AnsiString& FormatName,
                              TEditedMolecule* Molecule) {
  if (FileName.empty() || FormatName.empty() || Molecule == nullptr) return false;
  const TChemFormatNode* node = FindFormatNode(FormatName, 10);
  if (node == nullptr || node->LibraryPath.empty() || node->LibraryPath[0] != '/') return false;
  uint16_t result = 0;
  try {
    TDynLibrary library(node->LibraryPath);
    auto put = reinterpret_cast<TPutStructureDataProc>(library.FindProc("PutStructureData"));
    if (put == nullptr) return false;
    // Taken before CurrentMolecule is set and held until it is cleared, because all writes share
    // that one pointer.
    std::lock_guard<std::mutex> lock(WriteLock);
    CurrentMolecule = Molecule;
    try {
      result = put(FileName.c_str(), AnswerStructureRequest);
    } catch (...) {
      CurrentMolecule = nullptr;
      throw;
    }
    CurrentMolecule = nullptr;
  } catch (const ELibraryError&) {
    return false;
  } catch (const std::exception&) {
    throw Exception(GetResString(sCanNotSaveToFile) + FileName);
  }
  if (result == 0) {
    MessageDlg(GetResString(sCanNotSaveToFile) + FileName, mtError, {mbOK});
    return false;
  }
  return true;
}
