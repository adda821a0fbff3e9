#pragma once
// Structure-format plug-ins: the list of their formats, reading a structure through a plug-in by
// asking it one question at a time, and writing one by answering its questions. Plug-ins are shared
// libraries loaded by absolute path; their blocks are the host's global memory blocks.

#include <cstdint>
#include <optional>

#include "formats/structfiles/formatnames.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/types.h"

class TDrawMolecule;
class TEditedMolecule;
class TSimpleMolecule;

// The structure-format plug-in registry of the plug-in host, registered at start-up: its record
// count and the copy of record Index (1-based) into zero-filled buffers of MaxLen + 1 bytes.
struct TStructurePluginRegistry {
  int32_t (*Count)() = nullptr;
  bool (*Info)(int32_t Index, int32_t MaxLen, char* LibraryPath, char* FormatName, char* Extensions,
               int32_t& FormatType) = nullptr;
};
void RegisterStructurePluginRegistry(const TStructurePluginRegistry& Registry);

constexpr size_t PluginBlockSize = 65500;

// Replaces the list by the registry's formats in registry order, keeping behind them the formats
// registered by library that the registry does not hold; true when the registry held any.
bool LoadFormatList();
// The format a library offers; none when it is not an absolute path, does not load, lacks
// GetChemFormatName or gives a type that is no whole number.
std::optional<TChemFormatNode> ReadFormatDll(const AnsiString& LibraryPath);
// Appends the library's format unless one of the same name (exact) and type is listed; true when
// appended.
bool RegisterFormatDll(const AnsiString& LibraryPath);
void FreeFormatList();

// Reads FileName through the readable format of that name; nullptr when there is none, its library
// or export is missing, or the plug-in gives no atoms. Other faults raise with "Bad format of file: ".
TDrawMolecule* LoadStructureByFilterDll(const AnsiString& FileName, const AnsiString& FormatName);
// Writes Molecule through the writable format of that name; false when the names are empty, there is
// no such format, its library or export is missing, or the plug-in reports failure (after the error
// box "Can not save to file: "). Writes run one at a time.
bool SaveStructureByFilterDll(const AnsiString& FileName, const AnsiString& FormatName,
                              TEditedMolecule* Molecule);

// The callback that PutStructureData gets: answers the request in Block about the molecule being
// written, the answer cut to fit the block with its NUL.
extern "C" void ZARN_STDCALL AnswerStructureRequest(HGLOBAL Block);

// A recognised request: its keyword (NATOMS, NBONDS, ATOM[, BOND[, TEXT, CHIRAL, BFORMULA, MOLWEIGHT),
// the item keyword of an atom or bond request and its index (0 when missing).
struct TStructureRequest {
  AnsiString Keyword;
  AnsiString Item;
  int32_t Index = 0;
};
TStructureRequest ParseStructureRequest(const AnsiString& Request);
// The answer to Request about Molecule (empty for an unrecognised request).
AnsiString StructureRequestAnswer(const AnsiString& Request, TSimpleMolecule& Molecule);
