#include "records/valuetext.h"

#include "platform/rtl/sysutils.h"

AnsiString RealExponentText(float Value) {
  AnsiString text = FloatToStrF(Value, ffExponent, 12, 4, TFormatSettings{});
  if (text.size() < 20) text.insert(0, 20 - text.size(), ' ');
  return text;
}
