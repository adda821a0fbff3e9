#ifndef ZARN_PLATFORM_RTL_GLOSSARYABI_H
#define ZARN_PLATFORM_RTL_GLOSSARYABI_H
/* The glossary library's part of the binary interface (hostabi.h): its name browser, which the
 * structure editor opens through the export DisplayFromAX. A method pointer is its code and the
 * object it runs on; the selection callback gets that object, the sender, the picked atom and bond
 * and the address of the shown molecule's Variant (valid during the call, owned by the library).
 * AppHandle is the application window's handle (ZarnWidgetFromHandle). */

#include <stdint.h>

#include "platform/rtl/hostabi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TMethod {
  void* Code;
  void* Data;
} TMethod;
typedef void(ZARN_STDCALL* TChemGlosOnSelectionProc)(void* Data, void* Sender, int32_t SelAtom,
                                                     int32_t SelBond, const void* Molecule);
typedef void(ZARN_STDCALL* TDisplayGlossary)(int32_t AppHandle, TMethod Callback);

#ifdef __cplusplus
}
#endif

#endif
