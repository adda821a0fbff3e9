#ifndef ZARN_PLATFORM_RTL_HOSTABI_H
#define ZARN_PLATFORM_RTL_HOSTABI_H
/* The binary interface between Zarn and its plug-in libraries, in plain C so that a plug-in can
 * be built from any language with a C compiler's view of these types.
 *
 * - Plug-ins are shared libraries; the program binds their exports by exact name with C linkage.
 * - Texts are 8-bit, zero-terminated, Windows-1252.
 * - GUIDs are 16 bytes in the Windows layout: a 32-bit and two 16-bit little-endian words, then
 *   eight bytes.
 * - Booleans are one byte: zero false, anything else true.
 * - Data blocks are global memory blocks made, sized and freed only through the five block
 *   functions that the program exports, so that a block made by one side can be freed by the
 *   other. The only hand-over through the C library is the text of GetText: the plug-in allocates
 *   it with malloc and the program releases it with free. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The calling-convention keyword of the exports: x86-64 Linux has one convention. */
#define ZARN_STDCALL

/* Marks a plug-in's export (use it with extern "C" in C++). */
#define ZARN_PLUGIN_EXPORT __attribute__((visibility("default")))

typedef uint8_t ZarnBool;

typedef struct TGUID {
  uint32_t D1;
  uint16_t D2;
  uint16_t D3;
  uint8_t D4[8];
} TGUID;

typedef struct TPluginRect {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
} TPluginRect;

/* ---- global memory blocks ---- */

/* A handle names a block; 0 is no block. */
typedef struct TGlobalBlock* HGLOBAL;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_DDESHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

/* A new block of exactly Bytes bytes (zero-filled with GMEM_ZEROINIT); 0 when memory runs out. */
HGLOBAL GlobalAlloc(uint32_t Flags, size_t Bytes);
/* The block's bytes (valid until it is freed); each lock counts. 0 for no block. */
void* GlobalLock(HGLOBAL Mem);
/* Takes back one lock; non-zero while the block is still locked. */
int GlobalUnlock(HGLOBAL Mem);
/* The size that GlobalAlloc was asked for; 0 for no block. */
size_t GlobalSize(HGLOBAL Mem);
/* Frees the block, locked or not; gives 0. */
HGLOBAL GlobalFree(HGLOBAL Mem);

/* ---- the program's automation object ---- */

/* Fills the program's Variant at Result with a new application automation object (releasing what
 * it held); leaves it empty when none can be made. */
void getZarnObject(void* Result);

/* ---- windows ---- */

/* Windows cross the boundary as 32-bit handles of the program's table of live windows (never
 * pointers; a handle is never reused). The program's widget (a QWidget*) of the window whose handle
 * this is, so that a plug-in can put its own widgets into it; 0 for a handle of no live window. */
void* ZarnWidgetFromHandle(int32_t Handle);

/* ---- metafiles ---- */

/* Pictures handed out by the automation interface cross as 32-bit handles of the program's table of
 * live metafiles (never pointers; a handle is never reused). The bytes are an Enhanced Metafile's
 * file image: with Data, up to Size of them are copied there and their count is the answer; without
 * Data, the answer is the metafile's size. 0 for a handle of no live metafile. */
uint32_t ZarnMetafileBits(int32_t Handle, uint32_t Size, uint8_t* Data);
/* Deletes the metafile; 0 for a handle of no live metafile, so that a second delete is harmless.
 * Metafiles never deleted are freed when the program ends. */
ZarnBool ZarnDeleteMetafile(int32_t Handle);

/* ---- exports of plug-in libraries, by kind ---- */

/* Data-type plug-ins. The data of a field is an opaque byte block. */
typedef void(ZARN_STDCALL* TGetDataIDProc)(TGUID* DataID);
/* First line: the field name of the type; each further line: the caption of one verb. */
typedef const char*(ZARN_STDCALL* TGetDataDescriptionProc)(void);
typedef ZarnBool(ZARN_STDCALL* TExecuteVerbProc)(int32_t ApplicationHandle, HGLOBAL* Data, int32_t Verb);
typedef ZarnBool(ZARN_STDCALL* TEditDataProc)(int32_t ApplicationHandle, HGLOBAL* Data);
/* Gives an enhanced metafile as a block holding the bytes of an EMF file (0 for none); the
 * program frees the block. Width and Height are in hundredths of a millimetre. */
typedef HGLOBAL(ZARN_STDCALL* TGetMetafileProc)(int32_t DataSize, const void* Data, const void* Structure,
                                                int32_t* Width, int32_t* Height, int32_t* Resolution);
/* A text allocated with malloc (or 0); the program releases it with free after unloading the
 * library. */
typedef char*(ZARN_STDCALL* TGetTextProc)(int32_t DataSize, const void* Data);
/* Exported by data types that can be searched; its arguments are those of the search kind. */
typedef ZarnBool(ZARN_STDCALL* TSetQueryProc)(const void* AData, int32_t ADataSize, ZarnBool* OpenRequest);

/* Graphic plug-ins (GetDataID and GetMetafile as above). Bitmap: 0 or a new block holding a
 * bitmap file image, freed by the program. */
typedef void(ZARN_STDCALL* TGetGraphicInfoProc)(int32_t* FieldType, int32_t* ArraySize, int32_t* AtomAssigned,
                                                int32_t* RangeFlag, HGLOBAL* Bitmap,
                                                const char** Description);
typedef const char*(ZARN_STDCALL* TInvokeGraphicServiceProc)(int32_t Command, int32_t DataLength,
                                                             const void* Data, const void* Structure);

/* Service plug-ins. Command 0 gives in Data a new block with the service data text; commands 1 to
 * 99 get 0 or a block with the current structure, which the plug-in may free (setting Data to 0). */
typedef ZarnBool(ZARN_STDCALL* TInvokeServiceProc)(int32_t Command, HGLOBAL* Data);
/* Copies at most MaxLen characters of the menu item name and gives how many it copied. */
typedef int32_t(ZARN_STDCALL* TGetMenuItemNameProc)(char* Buffer, int32_t MaxLen);
typedef void(ZARN_STDCALL* TSetApplicationProc)(int32_t ApplicationHandle);
/* The address of the program's automation variant holding a new application object. */
typedef void(ZARN_STDCALL* TSetZarnProc)(void* Zarn);

/* Search plug-ins (SetQuery as above). All search threads call SearchData at once: it must be reentrant. */
typedef ZarnBool(ZARN_STDCALL* TSearchDataProc)(const void* AData, const void* AStructure, int32_t ADataSize,
                                                float* RFactor);

/* Format plug-ins: Name and Ext are buffers of 256 bytes. */
typedef void(ZARN_STDCALL* TGetFormatDescriptionProc)(char* Name, char* Ext, int32_t* FieldType,
                                                      int32_t* ArraySize, int32_t* RangeFlag,
                                                      int32_t* AtomAssigned, int32_t* PictureType);

/* Reading: the plug-in makes a block of NRow rows of ArraySize numbers (4 bytes each, twice as many for
 * a range field; X then Y for a packed array) and hands it over in Data; the program frees it. */
typedef ZarnBool(ZARN_STDCALL* TLoadCustomFormatProc)(const char* FileName, HGLOBAL* Data, int32_t* ArraySize,
                                                      int32_t* NRow);
/* Writing: the program's block of rows in the same layout, freed by the program after the call. */
typedef void(ZARN_STDCALL* TSaveCustomFormatProc)(const char* FileName, HGLOBAL Data);

/* Help plug-ins: Title and FileName are buffers of 1001 bytes. */
typedef void(ZARN_STDCALL* TGetHelpDescriptionProc)(char* Title, char* FileName);

/* Structure-format plug-ins: Block is a zero-filled block of 65,500 bytes that receives three
 * zero-terminated texts: the format type as a decimal number, the format name and the file pattern. */
typedef void(ZARN_STDCALL* TGetChemFormatNameProc)(HGLOBAL Block);
/* Reading: the plug-in reads the file named in FileName and writes the answer to the request in
 * Request over the request. Writing: the plug-in writes FileName, asking for each datum by putting a
 * request into a block of its own and calling Callback, which writes the answer over it; 0 is failure. */
typedef void(ZARN_STDCALL* TGetStructureDataProc)(HGLOBAL Request, HGLOBAL FileName);
typedef void(ZARN_STDCALL* TStructureRequestCallback)(HGLOBAL Request);
typedef uint16_t(ZARN_STDCALL* TPutStructureDataProc)(const char* FileName, TStructureRequestCallback Callback);

/* Import and export plug-ins: Name and Ext are buffers of MaxLen + 1 bytes. */
typedef ZarnBool(ZARN_STDCALL* TGetMultiFormatNameProc)(char* Name, char* Ext, int32_t MaxLen,
                                                        int32_t* FormatType);

/* Record-transfer exports of import and export plug-ins. Mode: 1 for GetFieldCount; 0 export, 1 import
 * for PrepareFile. Name is a buffer of BufLen + 1 bytes. A record travels as two blocks (0 for an
 * empty one): the structure value and the values of the plug-in's own fields one after another, each
 * in the program's stored value layout. WriteToFile answers 0 to stop the export; ReadFromFile
 * answers non-zero when it returned a record, whose blocks the program frees. */
typedef int32_t(ZARN_STDCALL* TGetFieldCountProc)(const char* FileName, int32_t Mode);
typedef ZarnBool(ZARN_STDCALL* TGetFieldInfoProc)(int32_t Index, int32_t BufLen, char* Name, int32_t* FieldType,
                                                  int32_t* ArraySize, int32_t* AtomValue, int32_t* RangeValue,
                                                  int32_t* Reserved, ZarnBool* Required);
typedef ZarnBool(ZARN_STDCALL* TPrepareFileProc)(const char* FileName, int32_t Mode, int32_t* RecordCount);
typedef ZarnBool(ZARN_STDCALL* TWriteToFileProc)(HGLOBAL* Structure, HGLOBAL* Data);
typedef ZarnBool(ZARN_STDCALL* TReadFromFileProc)(HGLOBAL* Structure, HGLOBAL* Data);
typedef ZarnBool(ZARN_STDCALL* TFinalizeDataTransferProc)(void);

/* Dialog plug-ins: the three texts are zero-filled buffers of 1000 bytes. */
typedef ZarnBool(ZARN_STDCALL* TGetDialogParametersProc)(char* DatabaseName, char* FieldName,
                                                         char* ButtonCaption, int32_t* FieldType,
                                                         int32_t* ArraySize, ZarnBool* IsRange,
                                                         ZarnBool* IsAtomAssigned);
typedef void(ZARN_STDCALL* TDisplayDialogProc)(int32_t ApplicationHandle);

/* The custom control of a data-type plug-in, identified by the window object it gives. */
typedef int64_t(ZARN_STDCALL* TCreateCustomWindowProc)(int32_t ApplicationHandle, int32_t ParentHandle,
                                                       TPluginRect DataRect);
typedef void(ZARN_STDCALL* TDestroyCustomWindowProc)(int64_t WinObject);
typedef void(ZARN_STDCALL* TGetCustomDataProc)(int64_t WinObject, HGLOBAL* MemHandle);
typedef void(ZARN_STDCALL* TSetCustomDataProc)(int64_t WinObject, int32_t DataSize, const void* PData,
                                               const void* PStructure);
typedef void(ZARN_STDCALL* TSetDirectoryProc)(int64_t WinObject, const char* Directory);
typedef void(ZARN_STDCALL* TSetCustomCanModifyProc)(int64_t WinObject, ZarnBool Value);
typedef ZarnBool(ZARN_STDCALL* TGetCustomIsModifiedProc)(int64_t WinObject);
typedef void(ZARN_STDCALL* TResizeControl)(int64_t WinObject, int32_t Left, int32_t Top, int32_t Width,
                                           int32_t Height);

#ifdef __cplusplus
}
#endif

#endif
