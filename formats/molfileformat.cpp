/*
 * Converts between the fixed-column texts and codes of molfiles and the values of the molecule
 * model. Most translations come in pairs, one for reading and one for writing, and a change to one
 * side usually needs its counterpart changed too. The functions keep no state of their own: they
 * work on plain values, one atom or a string, and just the two error functions touch a whole
 * molecule. Number parsing tries a quick path first and falls back to the runtime.
 */
#include "formats/molfileformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/undef.h"
#include "molecule/atomarray.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

bool MolfileFieldToInt(std::string_view field, int32_t& value) {
  // Short plain numbers, [-]digits, directly; anything else through the runtime's conversion.
  if (field.size() <= 9) {
    std::size_t i = !field.empty() && field[0] == '-' ? 1 : 0;
    int32_t v = 0;
    bool digits = i < field.size();
    for (std::size_t k = i; k < field.size() && digits; ++k) {
      digits = field[k] >= '0' && field[k] <= '9';
      v = v * 10 + (field[k] - '0');
    }
    if (digits) {
      value = i ? -v : v;
      return true;
    }
    if (field.empty()) {
      value = 0;
      return true;
    }
  }
  return TryStrToInt(field, value);
}

bool MolfileFieldToReal(std::string_view field, double& value) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.empty()) {
    value = 0;
    return true;
  }
  // The common form, [-]digits[.digits] with few digits, converts directly: the digits as an exact
  // integer divided by an exact power of ten is the correctly rounded value.
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = field[0] == '-' ? 1 : 0;
  uint64_t mantissa = 0;
  // decimals is -1 until the point is seen and then counts the digits after it. "-1.25" ends with
  // mantissa 125, digits 3 and decimals 2, giving -(125 / 100).
  int digits = 0, decimals = -1;
  bool plain = i < field.size();
  for (; i < field.size() && plain; ++i) {
    const char c = field[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else {
      // A second point, or any other character, ends the quick path.
      plain = c == '.' && decimals < 0;
      decimals = 0;
    }
  }
  // Fifteen digits stay below 2^53 and are exact in a double, and they keep the index within
  // kPowers. A longer field may wrap the mantissa, but this test then discards it.
  if (plain && digits > 0 && digits <= 15) {
    const double v = static_cast<double>(mantissa) / kPowers[decimals < 0 ? 0 : decimals];
    value = field[0] == '-' ? -v : v;
    return true;
  }
  // A local copy, so the period is accepted whatever the global separator is and the global
  // settings stay unchanged.
  TFormatSettings period = FormatSettings;
  period.DecimalSeparator = '.';
  return TryStrToFloat(field, value, period);
}

void AppendMolfileError(TSimpleMolecule& mol, const AnsiString& text) {
  AnsiString errors = mol.GetLastError();
  if (!errors.empty()) errors += "\r\n";
  mol.SetLastError(errors + text);
}

// On failure value is left as it was. The molecule no longer has its atoms then, so a caller must
// stop reading into it.
bool ParseMolfileField(TSimpleMolecule& mol, std::string_view field, int messageId, uint16_t& value) {
  int32_t v = 0;
  if (MolfileFieldToInt(field, v) && v >= 0) {
    value = static_cast<uint16_t>(v);
    return true;
  }
  AppendMolfileError(mol, GetResString(messageId) + "- " + AnsiString(field));
  mol.MoleculeZero();
  return false;
}

void ApplyChargeCode(int32_t code, TSingleAtom& atom) {
  int radical = 0;
  int charge = 0;
  if (code == 4) {
    radical = 1;
  } else if (code == 9) {
    radical = 2;
  } else if (code != 0) {
    // The code counts down from 4: 1 gives +3, 3 gives +1, 5 gives -1. Clamping before the
    // subtraction keeps an extreme code from overflowing it.
    charge = 4 - std::clamp(code, -8, 12);  // any code outside gives a clamped charge below anyway
  }
  atom.NC = static_cast<int8_t>(charge < -7 ? -7 : (charge > 8 ? 8 : charge));
  // Just the two low bits hold the radical; the others in RL are kept.
  atom.RL = static_cast<uint8_t>((atom.RL & ~3) | radical);
}

void ApplyAtomListLine(std::string_view line, int32_t entries, TSingleAtom& atom) {
  entries = std::min(entries, 30);
  if (line.size() >= 5 && (line[4] == 'T' || line[4] == 't'))
    atom.Special = static_cast<uint8_t>((atom.Special & ~asAtomList) | asNegatedList);
  std::fill(std::begin(atom.AList), std::end(atom.AList), 0);
  int stored = 0;
  for (int e = 1; e <= entries; ++e) {
    int32_t code = 0;
    // Entry 1 sits in columns 11 to 14, entry 2 in 15 to 18. Skipped codes leave no gap, because
    // stored advances just for accepted ones, and the unused slots stay 0.
    if (MolfileFieldToInt(MolfileColumns(line, 4 * e + 7, 4 * e + 10), code) && code >= 1 && code <= 255)
      atom.AList[stored++] = static_cast<uint8_t>(code);
  }
}

void ApplyValenceField(int32_t field, TSingleAtom& atom) {
  int nv = field;
  if (field == 0) {
    nv = TAtomArray::ValencyOfAtom(atom.NA);
  } else if (field == 15) {
    nv = 0;
  }
  // Valences outside 0 to 8 are stored as 0.
  atom.NV = static_cast<uint8_t>(nv < 0 || nv > 8 ? 0 : nv);
}

int32_t ChargeRadicalCode(int charge, int radical, bool fileWriter, bool separate) {
  int32_t code = 0;
  if (charge >= -3 && charge <= 3 && charge != 0) code = 4 - charge;
  // A radical replaces the charge code. Charge +1 with radical 1 goes from 3 to 4, and then to 0
  // when separate is set.
  if (radical == 1 || (radical == 2 && !fileWriter)) {
    code = 4;
  } else if (radical == 2) {
    code = 9;
  }
  if (separate && charge != 0 && (radical == 1 || radical == 2)) code = 0;
  return code;
}

int32_t ValenceField(const TSingleAtom& atom, bool fileWriter) {
  const int def = TAtomArray::ValencyOfAtom(atom.NA);
  if (atom.NV == def) return 0;
  if (fileWriter && atom.NV > 3 && ((atom.NA == 7 && atom.NC == 1) || (atom.NA == 5 && atom.NC == -1)))
    return 0;
  // 0 already means the default valence, so a true valence of 0 needs 15, which ApplyValenceField
  // turns back.
  if (atom.NV == 0) return 15;
  return atom.NV;
}

uint8_t TopologyToSpecial(int32_t field) {
  // The two numberings are swapped: field 1 becomes code 2, and field 2 becomes code 1.
  return field == 1 ? 2 : (field == 2 ? 1 : 0);
}

int32_t SpecialToTopology(uint8_t special) {
  // Codes 4 and 5 share the fields of 1 and 2, so reading the field back gives 1 or 2.
  if (special == 1 || special == 4) return 2;
  if (special == 2 || special == 5) return 1;
  return 0;
}

int32_t RadicalPropertyValue(int radical) {
  return radical == 1 ? 2 : (radical == 2 ? 3 : 0);
}

int32_t PackTextPosition(double x, double y) {
  // Written as a negated range test so that NaN fails it too. The limit keeps the scaled value, at
  // most 32500, within a signed 16-bit number.
  if (!(x >= -32.5 && x <= 32.5 && y >= -32.5 && y <= 32.5)) return UndefInteger;
  const auto lo = static_cast<int16_t>(std::nearbyint(x * 1000));
  const auto hi = static_cast<int16_t>(std::nearbyint(y * 1000));
  // The unsigned casts keep a negative low half from spreading its sign into the high half. x 1.5
  // and y -2 become 1500 and -2000, packed as 0xF83005DC.
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16) |
                              static_cast<uint16_t>(lo));
}

bool UnpackTextPosition(int32_t packed, double& x, double& y) {
  if (packed == UndefInteger) return false;
  const auto u = static_cast<uint32_t>(packed);
  // The signed 16-bit casts bring the signs back: 0xF830 is -2000 again, hence -2.
  x = static_cast<int16_t>(u & 0xFFFF) / 1000.0;
  y = static_cast<int16_t>(u >> 16) / 1000.0;
  return true;
}

void AppendInt(AnsiString& s, int64_t value, int width) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  const auto len = static_cast<int>(r.ptr - buf);
  // width is a minimum: 42 in width 6 gets four blanks, and a longer number is written in full.
  if (len < width) s.append(static_cast<std::size_t>(width - len), ' ');
  s.append(buf, r.ptr);
}

void AppendReal(AnsiString& s, double value, int width, int decimals) {
  char buf[400];
  if (value == 0) value = 0;  // no "-0.0000"
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  const auto len = static_cast<int>(r.ptr - buf);
  if (len < width) s.append(static_cast<std::size_t>(width - len), ' ');
  s.append(buf, r.ptr);
}
