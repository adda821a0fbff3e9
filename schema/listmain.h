#pragma once
// One value list: the items (an ID and a name each) of a list file, with the parent IDs of a
// hierarchy or the factors A and B of measure units. Lookups by ID, by name, of parents and unit
// factors; appending names met in imported data; unit conversion; type change; reading and
// writing its file.
//
// Search threads look items up while import threads append: the items are guarded by a
// reader-writer lock, shared by lookups and taken alone by every change, load and write. Message
// boxes are shown with the lock released.

#include <cstdint>
#include <memory>
#include <shared_mutex>

#include "core/virtarray.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"
#include "schema/listlines.h"
#include "schema/listtypes.h"

class TListMain : public TObject {
 public:
  // The list of a file, loaded at once; a name without folder is taken from the current folder.
  // With ltAny the type is recognised from the file's content.
  TListMain(const AnsiString& FileName, TListType ListType);
  // Writes a modified list to its file first (failures are ignored).
  ~TListMain() override;
  TListMain(const TListMain&) = delete;
  TListMain& operator=(const TListMain&) = delete;

  // A list built from delivered text; it keeps FileName but never writes to it. EListException
  // when the text names no known type.
  static std::unique_ptr<TListMain> CreateFromString(const AnsiString& StringData,
                                                     const AnsiString& FileName);

  // The type that the file's first line shows, or ltAny.
  static TListType FileType(const AnsiString& FileName);
  // "" means the list's own file.
  bool LoadFromFile(const AnsiString& FileName = "");
  bool SaveToFile(const AnsiString& FileName = "");

  TListType ListType() const;
  void SetListType(TListType value);
  int32_t NumberItems() const;
  const AnsiString& FileName() const { return FFileName; }
  // The file name without folder, cut at its first ".", trimmed and with a to z upper-cased.
  AnsiString ListName() const;
  bool Modified() const;
  bool IsRemote() const { return FIsRemote; }
  AnsiString ListItem(int32_t ItemNo) const { return GetContentName(ItemNo); }
  int32_t IDItem(int32_t index) const { return GetContentID(index); }

  // Positions count from 0; ItemNo from 1.
  int32_t GetContentID(int32_t index) const;
  AnsiString GetContentName(int32_t ItemNo) const;
  int32_t GetIDPosition(int32_t ItemID) const;
  AnsiString GetIDName(int32_t ItemID) const;
  // GetIDName of a list that may be missing: "" for none.
  static AnsiString GetIDName(const TListMain* list, int32_t ItemID);
  int32_t GetNameID(const AnsiString& Name) const;
  int32_t GetParentID(int32_t ItemID) const;
  AnsiString GetParentName(int32_t ItemID) const;
  // The names from the top down to the item, joined by "--".
  AnsiString GetHierarchy(int32_t ItemID) const;
  bool GetABValue(int32_t ItemID, float& AV, float& BV) const;
  // Value in unit FromID converted to unit ToID.
  double Recalculate(double Value, int32_t FromID, int32_t ToID) const;

  int32_t SetName(const AnsiString& Name, float ASugg, float BSugg, bool IsAppend);
  bool ReplaceName(const AnsiString& OldName, const AnsiString& NewName);
  bool ConvertList(TListType ToType);

  // Opens the editor of the list's type with ItemID chosen; true after OK, with the chosen ID.
  bool SelectValue(TObject* AOwner, int32_t& ItemID);

  // The items and arrays themselves, for the editors, which hold Lock() alone while they change them.
  TStringList& Items() { return FListStrings; }
  TFloatListar* AValues() { return FAValue.get(); }
  TFloatListar* BValues() { return FBValue.get(); }
  TLongListar* ParentValues() { return FParentValue.get(); }
  std::shared_mutex& Lock() const { return FLock; }
  void SetModified(bool value);

  TListMain* FNextList = nullptr;  // the next list of the directory's chain

 private:
  explicit TListMain(const AnsiString& FileName);
  void MakeArrays();
  void AppendItem(const TListLine& line);
  void AddUndefinedEntry();
  int32_t PositionOf(int32_t ItemID) const;
  int32_t FindName(const AnsiString& Name) const;
  bool FactorsOf(int32_t ItemID, float& AV, float& BV) const;
  // The work of LoadFromFile and SaveToFile under the lock; the text of the box to show, if any.
  bool LoadLocked(const AnsiString& FileName, AnsiString& message);
  bool SaveLocked(const AnsiString& FileName, AnsiString& message);

  TListType FListType = ltAny;
  TStringList FListStrings;
  std::unique_ptr<TFloatListar> FAValue, FBValue;
  std::unique_ptr<TLongListar> FParentValue;
  AnsiString FFileName;
  bool FIsModified = false;
  bool FIsRemote = false;
  mutable std::shared_mutex FLock;
};
