#include "platform/rtl/regional.h"

#include <langinfo.h>
#include <locale.h>

char RegionalDecimalSeparator() {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return '.';
  const char* point = nl_langinfo_l(RADIXCHAR, locale);
  const char separator = point != nullptr && point[0] != '\0' ? point[0] : '.';
  freelocale(locale);
  return separator;
}
