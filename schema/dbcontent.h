#pragma once
// The field list of a database: the three fixed fields and the user's fields, their stored block
// (one a storage table, in the definition file and in clipboard records), their text description
// "#Database_content" (at the end of view form and table view files), lookups, the matching of two
// lists' fields by name and type, and the binding of dialog plug-ins to fields by name.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"
#include "schema/fielddef.h"

class File;
class TextFile;
class TInt32List;
class TListMaintain;

ZARN_DECLARE_EXCEPTION(EFullContent, Exception)
// A field-matching call without its lists (the match list or a field list).
ZARN_DECLARE_EXCEPTION(EBadList, Exception)

class TFullDBContent;

// The engine's action that applies an edited field list to the database on disk; true when the new
// list was applied.
using TEditAction = std::function<bool(TFullDBContent* OldList, TFullDBContent* NewList, bool IsOldConvert,
                                       bool IsNewAdded, bool isIndex)>;

// Bit 13 of the count word of schema blocks written for data versions above 10.
inline constexpr uint16_t SchemaVersionBit = 0x2000;

class TFullDBContent : public TObject {
 public:
  // A list holding the three fixed fields.
  TFullDBContent();
  ~TFullDBContent() override;
  TFullDBContent(const TFullDBContent&) = delete;
  TFullDBContent& operator=(const TFullDBContent&) = delete;

  // A list from the text description in a file; EFullContent when the file is missing, holds no
  // description or ends early.
  static std::unique_ptr<TFullDBContent> CreateFromFile(const AnsiString& FileName);

  AnsiString primaryFieldName, parentFieldName;  // copied by Assign, read by nothing here

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Copies of every slot of OldList (empty slots stay empty) and its two names.
  void Assign(const TFullDBContent& OldList);
  // Appends a copy of SB; nullptr appends an empty slot.
  void Add(const TSingleBase* SB);
  void Delete(int32_t index);
  // Frees the definition at a valid index and leaves an empty slot.
  void ClearItem(int32_t index);
  void Clear();
  // The definition at a 0-based index; nullptr outside the list or for an empty slot.
  TSingleBase* GetItem(int32_t index) const;
  TSingleBase* SingleBase(int32_t index) const { return GetItem(index); }
  // index == Count appends a copy; otherwise the slot takes a copy of value (nullptr empties it).
  // EListError beyond the count.
  void SetItem(int32_t index, const TSingleBase* value);
  int32_t GetItemIndex(const TSingleBase* Value) const;

  TSingleBase* SBFromName(const AnsiString& FName) const;
  TSingleBase* SBFromID(int32_t AID) const;
  // The position of a field by name and type (-1: any type); -1 when none.
  int32_t FindField(const AnsiString& FieldName, int32_t FieldType) const;
  // Whether a user field is a "Date" warning after its date; with a list, every such position is
  // appended to it.
  bool hasNotifyDates(TInt32List* specialList = nullptr) const;
  void SetProtectedFlag(int32_t Index, bool Value);

  // For each source position, the destination position of the same field or -1.
  void AutoFieldMatch(const TFullDBContent& DestinationContent, TInt32List& SourceToDestination,
                      bool ignoreFieldTypes) const;

  // The "Database content" dialog and the field-matching dialog (registered by the schema's window
  // library; without one both answer as cancelled).
  bool EditContent(TObject* AOwner, TListMaintain* AllLists, const TEditAction& EditAction, int32_t ANRec);
  bool ManualFieldMatch(TFullDBContent* DestinationContent, const AnsiString& SourceName,
                        const AnsiString& DestinationName, const AnsiString& FilterString,
                        TInt32List* SourceToDestination, bool DisplayDoublyOptions, AnsiString& DupFileName,
                        AnsiString& BadFileName, AnsiString& LogFileName, bool displayDialog);

  // The field block of one storage table (-1: every field). Results: bytes written or read, -1 on
  // failure (a failed read keeps the fields read before it).
  int32_t SaveToFile(File& F, int32_t TableIndex, int32_t DataVersion) const;
  int32_t SaveToStream(TStream& Stream, int32_t TableIndex, int32_t dataVersion) const;
  int32_t LoadFromFile(int F, int32_t DataVersion);
  int32_t LoadFromStream(TStream& Stream, int32_t DataVersion);

  // Writes the text description; true when no input or output error occurred.
  bool SaveAsText(TextFile& T) const;
  void BindDialogPlugins();

 private:
  std::vector<std::unique_ptr<TSingleBase>> FItems;
};

// The dialogs that the field list opens, registered by the schema's window library at start-up and
// by test programs.
struct TContentDialogServices {
  std::function<bool(TFullDBContent& Content, TObject* AOwner, TListMaintain* AllLists,
                     const TEditAction& EditAction, int32_t ANRec)>
      EditContent;
  // Called for a list with slots, after DupFileName and BadFileName were emptied.
  std::function<bool(TFullDBContent& Source, TFullDBContent* DestinationContent, const AnsiString& SourceName,
                     const AnsiString& DestinationName, const AnsiString& FilterString,
                     TInt32List* SourceToDestination, bool DisplayDoublyOptions, AnsiString& DupFileName,
                     AnsiString& BadFileName, AnsiString& LogFileName, bool displayDialog)>
      ManualFieldMatch;
};

void RegisterContentDialogServices(TContentDialogServices services);
const TContentDialogServices& ContentDialogServices();
