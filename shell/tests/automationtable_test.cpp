// The automation description against the interfaces as documented: the library, its four types
// and every member of both interfaces in order.
#include "shell/automationtable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Gives each type the short word used in the expected lists below. The switch has no default
// branch, so a compiler that warns about unhandled enumerators can point here when a type is
// added; the new type then needs a word here before it can appear in a list.
const char* TypeName(TAutoType Type) {
  switch (Type) {
    case TAutoType::None:
      // As a result this marks a member that returns nothing, as in "Quit 217 method () -".
      return "-";
    case TAutoType::I4:
      return "I4";
    case TAutoType::R4:
      return "R4";
    case TAutoType::Date:
      return "DATE";
    case TAutoType::BStr:
      return "BSTR";
    case TAutoType::Bool:
      return "BOOL";
    case TAutoType::Variant:
      return "VARIANT";
    case TAutoType::IStrings:
      return "IStrings";
  }
  // Reached only by a value without a case above. Neither expected list contains "?", so such a
  // type makes the comparison fail and cannot slip through.
  return "?";
}

// One line a member: name, dispatch identifier, kind, (parameter:type [in/out], …) and result; the
// unnamed new value of a property write shows as "-".
std::string MemberLines(const TAutoTypeInfo& Interface) {
  std::ostringstream out;
  // The members are written in table order without sorting, so a member that has moved fails the
  // comparison even when its own description is unchanged.
  for (const TAutoMember& m : Interface.Members) {
    // A property that can be read and written has two entries with the same name and identifier,
    // and only the kind tells them apart. Any kind other than Get and Put is shown as "method".
    out << m.Name << ' ' << m.DispID << ' '
        << (m.Kind == TMemberKind::Get ? "get" : m.Kind == TMemberKind::Put ? "put" : "method") << " (";
    for (size_t i = 0; i < m.Params.size(); ++i) {
      const TAutoParam& p = m.Params[i];
      // The name is tested by its first character, so it must point to a text, which may be empty
      // but not null. For the write of Data the two parameters, a named index and the unnamed
      // value, give "DataIndex:I4, -:VARIANT"; the separator is left out before the first one.
      out << (i ? ", " : "") << (*p.Name ? p.Name : "-") << ':' << TypeName(p.Type) << (p.InOut ? " in/out" : "");
    }
    // The last member's line ends with a line break as well, which matches the break before the
    // closing parenthesis of the expected texts.
    out << ") " << TypeName(m.Result) << '\n';
  }
  return out.str();
}

// One line for each entry in the form MemberLines writes, so spaces and letter case count. The
// text starts with a line break because the raw string opens on the line above its first entry.
// The identifiers skip 214 and 220: automation clients may keep these numbers compiled in, so
// existing members must hold on to theirs instead of being renumbered to close a gap.
constexpr const char* kAppMembers = R"(
Count 201 get () I4
Document 202 get (DocumentIndex:I4) VARIANT
Left 203 get () I4
Left 203 put (-:I4) -
Top 204 get () I4
Top 204 put (-:I4) -
Width 205 get () I4
Width 205 put (-:I4) -
Height 206 get () I4
Height 206 put (-:I4) -
ActiveDocument 207 get () VARIANT
Caption 208 get () BSTR
Caption 208 put (-:BSTR) -
DefaultFilePath 209 get () BSTR
DefaultFilePath 209 put (-:BSTR) -
FullName 210 get () BSTR
Name 211 get () BSTR
Path 212 get () BSTR
StatusBar 213 get () BSTR
StatusBar 213 put (-:BSTR) -
Visible 215 get () BOOL
Visible 215 put (-:BOOL) -
Help 216 method (FileName:BSTR, HelpTopic:BSTR, HelpContext:I4) -
Quit 217 method () -
OpenDocument 218 method (DocFileName:BSTR, DocKeyFieldName:BSTR) VARIANT
NewDocument 219 method (DocFileName:BSTR) VARIANT
Cursor 221 get () I4
Cursor 221 put (-:I4) -
ActiveDocumentName 222 get () BSTR
InitializationDone 223 get () BOOL
ProgID 224 get () BSTR
CanRunMetaThread 225 get () BOOL
CanRunMetaThread 225 put (-:BOOL) -
NewDocumentFields 226 method (DocFileName:BSTR, DocFieldData:VARIANT) VARIANT
DisplayMatch 227 method (Child1:BSTR, Child2:BSTR, List1:VARIANT, List2:VARIANT) -
getDBStructDoubles 228 method (dbName:BSTR, idFieldName:BSTR, dbList:IStrings, idList:IStrings, dupListAll:IStrings) BOOL
getSingleStructDouble 229 method (MolName:BSTR, idFieldName:BSTR, dbList:IStrings, dupListSingle:IStrings) BOOL
moveUnique 230 method (DB1Name:BSTR, DB2Name:BSTR, ID1Name:BSTR, ID2Name:BSTR, ID1ListAll:IStrings, ID2ListAll:IStrings) I4
WinHandle 231 get () I4
PerformOperation 232 method (OperationCode:I4, StringData1:BSTR, StringData2:BSTR, IntData1:I4, IntData2:I4, IntData3:I4) I4
)";

// Identifiers belong to their interface: 201 is Count in the list above and Caption here. The
// order is that of the table and not of the numbers, so maxFieldValue with 268 stands between
// reReadSet with 301 and addRecord with 302. Parameter names are compared letter by letter too,
// which means operatonCode and ChemBaseCompartible must be spelt the same way in the table. An
// indexed property write lists its index first and the new value last.
constexpr const char* kDocMembers = R"(
Caption 201 get () BSTR
Caption 201 put (-:BSTR) -
Width 202 get () I4
Width 202 put (-:I4) -
Height 203 get () I4
Height 203 put (-:I4) -
Left 204 get () I4
Left 204 put (-:I4) -
Top 205 get () I4
Top 205 put (-:I4) -
Application 206 get () VARIANT
FullName 207 get () BSTR
Name 208 get () BSTR
Parent 209 get () VARIANT
Path 210 get () BSTR
ReadOnly 211 get () BOOL
ReadOnly 211 put (-:BOOL) -
Saved 212 get () BOOL
DisplayRecord 213 method (RecordFieldName:BSTR, RecordFieldValue:BSTR) BOOL
NewRecord 214 method () BOOL
DatabaseCursor 215 get () I4
DatabaseCursor 215 put (-:I4) -
Print 216 method () -
PrintOut 217 method () -
PrintPreview 218 method () -
Save 219 method () -
Structure 220 get () VARIANT
Structure 220 put (-:VARIANT) -
EOF 221 get () BOOL
BOF 222 get () BOOL
RecordCount 223 get () I4
First 224 method () -
Prior 225 method () -
Next 226 method () -
Last 227 method () -
Locked 228 get () BOOL
Locked 228 put (-:BOOL) -
DataFieldCount 229 get () I4
DataFieldName 230 get (DataFieldIndex:I4) BSTR
GetFieldInfo 231 method (Index:I4, DataType:I4 in/out, ArraySize:I4 in/out, IsAssignedToAtom:BOOL in/out, IsRange:BOOL in/out, IsAutoIncrementedField:BOOL in/out) BOOL
Data 232 get (DataIndex:I4) VARIANT
Data 232 put (DataIndex:I4, -:VARIANT) -
ShowField 233 method (FieldIndex:I4, ValueIndex:I4, AtomIndex:I4) -
Enabled 234 get () BOOL
Enabled 234 put (-:BOOL) -
ListName 235 get (ListIndex:I4) BSTR
ListItemCount 236 get (ListItemIndex:BSTR) I4
GetListItemInfo 237 method (ListName:BSTR, ItemIndex:I4, ListType:I4 in/out, ItemID:I4 in/out, ParentID:I4 in/out, ACoeff:R4 in/out, BCoeff:R4 in/out, ItemName:BSTR in/out) -
ListItemName 238 get (ItemIndex:I4, IDListItem:I4) BSTR
GetListItemID 239 method (ListItemIndex:I4, ListItemName:BSTR) I4
ExportProtection 240 get () BOOL
OverrideDataID 241 method (IDData:VARIANT, OverrideData:VARIANT, FieldNumber:I4, IsAppend:BOOL, IsNonEmptyDataOverride:BOOL) I4
Close 242 method () -
AppendData 243 method (AllDataRecord:VARIANT) BOOL
FindDataID 244 method (IDDataFind:VARIANT) I4
ShowFragment 245 method (Data:VARIANT) -
GetDataID 246 method (IDData:VARIANT, DataFieldNumber:I4) VARIANT
StructureSelection 247 get () VARIANT
StructureSelection 247 put (-:VARIANT) -
RetrieveAll 248 method () -
EditDate 249 get () DATE
EditDate 249 put (-:DATE) -
LoadState 250 get () BOOL
Visible 251 get () BOOL
Visible 251 put (-:BOOL) -
WinHandle 252 get () I4
Bookmark 253 get (BookmarkIndex:I4) BOOL
Bookmark 253 put (BookmarkIndex:I4, -:BOOL) -
GetMetafile 254 method (FieldNo:I4, PictureType:I4, Width:I4, Height:I4, IsXAscendent:BOOL, ShowYScale:BOOL, showLabels:BOOL, MetaFontHeight:I4) I4
AsText 255 get (RecordIndex:I4) BSTR
AsText 255 put (RecordIndex:I4, -:BSTR) -
GetFieldInfoEx 256 method (FieldNo:I4, ThisID:I4 in/out, ParentID:I4 in/out, DataGUID:BSTR in/out, DLLNameCustom:BSTR in/out) BOOL
AppendRecordID 257 method (IDData:VARIANT, ImportString:BSTR, IsAddID:BOOL, IsAppendUnique:BOOL, IsCaseSensitive:BOOL) I4
SimilarSearch 258 method (ChemicalStructure:VARIANT) BOOL
PhysicalEntryList 259 get () VARIANT
PhysicalEntryList 259 put (-:VARIANT) -
RFactorList 260 get () VARIANT
RFactorList 260 put (-:VARIANT) -
ReadQuickStructure 261 method (EN:I4, IsOpenRecord:BOOL) VARIANT
CollectCodes 262 method (Data:VARIANT in/out, NCurrentRead:I4, NTotalRead:I4) BOOL
PrintTemplateCount 263 get () I4
PrintTemplateInfo 264 method (TemplateNo:I4, TemplateName:BSTR in/out, NColPrint:I4 in/out, NRowPrint:I4 in/out) BOOL
GetIDForEntry 265 method (PhysicalEntryN:I4) BSTR
StructureSearch 266 method (Structure:VARIANT, SearchType:I4, IsAsynchronous:BOOL) -
AutomationWarning 267 get () BOOL
AutomationWarning 267 put (-:BOOL) -
Activate 269 method () -
ChangeVisibleState 270 method (State:I4) -
ForceLoadPrintDLL 271 method (PrintFormNo:I4) -
FreeForceLoaded 272 method () -
CollectCodesWithID 273 method (Data:VARIANT in/out, NCurrentRead:I4, NTotal:I4, IDFieldN:I4) BOOL
ClearAllBookmarks 274 method () -
SetBookmarks 275 method (LogicalEList:VARIANT) -
CollectStructures 276 method (StructureData:VARIANT in/out) BOOL
CollectAll 277 method (FieldNo:VARIANT in/out, Data:VARIANT in/out, NCurrentRead:I4, NTotalRead:I4) BOOL
ImportSDF 278 method (SDFileName:BSTR) BOOL
RemoveSorting 279 method () -
ExportSDF 280 method (FileName:BSTR, IsAppend:BOOL, ChemBaseCompartible:BOOL, FieldList:VARIANT) -
ImportSDFISIS 281 method (SDFFileName:BSTR, dupStructures:I4, dupID:I4, autoMatch:BOOL, FieldNameID:BSTR) I4
ExportSDFISIS 282 method (SDFileName:BSTR) I4
ExportListISIS 283 method (ListFileName:BSTR, ListIDName:BSTR) I4
ImportList 284 method (ListFileName:BSTR, ListIDName:BSTR) I4
DeleteSet 285 method () I4
InvertSet 286 method () I4
DeleteRecord 287 method (PhysicalRecordNo:I4) BOOL
DisplayProgress 288 get () BOOL
DisplayProgress 288 put (-:BOOL) -
GetAllData 289 method (PhysEN:I4, AllDataRecord:VARIANT in/out) I4
SetAllData 290 method (PhysicalEN:I4, AllDataRecord:VARIANT in/out) I4
LockVisualUpdates 291 method (Lock:BOOL) -
InsertFields 292 method (FieldDescr:BSTR) BOOL
InsertTableColumns 293 method (FieldDescription:BSTR, DeleteUnsp:BOOL) BOOL
MultiStructureSearch 294 method (StructureList:VARIANT in/out, SearchType:I4, SearchParam1:I4, SearchParam2:I4, SearchParam3:I4, DisplayProgress:BOOL) -
EditDigitalFields 295 method (FieldIndexList:BSTR, Data:VARIANT in/out, IsDisplayProgress:BOOL) I4
CollectSortedStrCodes 296 method (FileName:BSTR, PropertyFieldNo:I4, PropertyMissedAction:I4) BOOL
CollectDigitalFields 297 method (FieldList:VARIANT in/out, PhysicalEntryList:VARIANT in/out, DataList:VARIANT in/out, MissedType:I4, IsDisplayProgress:BOOL) I4
LogicalRecordCount 298 method () I4
EditTableRealStyle 299 method (ColumnName:BSTR, RealStyle:I4) -
PerformOperation 300 method (operatonCode:I4, StringData1:BSTR, StringData2:BSTR, IntData1:I4, IntData2:I4, IntData3:I4) I4
reReadSet 301 method () -
maxFieldValue 268 method (fieldName:BSTR) BSTR
addRecord 302 method (clearContent:BOOL, dataToChange:VARIANT) -
modified 303 get () BOOL
modified 303 put (-:BOOL) -
)";

TEST(AutomationTable, LibraryAndTypes) {
  const TAutoLibrary& lib = ZarnTypeLibrary();
  EXPECT_STREQ(lib.Name, "Zarn");
  EXPECT_STREQ(lib.HelpString, "Zarn Library");
  EXPECT_STREQ(lib.Guid, "{A4C07FE0-47CA-11D1-8F71-D4AA05C10000}");
  EXPECT_EQ(lib.MajorVersion, 1);
  EXPECT_EQ(lib.MinorVersion, 0);
  EXPECT_EQ(lib.Locale, 1033u);
  // An ASSERT, because the loop below indexes four entries: with a shorter list the test has to
  // stop here before it reads past the end.
  ASSERT_EQ(lib.Types.size(), 4u);
  // The fields of a type that are compared one by one; Default is empty for an interface and names
  // the default interface for a class.
  struct TExpected {
    const char* Name;
    TAutoTypeKind Kind;
    const char* Guid;
    std::uint16_t Flags;
    const char* Doc;
    const char* Default;
  };
  // The order is checked as well: each interface comes directly before the class that names it as
  // its default, which puts the two interfaces at indexes 0 and 2.
  const TExpected expected[] = {
      {"IZarnApp", TAutoTypeKind::DualInterface, "{A4C07FE1-47CA-11D1-8F71-D4AA05C10000}", 0x1140,
       "Dispatch interface for ZarnApp Object", ""},
      {"ZarnApp", TAutoTypeKind::Class, "{A4C07FE2-47CA-11D1-8F71-D4AA05C10000}", 0x0002, "ZarnApp Object", "IZarnApp"},
      {"IZarnDoc", TAutoTypeKind::DualInterface, "{A4C07FE3-47CA-11D1-8F71-D4AA05C10000}", 0x1140,
       "Dispatch interface for ZarnDoc Object", ""},
      {"ZarnDoc", TAutoTypeKind::Class, "{A4C07FE4-47CA-11D1-8F71-D4AA05C10000}", 0x0002, "ZarnDoc Object", "IZarnDoc"},
  };
  for (size_t i = 0; i < 4; ++i) {
    // Adds the type's name to every failure reported in this pass of the loop; without it the
    // message would not tell which of the four entries differs.
    SCOPED_TRACE(expected[i].Name);
    const TAutoTypeInfo& t = lib.Types[i];
    // The texts are C strings, so they are compared with STREQ; EXPECT_EQ would compare the
    // pointers, which may differ for equal texts.
    EXPECT_STREQ(t.Name, expected[i].Name);
    EXPECT_EQ(t.Kind, expected[i].Kind);
    EXPECT_STREQ(t.Guid, expected[i].Guid);
    EXPECT_EQ(t.Flags, expected[i].Flags);
    EXPECT_STREQ(t.DocString, expected[i].Doc);
    EXPECT_STREQ(t.DefaultInterface, expected[i].Default);
    // Comparing the two conditions checks both directions at once: a class must have no members,
    // and an interface must have at least one.
    EXPECT_EQ(t.Members.empty(), t.Kind == TAutoTypeKind::Class);
  }
  // The addresses are compared, not the contents: the accessors must return the library's own
  // entries, and an equal copy would fail.
  EXPECT_EQ(&ZarnAppInterface(), &lib.Types[0]);
  EXPECT_EQ(&ZarnDocInterface(), &lib.Types[2]);
  EXPECT_STREQ(ZarnAppProgID(), "Zarn.ZarnApp");
}

TEST(AutomationTable, MembersInInterfaceOrder) {
  // These count entries, not identifiers, so a property with read and write counts twice: 30
  // identifiers and 10 writes give 40 here, 103 and 21 give 124 below. A wrong count does not end
  // the test, so the text comparison still runs and shows which line is missing or extra.
  EXPECT_EQ(ZarnAppInterface().Members.size(), 40u);
  EXPECT_EQ(ZarnDocInterface().Members.size(), 124u);
  // The added line break matches the one that opens the expected text. It also makes the left side
  // a std::string, so the contents are compared. When a member is added or changed, its line in
  // the list and, for an addition, the count above must change together with the table.
  EXPECT_EQ("\n" + MemberLines(ZarnAppInterface()), kAppMembers);
  EXPECT_EQ("\n" + MemberLines(ZarnDocInterface()), kDocMembers);
}

}  // namespace
