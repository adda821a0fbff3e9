/*
 * Writes a float in exponent notation, right-aligned with blanks to 20 or 15 characters; longer
 * text is kept whole.
 */
#include "records/valuetext.h"

#include "platform/rtl/sysutils.h"

AnsiString RealExponentText(float Value) {
  AnsiString text = FloatToStrF(Value, ffExponent, 12, 4, TFormatSettings{});
  if (text.size() < 20) text.insert(0, 20 - text.size(), ' ');
  return text;
}

AnsiString ExponentText15(float Value) {
  AnsiString text = FloatToStrF(Value, ffExponent, 7, 4, TFormatSettings{});
  if (text.size() < 15) text.insert(0, 15 - text.size(), ' ');
  return text;
}
