/* A help plug-in written in C: the host interface header is plain C. */
#include <string.h>

#include "platform/rtl/hostabi.h"

ZARN_PLUGIN_EXPORT void GetHelpDescription(char* Title, char* FileName) {
  strcpy(Title, "Sample help");
  strcpy(FileName, "SAMPLE.hlp");
}
