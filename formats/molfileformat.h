#pragma once
// The molfile layout shared by the readers and writers: fields cut by their columns, the field
// conversions, the codes of the atom and bond blocks and their meaning in the molecule model, the
// packed positions of structure text entries and the fixed-width number texts.

#include <cstdint>
#include <string_view>

#include "molecule/atomrecords.h"
#include "platform/rtl/types.h"

class TSimpleMolecule;

// Columns first..last (1-based, inclusive) of a line, without leading and trailing blanks; the part
// that is there when the line is shorter.
inline std::string_view MolfileColumns(std::string_view line, int first, int last) {
  const auto from = static_cast<std::size_t>(first - 1);
  if (from >= line.size()) return {};
  std::string_view field = line.substr(from, static_cast<std::size_t>(last - first + 1));
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

// Integer and real conversions of a trimmed field; empty text is 0. Blanks around the number, a sign
// and the period as decimal separator are accepted, as the runtime's conversions accept them.
bool MolfileFieldToInt(std::string_view field, int32_t& value);
bool MolfileFieldToReal(std::string_view field, double& value);

// The readers' field conversion: empty text is 0; a value of 0 or more is stored as a 16-bit number
// and succeeds. Otherwise the string-table text messageId, "- " and the field text are appended to
// the molecule's failure texts (after CR LF when there are some), the molecule is emptied and the
// result is false.
bool ParseMolfileField(TSimpleMolecule& mol, std::string_view field, int messageId, uint16_t& value);

// Appends a failure text to the molecule's FLastError, after CR LF when it is not empty.
void AppendMolfileError(TSimpleMolecule& mol, const AnsiString& text);

// Charge and radical code of the atom block (columns 37 to 39) into the atom's charge and radical.
void ApplyChargeCode(int32_t code, TSingleAtom& atom);
// Valence field (columns 49 to 51) into NV: 0 the element's default, 15 valence 0, else the value.
void ApplyValenceField(int32_t field, TSingleAtom& atom);
// One line of the atom list block into the list atom: "T" in column 5 negates the list, then the
// first `entries` element codes (at most 30; codes outside 1..255 are skipped).
void ApplyAtomListLine(std::string_view line, int32_t entries, TSingleAtom& atom);

// The code that the writers put into columns 37 to 39. fileWriter: SDFSave (radical 2 gets 9),
// else StructureToMolfile (any radical gives 4). separate: charge and radical together give 0, both
// going to the properties block (text writer always, file writer in the V2000 form).
int32_t ChargeRadicalCode(int charge, int radical, bool fileWriter, bool separate);
// The valence field that the writers put into columns 49 to 51; fileWriter adds the exceptions of
// four-valent N+ and B-.
int32_t ValenceField(const TSingleAtom& atom, bool fileWriter);

// Topology field of the bond block from and into the bond's query code.
uint8_t TopologyToSpecial(int32_t field);
int32_t SpecialToTopology(uint8_t special);

// Number of an "M  RAD" entry for a radical (1 -> 2, 2 -> 3; 0 for none).
int32_t RadicalPropertyValue(int radical);

// Packed position of a structure text entry: round(x * 1000) in the low and round(y * 1000) in the
// high 16 bits, each a signed 16-bit number; the undefined integer outside -32.5 .. 32.5.
int32_t PackTextPosition(double x, double y);
// The halves again; false for the undefined integer.
bool UnpackTextPosition(int32_t packed, double& x, double& y);

// Number texts of the writers, right-aligned in width characters.
void AppendInt(AnsiString& s, int64_t value, int width);
void AppendReal(AnsiString& s, double value, int width, int decimals);
