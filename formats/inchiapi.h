#pragma once
// The C interface of the IUPAC InChI library (libinchi) as this program uses it: the records that
// cross the library boundary and the prototypes of its exports. Declared here from the library's
// published API; the layouts are guarded so that a mismatch fails the build, not a conversion.

#include <cstddef>
#include <cstdint>

extern "C" {

using inchi_AtNum = int16_t;  // atom numbers and counts
using inchi_SChar = int8_t;   // small signed values
using inchi_Coord = double;

constexpr int inchi_MaxVal = 20;       // neighbours an atom record can list
constexpr int inchi_AtomElLen = 6;     // element symbol with its terminating zero
constexpr int inchi_NumHIsotopes = 3;  // 1H, 2H, 3H
constexpr int inchi_IsotopicShift = 10000;

struct inchi_Atom {
  inchi_Coord x, y, z;
  inchi_AtNum neighbor[inchi_MaxVal];     // 0-based atom indices
  inchi_SChar bond_type[inchi_MaxVal];    // 1 single, 2 double, 3 triple, 4 alternating
  inchi_SChar bond_stereo[inchi_MaxVal];  // 2D wedges, negative at the wide end
  char elname[inchi_AtomElLen];
  inchi_AtNum num_bonds;
  inchi_SChar num_iso_H[inchi_NumHIsotopes + 1];
  inchi_AtNum isotopic_mass;  // 0, or inchi_IsotopicShift + shift from the average mass
  inchi_SChar radical;        // 1 singlet, 2 doublet, 3 triplet
  inchi_SChar charge;
};

struct inchi_Stereo0D {
  inchi_AtNum neighbor[4];
  inchi_AtNum central_atom;
  inchi_SChar type;    // inchi_StereoDoubleBond, inchi_StereoTetrahedral, allene
  inchi_SChar parity;  // 1 odd, 2 even, 3 unknown, 4 undefined
};

struct inchi_Input {
  inchi_Atom* atom;
  inchi_Stereo0D* stereo0D;
  char* szOptions;
  inchi_AtNum num_atoms;
  inchi_AtNum num_stereo0D;
};

struct inchi_Output {
  char* szInChI;
  char* szAuxInfo;
  char* szMessage;
  char* szLog;
};

struct inchi_InputINCHI {
  char* szInChI;
  char* szOptions;
};

struct inchi_OutputStruct {
  inchi_Atom* atom;
  inchi_Stereo0D* stereo0D;
  inchi_AtNum num_atoms;
  inchi_AtNum num_stereo0D;
  char* szMessage;
  char* szLog;
  unsigned long WarningFlags[2][2];
};

// Input record of the AuxInfo readers (bound, never called).
struct inchi_InputData {
  inchi_Input* pInp;
  char szErrMsg[256];
  unsigned long bChiral;
};

using inchi_GetINCHI_t = int(inchi_Input*, inchi_Output*);
using inchi_FreeINCHI_t = void(inchi_Output*);
using inchi_GetStringLength_t = int(char*);
using inchi_GetStructFromINCHI_t = int(inchi_InputINCHI*, inchi_OutputStruct*);
using inchi_FreeStructFromINCHI_t = void(inchi_OutputStruct*);
using inchi_GetINCHIfromINCHI_t = int(inchi_InputINCHI*, inchi_Output*);
using inchi_InputFromAuxInfo_t = int(char*, int, int, inchi_InputData*);
using inchi_FreeInput_t = void(inchi_Input*);
using inchi_CheckINCHI_t = int(const char*, int);
using inchi_GetINCHIKeyFromINCHI_t = int(const char*, int, int, char*, char*, char*);
using inchi_GetStdINCHIKeyFromStdINCHI_t = int(const char*, char*);
using inchi_CheckINCHIKey_t = int(const char*);

}  // extern "C"

// Return codes of the conversions.
constexpr int inchi_RetOkay = 0;
constexpr int inchi_RetWarning = 1;

// Stereo element types.
constexpr int inchi_StereoDoubleBond = 1;
constexpr int inchi_StereoTetrahedral = 2;

// 2D bond stereo at the narrow end (the wide end gets the negative value); 3 leaves a double
// bond's geometry open.
constexpr int inchi_BondStereo1Up = 1;
constexpr int inchi_BondStereo1Either = 4;
constexpr int inchi_BondStereo1Down = 6;
constexpr int inchi_BondStereoDoubleEither = 3;

static_assert(sizeof(inchi_Atom) == 120);
static_assert(offsetof(inchi_Atom, neighbor) == 24);
static_assert(offsetof(inchi_Atom, bond_type) == 64);
static_assert(offsetof(inchi_Atom, bond_stereo) == 84);
static_assert(offsetof(inchi_Atom, elname) == 104);
static_assert(offsetof(inchi_Atom, num_bonds) == 110);
static_assert(offsetof(inchi_Atom, num_iso_H) == 112);
static_assert(offsetof(inchi_Atom, isotopic_mass) == 116);
static_assert(offsetof(inchi_Atom, radical) == 118);
static_assert(offsetof(inchi_Atom, charge) == 119);
static_assert(sizeof(inchi_Stereo0D) == 12);
static_assert(offsetof(inchi_Stereo0D, central_atom) == 8);
static_assert(offsetof(inchi_Stereo0D, type) == 10);
static_assert(offsetof(inchi_Stereo0D, parity) == 11);
static_assert(offsetof(inchi_Input, num_atoms) == 3 * sizeof(void*));
static_assert(offsetof(inchi_OutputStruct, szMessage) == (sizeof(void*) == 8 ? 24 : 12));
