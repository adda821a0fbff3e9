#pragma once
// The field types served by data-type plug-ins: a chain built once at start-up from the plug-in
// host's data-type registry, the questions the program asks about a type by its GUID, and the
// calls into the plug-in that read or change a value.

#include <memory>

#include "platform/graphics/metafile.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/stringlist.h"

namespace schema {

// One plug-in field type, a node of a doubly linked chain. (The plug-in host's registry class
// has the same name; this one is the schema's.)
class TCustomData {
 public:
  // An empty node linked after AParent (nullptr: a chain of its own).
  explicit TCustomData(TCustomData* AParent);
  // Unlinks the node: the predecessor's FNext takes this node's FNext.
  ~TCustomData();
  TCustomData(const TCustomData&) = delete;
  TCustomData& operator=(const TCustomData&) = delete;

  TCustomData* GetLast();

  TGUID FDataID{};
  AnsiString FDLLName;    // the library's full path
  AnsiString FFieldName;  // the first line of the plug-in's description
  std::unique_ptr<TStringList> FMenuItems = std::make_unique<TStringList>();
  bool FIsSearch = false;    // exports SetQuery
  bool FIsMetafile = false;  // exports GetMetafile
  bool FIsText = false;      // exports GetText
  bool FIsWindow = false;    // exports CreateCustomControl
  TCustomData* FParent = nullptr;
  TCustomData* FNext = nullptr;
};

}  // namespace schema

// The head of the chain; nullptr until RegisterPluginFieldTypes has found a type. The chain lives
// until the program ends.
extern schema::TCustomData* PluginFieldTypes;

// Builds the chain from the data-type registry, in its order (replacing a chain built before).
void RegisterPluginFieldTypes();
// Frees the chain (program end, tests).
void ClearPluginFieldTypes();

schema::TCustomData* FindPluginType(const TGUID& ID);
// The 1-based position in the chain; UndefInteger when absent.
int32_t PluginTypeIndex(const TGUID& ID);
// The zero GUID when there is no such position.
TGUID PluginTypeGUID(int32_t Index);
void PluginTypeFieldName(const TGUID& ID, AnsiString& Name);
// The node's list (it keeps it); nullptr when absent.
TStringList* PluginTypeMenuItems(const TGUID& ID);
bool PluginTypeIsSearch(const TGUID& ID);
bool PluginTypeIsMetafile(const TGUID& ID);
bool PluginTypeIsText(const TGUID& ID);
// Whether the type hosts a value in a custom control; DLLName its library then, else empty.
bool PluginTypeWindowDLL(const TGUID& ID, AnsiString& DLLName);
// Loads the type's library by its full path; nullptr when absent or not loadable. The caller frees
// it (FreeLibrary).
HMODULE LoadPluginTypeLibrary(const TGUID& ID);

// Calls into the plug-in: each loads the library for the call and frees it after. An unknown GUID,
// a library that does not load, a missing export or a failing call leave the value as it was and
// give the empty result.

// The value's text (copied; the plug-in's block released).
AnsiString PluginGetText(const TGUID& ID, int32_t DataSize, const void* Data);
// The value's picture; nullptr when none. Width and Height in 0.01 mm and Resolution in pixels per
// inch go in and may come back changed.
std::unique_ptr<TMetafile> PluginGetMetafile(const TGUID& ID, int32_t DataSize, const void* Data,
                                             const void* Structure, int32_t& Width, int32_t& Height,
                                             int32_t& Resolution);
// Lets the plug-in edit the value (Data: a malloc'ed buffer of DataSize bytes or nullptr, replaced
// by the edited value); whether the plug-in reports it edited.
bool PluginEditData(const TGUID& ID, int32_t& DataSize, void*& Data);
// Runs command Verb (1-based in the type's menu items) on the value; whether the value was changed
// and taken back. A change is refused, with a message, when CanModify is false.
bool PluginExecuteVerb(const TGUID& ID, int32_t& DataSize, void*& Data, int32_t Verb, bool CanModify);
