#pragma once
// Binding of the optional abbreviation-group library ("Tarvik.so" beside the program). It is loaded
// on first use; while it is missing the wrappers give empty names, zero counts, an all-zero
// composition and index 0, so the program keeps working with reduced results.

#include <cstdint>

#include "platform/rtl/types.h"

constexpr int GroupCompositionSize = 255;  // byte k: atoms of element code k + 1
constexpr int GroupAtomBufferSize = 6000;  // 50 atom records
constexpr int GroupBondBufferSize = 1280;  // 80 bond records

// Loads the library and binds its functions when no library is held.
void LoadGroupLibrary();
// Releases the library (at program end).
void FreeGroupLibrary();
// The file that LoadGroupLibrary loads; by default "Tarvik.so" in the program's folder.
AnsiString GroupLibraryFileName();
void SetGroupLibraryFileName(const AnsiString& FileName);

void GroupLibMWFormula(int32_t GroupIndex, uint8_t (&Composition)[GroupCompositionSize]);
// The caller gives buffers of GroupAtomBufferSize and GroupBondBufferSize bytes.
void GroupLibMolecule(int32_t GroupIndex, int32_t& AtomCount, int32_t& BondCount, void* Atoms, void* Bonds);
AnsiString GroupLibNames();
// Form 0 (false) or form 1 (true) of the group's name.
AnsiString GroupLibSingleName(int32_t GroupIndex, bool Form);
int32_t GroupLibIndex(const AnsiString& Name);
