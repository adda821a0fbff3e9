#pragma once
// The molecule record: the binary form in which every structure is stored (the current form,
// which starts with a data-version word, and the old compact form). The operations are members
// of TSimpleMolecule; this header adds the record's limits, errors and the protect code.

#include <cstdint>

#include "platform/rtl/exception.h"

// A molecule that the record cannot hold: the writer refuses it instead of storing another one.
ZARN_DECLARE_EXCEPTION(EMoleculeRecordError, Exception)

// Data versions with a layout change.
constexpr uint16_t dvFirstCurrent = 1024;  // below: not a current record ("Old structure format")
constexpr uint16_t dvQueryBlocks = 1028;   // two screen words, the query mark and query blocks
constexpr uint16_t dvFiveScreens = 1029;
constexpr uint16_t dvStructureCodes = 1031;
constexpr uint16_t dvBrackets = 1032;  // brackets, biradical, RC flag, group numbers, new element codes
constexpr uint16_t dvInChIKey = 1033;  // InChIKey and fragment keys replace the structure codes

// What a record may hold. The header readers refuse more (a guard against damaged data), so the
// writers refuse it too: every record written can be read by every reader.
constexpr int MaxRecordAtoms = 999;
constexpr int MaxRecordBonds = 2000;
constexpr int MaxRecordFragmentCodes = 999;
constexpr int MaxRecordBrackets = 255;
constexpr int MaxRecordSize = 65500;
constexpr int MaxRecordAtomList = 30;
constexpr int StructureCodeSize = 13;
constexpr int FragmentCodeSize = 8;

// Result codes of the file readers.
constexpr int mrAtomCount = -1;  // old record: atom count; current record: any field before the atoms
constexpr int mrBondCount = -2;
constexpr int mrChiral = -3;
constexpr int mrCarbonCount = -4;
constexpr int mrAtom = -5;
constexpr int mrElement = -6;  // current record: also a byte of the query blocks
constexpr int mrBond = -7;
constexpr int mrEnd = -8;  // current record: also a bracket record
constexpr int mrUnC1 = -9;
constexpr int mrUnC2 = -10;
