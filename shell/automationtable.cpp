#include "shell/automationtable.h"

namespace {

// clang-format off
constexpr TAutoParam kAppP1[] = {{"DocumentIndex", TAutoType::I4, false}};
constexpr TAutoParam kAppP3[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kAppP5[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kAppP7[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kAppP9[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kAppP12[] = {{"", TAutoType::BStr, false}};
constexpr TAutoParam kAppP14[] = {{"", TAutoType::BStr, false}};
constexpr TAutoParam kAppP19[] = {{"", TAutoType::BStr, false}};
constexpr TAutoParam kAppP21[] = {{"", TAutoType::Bool, false}};
constexpr TAutoParam kAppP22[] = {{"FileName", TAutoType::BStr, false}, {"HelpTopic", TAutoType::BStr, false}, {"HelpContext", TAutoType::I4, false}};
constexpr TAutoParam kAppP24[] = {{"DocFileName", TAutoType::BStr, false}, {"DocKeyFieldName", TAutoType::BStr, false}};
constexpr TAutoParam kAppP25[] = {{"DocFileName", TAutoType::BStr, false}};
constexpr TAutoParam kAppP27[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kAppP32[] = {{"", TAutoType::Bool, false}};
constexpr TAutoParam kAppP33[] = {{"DocFileName", TAutoType::BStr, false}, {"DocFieldData", TAutoType::Variant, false}};
constexpr TAutoParam kAppP34[] = {{"Child1", TAutoType::BStr, false}, {"Child2", TAutoType::BStr, false}, {"List1", TAutoType::Variant, false}, {"List2", TAutoType::Variant, false}};
constexpr TAutoParam kAppP35[] = {{"dbName", TAutoType::BStr, false}, {"idFieldName", TAutoType::BStr, false}, {"dbList", TAutoType::IStrings, false}, {"idList", TAutoType::IStrings, false}, {"dupListAll", TAutoType::IStrings, false}};
constexpr TAutoParam kAppP36[] = {{"MolName", TAutoType::BStr, false}, {"idFieldName", TAutoType::BStr, false}, {"dbList", TAutoType::IStrings, false}, {"dupListSingle", TAutoType::IStrings, false}};
constexpr TAutoParam kAppP37[] = {{"DB1Name", TAutoType::BStr, false}, {"DB2Name", TAutoType::BStr, false}, {"ID1Name", TAutoType::BStr, false}, {"ID2Name", TAutoType::BStr, false}, {"ID1ListAll", TAutoType::IStrings, false}, {"ID2ListAll", TAutoType::IStrings, false}};
constexpr TAutoParam kAppP39[] = {{"OperationCode", TAutoType::I4, false}, {"StringData1", TAutoType::BStr, false}, {"StringData2", TAutoType::BStr, false}, {"IntData1", TAutoType::I4, false}, {"IntData2", TAutoType::I4, false}, {"IntData3", TAutoType::I4, false}};
constexpr TAutoMember kAppMembers[] = {
    {"Count", 201, TMemberKind::Get, {}, TAutoType::I4},
    {"Document", 202, TMemberKind::Get, kAppP1, TAutoType::Variant},
    {"Left", 203, TMemberKind::Get, {}, TAutoType::I4},
    {"Left", 203, TMemberKind::Put, kAppP3, TAutoType::None},
    {"Top", 204, TMemberKind::Get, {}, TAutoType::I4},
    {"Top", 204, TMemberKind::Put, kAppP5, TAutoType::None},
    {"Width", 205, TMemberKind::Get, {}, TAutoType::I4},
    {"Width", 205, TMemberKind::Put, kAppP7, TAutoType::None},
    {"Height", 206, TMemberKind::Get, {}, TAutoType::I4},
    {"Height", 206, TMemberKind::Put, kAppP9, TAutoType::None},
    {"ActiveDocument", 207, TMemberKind::Get, {}, TAutoType::Variant},
    {"Caption", 208, TMemberKind::Get, {}, TAutoType::BStr},
    {"Caption", 208, TMemberKind::Put, kAppP12, TAutoType::None},
    {"DefaultFilePath", 209, TMemberKind::Get, {}, TAutoType::BStr},
    {"DefaultFilePath", 209, TMemberKind::Put, kAppP14, TAutoType::None},
    {"FullName", 210, TMemberKind::Get, {}, TAutoType::BStr},
    {"Name", 211, TMemberKind::Get, {}, TAutoType::BStr},
    {"Path", 212, TMemberKind::Get, {}, TAutoType::BStr},
    {"StatusBar", 213, TMemberKind::Get, {}, TAutoType::BStr},
    {"StatusBar", 213, TMemberKind::Put, kAppP19, TAutoType::None},
    {"Visible", 215, TMemberKind::Get, {}, TAutoType::Bool},
    {"Visible", 215, TMemberKind::Put, kAppP21, TAutoType::None},
    {"Help", 216, TMemberKind::Method, kAppP22, TAutoType::None},
    {"Quit", 217, TMemberKind::Method, {}, TAutoType::None},
    {"OpenDocument", 218, TMemberKind::Method, kAppP24, TAutoType::Variant},
    {"NewDocument", 219, TMemberKind::Method, kAppP25, TAutoType::Variant},
    {"Cursor", 221, TMemberKind::Get, {}, TAutoType::I4},
    {"Cursor", 221, TMemberKind::Put, kAppP27, TAutoType::None},
    {"ActiveDocumentName", 222, TMemberKind::Get, {}, TAutoType::BStr},
    {"InitializationDone", 223, TMemberKind::Get, {}, TAutoType::Bool},
    {"ProgID", 224, TMemberKind::Get, {}, TAutoType::BStr},
    {"CanRunMetaThread", 225, TMemberKind::Get, {}, TAutoType::Bool},
    {"CanRunMetaThread", 225, TMemberKind::Put, kAppP32, TAutoType::None},
    {"NewDocumentFields", 226, TMemberKind::Method, kAppP33, TAutoType::Variant},
    {"DisplayMatch", 227, TMemberKind::Method, kAppP34, TAutoType::None},
    {"getDBStructDoubles", 228, TMemberKind::Method, kAppP35, TAutoType::Bool},
    {"getSingleStructDouble", 229, TMemberKind::Method, kAppP36, TAutoType::Bool},
    {"moveUnique", 230, TMemberKind::Method, kAppP37, TAutoType::I4},
    {"WinHandle", 231, TMemberKind::Get, {}, TAutoType::I4},
    {"PerformOperation", 232, TMemberKind::Method, kAppP39, TAutoType::I4},
};

constexpr TAutoParam kDocP1[] = {{"", TAutoType::BStr, false}};
constexpr TAutoParam kDocP3[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kDocP5[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kDocP7[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kDocP9[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kDocP16[] = {{"", TAutoType::Bool, false}};
constexpr TAutoParam kDocP18[] = {{"RecordFieldName", TAutoType::BStr, false}, {"RecordFieldValue", TAutoType::BStr, false}};
constexpr TAutoParam kDocP21[] = {{"", TAutoType::I4, false}};
constexpr TAutoParam kDocP27[] = {{"", TAutoType::Variant, false}};
constexpr TAutoParam kDocP36[] = {{"", TAutoType::Bool, false}};
constexpr TAutoParam kDocP38[] = {{"DataFieldIndex", TAutoType::I4, false}};
constexpr TAutoParam kDocP39[] = {{"Index", TAutoType::I4, false}, {"DataType", TAutoType::I4, true}, {"ArraySize", TAutoType::I4, true}, {"IsAssignedToAtom", TAutoType::Bool, true}, {"IsRange", TAutoType::Bool, true}, {"IsAutoIncrementedField", TAutoType::Bool, true}};
constexpr TAutoParam kDocP40[] = {{"DataIndex", TAutoType::I4, false}};
constexpr TAutoParam kDocP41[] = {{"DataIndex", TAutoType::I4, false}, {"", TAutoType::Variant, false}};
constexpr TAutoParam kDocP42[] = {{"FieldIndex", TAutoType::I4, false}, {"ValueIndex", TAutoType::I4, false}, {"AtomIndex", TAutoType::I4, false}};
constexpr TAutoParam kDocP44[] = {{"", TAutoType::Bool, false}};
constexpr TAutoParam kDocP45[] = {{"ListIndex", TAutoType::I4, false}};
constexpr TAutoParam kDocP46[] = {{"ListItemIndex", TAutoType::BStr, false}};
constexpr TAutoParam kDocP47[] = {{"ListName", TAutoType::BStr, false}, {"ItemIndex", TAutoType::I4, false}, {"ListType", TAutoType::I4, true}, {"ItemID", TAutoType::I4, true}, {"ParentID", TAutoType::I4, true}, {"ACoeff", TAutoType::R4, true}, {"BCoeff", TAutoType::R4, true}, {"ItemName", TAutoType::BStr, true}};
constexpr TAutoParam kDocP48[] = {{"ItemIndex", TAutoType::I4, false}, {"IDListItem", TAutoType::I4, false}};
constexpr TAutoParam kDocP49[] = {{"ListItemIndex", TAutoType::I4, false}, {"ListItemName", TAutoType::BStr, false}};
constexpr TAutoParam kDocP51[] = {{"IDData", TAutoType::Variant, false}, {"OverrideData", TAutoType::Variant, false}, {"FieldNumber", TAutoType::I4, false}, {"IsAppend", TAutoType::Bool, false}, {"IsNonEmptyDataOverride", TAutoType::Bool, false}};
constexpr TAutoParam kDocP53[] = {{"AllDataRecord", TAutoType::Variant, false}};
constexpr TAutoParam kDocP54[] = {{"IDDataFind", TAutoType::Variant, false}};
constexpr TAutoParam kDocP55[] = {{"Data", TAutoType::Variant, false}};
constexpr TAutoParam kDocP56[] = {{"IDData", TAutoType::Variant, false}, {"DataFieldNumber", TAutoType::I4, false}};
constexpr TAutoParam kDocP58[] = {{"", TAutoType::Variant, false}};
constexpr TAutoParam kDocP61[] = {{"", TAutoType::Date, false}};
constexpr TAutoParam kDocP64[] = {{"", TAutoType::Bool, false}};
constexpr TAutoParam kDocP66[] = {{"BookmarkIndex", TAutoType::I4, false}};
constexpr TAutoParam kDocP67[] = {{"BookmarkIndex", TAutoType::I4, false}, {"", TAutoType::Bool, false}};
constexpr TAutoParam kDocP68[] = {{"FieldNo", TAutoType::I4, false}, {"PictureType", TAutoType::I4, false}, {"Width", TAutoType::I4, false}, {"Height", TAutoType::I4, false}, {"IsXAscendent", TAutoType::Bool, false}, {"ShowYScale", TAutoType::Bool, false}, {"showLabels", TAutoType::Bool, false}, {"MetaFontHeight", TAutoType::I4, false}};
constexpr TAutoParam kDocP69[] = {{"RecordIndex", TAutoType::I4, false}};
constexpr TAutoParam kDocP70[] = {{"RecordIndex", TAutoType::I4, false}, {"", TAutoType::BStr, false}};
constexpr TAutoParam kDocP71[] = {{"FieldNo", TAutoType::I4, false}, {"ThisID", TAutoType::I4, true}, {"ParentID", TAutoType::I4, true}, {"DataGUID", TAutoType::BStr, true}, {"DLLNameCustom", TAutoType::BStr, true}};
constexpr TAutoParam kDocP72[] = {{"IDData", TAutoType::Variant, false}, {"ImportString", TAutoType::BStr, false}, {"IsAddID", TAutoType::Bool, false}, {"IsAppendUnique", TAutoType::Bool, false}, {"IsCaseSensitive", TAutoType::Bool, false}};
constexpr TAutoParam kDocP73[] = {{"ChemicalStructure", TAutoType::Variant, false}};
constexpr TAutoParam kDocP75[] = {{"", TAutoType::Variant, false}};
constexpr TAutoParam kDocP77[] = {{"", TAutoType::Variant, false}};
constexpr TAutoParam kDocP78[] = {{"EN", TAutoType::I4, false}, {"IsOpenRecord", TAutoType::Bool, false}};
constexpr TAutoParam kDocP79[] = {{"Data", TAutoType::Variant, true}, {"NCurrentRead", TAutoType::I4, false}, {"NTotalRead", TAutoType::I4, false}};
constexpr TAutoParam kDocP81[] = {{"TemplateNo", TAutoType::I4, false}, {"TemplateName", TAutoType::BStr, true}, {"NColPrint", TAutoType::I4, true}, {"NRowPrint", TAutoType::I4, true}};
constexpr TAutoParam kDocP82[] = {{"PhysicalEntryN", TAutoType::I4, false}};
constexpr TAutoParam kDocP83[] = {{"Structure", TAutoType::Variant, false}, {"SearchType", TAutoType::I4, false}, {"IsAsynchronous", TAutoType::Bool, false}};
constexpr TAutoParam kDocP85[] = {{"", TAutoType::Bool, false}};
constexpr TAutoParam kDocP87[] = {{"State", TAutoType::I4, false}};
constexpr TAutoParam kDocP88[] = {{"PrintFormNo", TAutoType::I4, false}};
constexpr TAutoParam kDocP90[] = {{"Data", TAutoType::Variant, true}, {"NCurrentRead", TAutoType::I4, false}, {"NTotal", TAutoType::I4, false}, {"IDFieldN", TAutoType::I4, false}};
constexpr TAutoParam kDocP92[] = {{"LogicalEList", TAutoType::Variant, false}};
constexpr TAutoParam kDocP93[] = {{"StructureData", TAutoType::Variant, true}};
constexpr TAutoParam kDocP94[] = {{"FieldNo", TAutoType::Variant, true}, {"Data", TAutoType::Variant, true}, {"NCurrentRead", TAutoType::I4, false}, {"NTotalRead", TAutoType::I4, false}};
constexpr TAutoParam kDocP95[] = {{"SDFileName", TAutoType::BStr, false}};
constexpr TAutoParam kDocP97[] = {{"FileName", TAutoType::BStr, false}, {"IsAppend", TAutoType::Bool, false}, {"ChemBaseCompartible", TAutoType::Bool, false}, {"FieldList", TAutoType::Variant, false}};
constexpr TAutoParam kDocP98[] = {{"SDFFileName", TAutoType::BStr, false}, {"dupStructures", TAutoType::I4, false}, {"dupID", TAutoType::I4, false}, {"autoMatch", TAutoType::Bool, false}, {"FieldNameID", TAutoType::BStr, false}};
constexpr TAutoParam kDocP99[] = {{"SDFileName", TAutoType::BStr, false}};
constexpr TAutoParam kDocP100[] = {{"ListFileName", TAutoType::BStr, false}, {"ListIDName", TAutoType::BStr, false}};
constexpr TAutoParam kDocP101[] = {{"ListFileName", TAutoType::BStr, false}, {"ListIDName", TAutoType::BStr, false}};
constexpr TAutoParam kDocP104[] = {{"PhysicalRecordNo", TAutoType::I4, false}};
constexpr TAutoParam kDocP106[] = {{"", TAutoType::Bool, false}};
constexpr TAutoParam kDocP107[] = {{"PhysEN", TAutoType::I4, false}, {"AllDataRecord", TAutoType::Variant, true}};
constexpr TAutoParam kDocP108[] = {{"PhysicalEN", TAutoType::I4, false}, {"AllDataRecord", TAutoType::Variant, true}};
constexpr TAutoParam kDocP109[] = {{"Lock", TAutoType::Bool, false}};
constexpr TAutoParam kDocP110[] = {{"FieldDescr", TAutoType::BStr, false}};
constexpr TAutoParam kDocP111[] = {{"FieldDescription", TAutoType::BStr, false}, {"DeleteUnsp", TAutoType::Bool, false}};
constexpr TAutoParam kDocP112[] = {{"StructureList", TAutoType::Variant, true}, {"SearchType", TAutoType::I4, false}, {"SearchParam1", TAutoType::I4, false}, {"SearchParam2", TAutoType::I4, false}, {"SearchParam3", TAutoType::I4, false}, {"DisplayProgress", TAutoType::Bool, false}};
constexpr TAutoParam kDocP113[] = {{"FieldIndexList", TAutoType::BStr, false}, {"Data", TAutoType::Variant, true}, {"IsDisplayProgress", TAutoType::Bool, false}};
constexpr TAutoParam kDocP114[] = {{"FileName", TAutoType::BStr, false}, {"PropertyFieldNo", TAutoType::I4, false}, {"PropertyMissedAction", TAutoType::I4, false}};
constexpr TAutoParam kDocP115[] = {{"FieldList", TAutoType::Variant, true}, {"PhysicalEntryList", TAutoType::Variant, true}, {"DataList", TAutoType::Variant, true}, {"MissedType", TAutoType::I4, false}, {"IsDisplayProgress", TAutoType::Bool, false}};
constexpr TAutoParam kDocP117[] = {{"ColumnName", TAutoType::BStr, false}, {"RealStyle", TAutoType::I4, false}};
constexpr TAutoParam kDocP118[] = {{"operatonCode", TAutoType::I4, false}, {"StringData1", TAutoType::BStr, false}, {"StringData2", TAutoType::BStr, false}, {"IntData1", TAutoType::I4, false}, {"IntData2", TAutoType::I4, false}, {"IntData3", TAutoType::I4, false}};
constexpr TAutoParam kDocP120[] = {{"fieldName", TAutoType::BStr, false}};
constexpr TAutoParam kDocP121[] = {{"clearContent", TAutoType::Bool, false}, {"dataToChange", TAutoType::Variant, false}};
constexpr TAutoParam kDocP123[] = {{"", TAutoType::Bool, false}};
constexpr TAutoMember kDocMembers[] = {
    {"Caption", 201, TMemberKind::Get, {}, TAutoType::BStr},
    {"Caption", 201, TMemberKind::Put, kDocP1, TAutoType::None},
    {"Width", 202, TMemberKind::Get, {}, TAutoType::I4},
    {"Width", 202, TMemberKind::Put, kDocP3, TAutoType::None},
    {"Height", 203, TMemberKind::Get, {}, TAutoType::I4},
    {"Height", 203, TMemberKind::Put, kDocP5, TAutoType::None},
    {"Left", 204, TMemberKind::Get, {}, TAutoType::I4},
    {"Left", 204, TMemberKind::Put, kDocP7, TAutoType::None},
    {"Top", 205, TMemberKind::Get, {}, TAutoType::I4},
    {"Top", 205, TMemberKind::Put, kDocP9, TAutoType::None},
    {"Application", 206, TMemberKind::Get, {}, TAutoType::Variant},
    {"FullName", 207, TMemberKind::Get, {}, TAutoType::BStr},
    {"Name", 208, TMemberKind::Get, {}, TAutoType::BStr},
    {"Parent", 209, TMemberKind::Get, {}, TAutoType::Variant},
    {"Path", 210, TMemberKind::Get, {}, TAutoType::BStr},
    {"ReadOnly", 211, TMemberKind::Get, {}, TAutoType::Bool},
    {"ReadOnly", 211, TMemberKind::Put, kDocP16, TAutoType::None},
    {"Saved", 212, TMemberKind::Get, {}, TAutoType::Bool},
    {"DisplayRecord", 213, TMemberKind::Method, kDocP18, TAutoType::Bool},
    {"NewRecord", 214, TMemberKind::Method, {}, TAutoType::Bool},
    {"DatabaseCursor", 215, TMemberKind::Get, {}, TAutoType::I4},
    {"DatabaseCursor", 215, TMemberKind::Put, kDocP21, TAutoType::None},
    {"Print", 216, TMemberKind::Method, {}, TAutoType::None},
    {"PrintOut", 217, TMemberKind::Method, {}, TAutoType::None},
    {"PrintPreview", 218, TMemberKind::Method, {}, TAutoType::None},
    {"Save", 219, TMemberKind::Method, {}, TAutoType::None},
    {"Structure", 220, TMemberKind::Get, {}, TAutoType::Variant},
    {"Structure", 220, TMemberKind::Put, kDocP27, TAutoType::None},
    {"EOF", 221, TMemberKind::Get, {}, TAutoType::Bool},
    {"BOF", 222, TMemberKind::Get, {}, TAutoType::Bool},
    {"RecordCount", 223, TMemberKind::Get, {}, TAutoType::I4},
    {"First", 224, TMemberKind::Method, {}, TAutoType::None},
    {"Prior", 225, TMemberKind::Method, {}, TAutoType::None},
    {"Next", 226, TMemberKind::Method, {}, TAutoType::None},
    {"Last", 227, TMemberKind::Method, {}, TAutoType::None},
    {"Locked", 228, TMemberKind::Get, {}, TAutoType::Bool},
    {"Locked", 228, TMemberKind::Put, kDocP36, TAutoType::None},
    {"DataFieldCount", 229, TMemberKind::Get, {}, TAutoType::I4},
    {"DataFieldName", 230, TMemberKind::Get, kDocP38, TAutoType::BStr},
    {"GetFieldInfo", 231, TMemberKind::Method, kDocP39, TAutoType::Bool},
    {"Data", 232, TMemberKind::Get, kDocP40, TAutoType::Variant},
    {"Data", 232, TMemberKind::Put, kDocP41, TAutoType::None},
    {"ShowField", 233, TMemberKind::Method, kDocP42, TAutoType::None},
    {"Enabled", 234, TMemberKind::Get, {}, TAutoType::Bool},
    {"Enabled", 234, TMemberKind::Put, kDocP44, TAutoType::None},
    {"ListName", 235, TMemberKind::Get, kDocP45, TAutoType::BStr},
    {"ListItemCount", 236, TMemberKind::Get, kDocP46, TAutoType::I4},
    {"GetListItemInfo", 237, TMemberKind::Method, kDocP47, TAutoType::None},
    {"ListItemName", 238, TMemberKind::Get, kDocP48, TAutoType::BStr},
    {"GetListItemID", 239, TMemberKind::Method, kDocP49, TAutoType::I4},
    {"ExportProtection", 240, TMemberKind::Get, {}, TAutoType::Bool},
    {"OverrideDataID", 241, TMemberKind::Method, kDocP51, TAutoType::I4},
    {"Close", 242, TMemberKind::Method, {}, TAutoType::None},
    {"AppendData", 243, TMemberKind::Method, kDocP53, TAutoType::Bool},
    {"FindDataID", 244, TMemberKind::Method, kDocP54, TAutoType::I4},
    {"ShowFragment", 245, TMemberKind::Method, kDocP55, TAutoType::None},
    {"GetDataID", 246, TMemberKind::Method, kDocP56, TAutoType::Variant},
    {"StructureSelection", 247, TMemberKind::Get, {}, TAutoType::Variant},
    {"StructureSelection", 247, TMemberKind::Put, kDocP58, TAutoType::None},
    {"RetrieveAll", 248, TMemberKind::Method, {}, TAutoType::None},
    {"EditDate", 249, TMemberKind::Get, {}, TAutoType::Date},
    {"EditDate", 249, TMemberKind::Put, kDocP61, TAutoType::None},
    {"LoadState", 250, TMemberKind::Get, {}, TAutoType::Bool},
    {"Visible", 251, TMemberKind::Get, {}, TAutoType::Bool},
    {"Visible", 251, TMemberKind::Put, kDocP64, TAutoType::None},
    {"WinHandle", 252, TMemberKind::Get, {}, TAutoType::I4},
    {"Bookmark", 253, TMemberKind::Get, kDocP66, TAutoType::Bool},
    {"Bookmark", 253, TMemberKind::Put, kDocP67, TAutoType::None},
    {"GetMetafile", 254, TMemberKind::Method, kDocP68, TAutoType::I4},
    {"AsText", 255, TMemberKind::Get, kDocP69, TAutoType::BStr},
    {"AsText", 255, TMemberKind::Put, kDocP70, TAutoType::None},
    {"GetFieldInfoEx", 256, TMemberKind::Method, kDocP71, TAutoType::Bool},
    {"AppendRecordID", 257, TMemberKind::Method, kDocP72, TAutoType::I4},
    {"SimilarSearch", 258, TMemberKind::Method, kDocP73, TAutoType::Bool},
    {"PhysicalEntryList", 259, TMemberKind::Get, {}, TAutoType::Variant},
    {"PhysicalEntryList", 259, TMemberKind::Put, kDocP75, TAutoType::None},
    {"RFactorList", 260, TMemberKind::Get, {}, TAutoType::Variant},
    {"RFactorList", 260, TMemberKind::Put, kDocP77, TAutoType::None},
    {"ReadQuickStructure", 261, TMemberKind::Method, kDocP78, TAutoType::Variant},
    {"CollectCodes", 262, TMemberKind::Method, kDocP79, TAutoType::Bool},
    {"PrintTemplateCount", 263, TMemberKind::Get, {}, TAutoType::I4},
    {"PrintTemplateInfo", 264, TMemberKind::Method, kDocP81, TAutoType::Bool},
    {"GetIDForEntry", 265, TMemberKind::Method, kDocP82, TAutoType::BStr},
    {"StructureSearch", 266, TMemberKind::Method, kDocP83, TAutoType::None},
    {"AutomationWarning", 267, TMemberKind::Get, {}, TAutoType::Bool},
    {"AutomationWarning", 267, TMemberKind::Put, kDocP85, TAutoType::None},
    {"Activate", 269, TMemberKind::Method, {}, TAutoType::None},
    {"ChangeVisibleState", 270, TMemberKind::Method, kDocP87, TAutoType::None},
    {"ForceLoadPrintDLL", 271, TMemberKind::Method, kDocP88, TAutoType::None},
    {"FreeForceLoaded", 272, TMemberKind::Method, {}, TAutoType::None},
    {"CollectCodesWithID", 273, TMemberKind::Method, kDocP90, TAutoType::Bool},
    {"ClearAllBookmarks", 274, TMemberKind::Method, {}, TAutoType::None},
    {"SetBookmarks", 275, TMemberKind::Method, kDocP92, TAutoType::None},
    {"CollectStructures", 276, TMemberKind::Method, kDocP93, TAutoType::Bool},
    {"CollectAll", 277, TMemberKind::Method, kDocP94, TAutoType::Bool},
    {"ImportSDF", 278, TMemberKind::Method, kDocP95, TAutoType::Bool},
    {"RemoveSorting", 279, TMemberKind::Method, {}, TAutoType::None},
    {"ExportSDF", 280, TMemberKind::Method, kDocP97, TAutoType::None},
    {"ImportSDFISIS", 281, TMemberKind::Method, kDocP98, TAutoType::I4},
    {"ExportSDFISIS", 282, TMemberKind::Method, kDocP99, TAutoType::I4},
    {"ExportListISIS", 283, TMemberKind::Method, kDocP100, TAutoType::I4},
    {"ImportList", 284, TMemberKind::Method, kDocP101, TAutoType::I4},
    {"DeleteSet", 285, TMemberKind::Method, {}, TAutoType::I4},
    {"InvertSet", 286, TMemberKind::Method, {}, TAutoType::I4},
    {"DeleteRecord", 287, TMemberKind::Method, kDocP104, TAutoType::Bool},
    {"DisplayProgress", 288, TMemberKind::Get, {}, TAutoType::Bool},
    {"DisplayProgress", 288, TMemberKind::Put, kDocP106, TAutoType::None},
    {"GetAllData", 289, TMemberKind::Method, kDocP107, TAutoType::I4},
    {"SetAllData", 290, TMemberKind::Method, kDocP108, TAutoType::I4},
    {"LockVisualUpdates", 291, TMemberKind::Method, kDocP109, TAutoType::None},
    {"InsertFields", 292, TMemberKind::Method, kDocP110, TAutoType::Bool},
    {"InsertTableColumns", 293, TMemberKind::Method, kDocP111, TAutoType::Bool},
    {"MultiStructureSearch", 294, TMemberKind::Method, kDocP112, TAutoType::None},
    {"EditDigitalFields", 295, TMemberKind::Method, kDocP113, TAutoType::I4},
    {"CollectSortedStrCodes", 296, TMemberKind::Method, kDocP114, TAutoType::Bool},
    {"CollectDigitalFields", 297, TMemberKind::Method, kDocP115, TAutoType::I4},
    {"LogicalRecordCount", 298, TMemberKind::Method, {}, TAutoType::I4},
    {"EditTableRealStyle", 299, TMemberKind::Method, kDocP117, TAutoType::None},
    {"PerformOperation", 300, TMemberKind::Method, kDocP118, TAutoType::I4},
    {"reReadSet", 301, TMemberKind::Method, {}, TAutoType::None},
    {"maxFieldValue", 268, TMemberKind::Method, kDocP120, TAutoType::BStr},
    {"addRecord", 302, TMemberKind::Method, kDocP121, TAutoType::None},
    {"modified", 303, TMemberKind::Get, {}, TAutoType::Bool},
    {"modified", 303, TMemberKind::Put, kDocP123, TAutoType::None},
};
// clang-format on

constexpr std::uint16_t kInterfaceFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;

constexpr TAutoTypeInfo kTypes[] = {
    {"IZarnApp", TAutoTypeKind::DualInterface, "{A4C07FE1-47CA-11D1-8F71-D4AA05C10000}", kInterfaceFlags,
     "Dispatch interface for ZarnApp Object", "", kAppMembers},
    {"ZarnApp", TAutoTypeKind::Class, "{A4C07FE2-47CA-11D1-8F71-D4AA05C10000}", TYPEFLAG_FCANCREATE,
     "ZarnApp Object", "IZarnApp", {}},
    {"IZarnDoc", TAutoTypeKind::DualInterface, "{A4C07FE3-47CA-11D1-8F71-D4AA05C10000}", kInterfaceFlags,
     "Dispatch interface for ZarnDoc Object", "", kDocMembers},
    {"ZarnDoc", TAutoTypeKind::Class, "{A4C07FE4-47CA-11D1-8F71-D4AA05C10000}", TYPEFLAG_FCANCREATE,
     "ZarnDoc Object", "IZarnDoc", {}},
};

constexpr TAutoLibrary kLibrary = {"Zarn", "Zarn Library", "{A4C07FE0-47CA-11D1-8F71-D4AA05C10000}", 1, 0, 1033,
                                   kTypes};

}  // namespace

const TAutoLibrary& ZarnTypeLibrary() {
  return kLibrary;
}

const TAutoTypeInfo& ZarnAppInterface() {
  return kTypes[0];
}

const TAutoTypeInfo& ZarnDocInterface() {
  return kTypes[2];
}

const char* ZarnAppProgID() {
  return "Zarn.ZarnApp";
}
