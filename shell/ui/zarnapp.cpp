/*
 * Carries out the members of the application object on the main window, its document windows and
 * the program options. A client's call comes in by name and number through GetIDsOfNames and
 * Invoke, or directly through the virtual methods. Members that need the main window fetch it
 * through Main(), which throws when there is none. Members that open databases mostly go through
 * FindOrOpenDocument, which serves messages while it waits, so a window pointer kept across such a
 * call has to be checked with IsChildWindow before use. A count of living objects, shared by the
 * whole program, decides when a program in automation mode ends.
 */
#include "shell/ui/zarnapp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "analysis/ui/compres.h"
#include "core/bytearrays.h"
#include "core/programoptions.h"
#include "core/protectedvalue.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "engine/importlist.h"
#include "formats/inchikey.h"
#include "formats/sdfread.h"
#include "forms/ui/metapaintbox.h"
#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/statusbar.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/stringsdispatch.h"
#include "platform/rtl/sysutils.h"
#include "plugins/zarnobject.h"
#include "schema/fielddef.h"
#include "shell/automationinvoke.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/mainform.h"
#include "shell/ui/startup.h"
#include "shell/ui/zarndocobject.h"
#include "transfer/ui/comparedatabases.h"
#include "transfer/ui/comparedocuments.h"

namespace {

// Raised by AutomationObjectMade and lowered by AutomationObjectGone, which keeps it from going
// below zero.
int32_t gLiving = 0;
// While false, neither the release of the last object nor Quit calls Terminate.
bool gAutomationMode = false;

// The window is looked up at each call, so its absence reaches the client as an EOleSysError and
// not as a null access.
TMainZarnForm& Main() {
  if (!MainZarnForm) throw EOleSysError("The main window does not exist");
  return *MainZarnForm;
}

// The empty Variant stands for three cases: no window, a child that is not a document window, and
// a document window without an automation object.
Variant DocumentObject(TForm* Child) {
  const auto* doc = dynamic_cast<TMDIChild*>(Child);
  if (!doc || !doc->OleObject()) return {};
  return Variant::FromDispatch(doc->OleObject());
}

// Only compares addresses and never follows Child, so it may be asked about a window that has
// already been destroyed.
bool IsChildWindow(const TForm* Child) {
  TMainZarnForm& main = Main();
  for (int32_t i = 0; i < main.MDIChildCount(); ++i)
    if (main.MDIChildren(i) == Child) return true;
  return false;
}

// Pauses 500 ms while the main thread's queue is served (the loader ends its work through it).
void LoadPause() {
  // The steady clock keeps the pause at 500 ms when the system time is changed. A message that
  // takes long to handle can still stretch it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The window of the database FileName for a client: an open one that qualifies for the key field
// (none asked: the database has no key field; one asked: its key field has that name), else a new
// one once it has finished loading; nil when the database cannot be opened.
TMDIChild* FindOrOpenDocument(const AnsiString& FileName, const AnsiString& KeyFieldName) {
  // Set for the whole search and load. The local object below clears it on every way out,
  // exceptions included.
  SetAutomationOpen(true);
  struct TClearFlag {
    ~TClearFlag() { SetAutomationOpen(false); }
  } clearFlag;
  TMainZarnForm& main = Main();
  for (int32_t i = 0; i < main.MDIChildCount(); ++i) {
    auto* doc = dynamic_cast<TMDIChild*>(main.MDIChildren(i));
    // Matching the file name is left to FindOpenDatabase; a window is considered only if it is the
    // very one returned for FileName.
    if (!doc || !doc->Manager() || main.FindOpenDatabase(FileName) != doc) continue;
    const TDBManager& engine = *doc->Manager();
    const int32_t key = engine.FIDFieldNumber;
    // If "ID" is asked for and the key field is number 3, the window qualifies when field 3 is
    // named "ID" or "id". If no name is asked for, the same window is passed over because 3 is not
    // below zero. A key number of 0 qualifies in neither case.
    const bool qualifies =
        KeyFieldName.empty() ? key < 0
                             : key > 0 && key < engine.FDBContent->Count() &&
                                   SameText(engine.FDBContent->GetItem(key)->FieldName, KeyFieldName);
    if (qualifies) return doc;
  }
  // Also reached when the database is already open but its key field does not qualify.
  TMDIChild* child = main.CreateMDIChild(FileName, KeyFieldName, false, true, nullptr);
  if (!child) return nullptr;
  // The body runs before the condition, so messages are served at least once before the load state
  // is read.
  do {
    LoadPause();
    // The window can be closed while messages are served, so this test has to come before the loop
    // condition follows the pointer.
    if (!IsChildWindow(child)) return nullptr;
  } while (child->Manager() && child->Manager()->FIsLoadState);
  return child;
}

// Passes a null window through as an empty Variant, so callers can hand over the result of an open
// without testing it. The opener and the automation mark are set before the client receives the
// document.
Variant MarkedForClient(TMDIChild* Child, const std::shared_ptr<TZarnApp>& Opener) {
  if (!Child) return {};
  Child->FApplicationObject = Opener;
  Child->SetFromAutomation(true);
  return DocumentObject(Child);
}

// The field definitions of DocFieldData: one variant array (name, type, array size,
// atom-assigned, range at 0 to 4) for each element, the element at position p getting the
// identifier p + 4.
std::vector<std::unique_ptr<TSingleBase>> FieldsOf(const Variant& DocFieldData) {
  // The array may start at any index, because the loop below takes both bounds from the array
  // itself.
  if (!VarIsArray(DocFieldData) || VarArrayDimCount(DocFieldData) != 1)
    throw EOleSysError("The field data is not a one-dimensional array");
  std::vector<std::unique_ptr<TSingleBase>> fields;
  for (int32_t p = VarArrayLowBound(DocFieldData, 1); p <= VarArrayHighBound(DocFieldData, 1); ++p) {
    const Variant item = VarArrayGet(DocFieldData, {p});
    // Indices 0 to 4 must all exist; elements beyond 4 are accepted and ignored.
    if (!VarIsArray(item) || VarArrayDimCount(item) != 1 || VarArrayLowBound(item, 1) > 0 ||
        VarArrayHighBound(item, 1) < 4)
      throw EOleSysError("Field " + IntToStr(p) + ": name, type, array size, atom and range are expected");
    auto field = std::make_unique<TSingleBase>();
    field->FieldName = VarArrayGet(item, {0}).AsString();
    field->FieldType = VarArrayGet(item, {1}).AsInteger();
    const int32_t arraySize = VarArrayGet(item, {2}).AsInteger();
    // The size is stored in one byte, so 256 would turn into 0 in the cast below; it is refused
    // here instead.
    if (arraySize < 0 || arraySize > 255) throw EOleSysError("Field " + IntToStr(p) + ": array size out of range");
    field->ArraySize = static_cast<uint8_t>(arraySize);
    // Uses the array's own index: an array starting at 0 numbers its first field 4, one starting
    // at 1 numbers it 5.
    field->ThisID = p + 4;
    if (VarArrayGet(item, {3}).AsBoolean()) field->TypeFlag |= 0x01;
    if (VarArrayGet(item, {4}).AsBoolean()) field->TypeFlag |= 0x02;
    fields.push_back(std::move(field));
  }
  return fields;
}

}  // namespace

int32_t LivingAutomationObjects() {
  return gLiving;
}

void AutomationObjectMade() {
  ++gLiving;
}

// The order of the conditions matters: the count is lowered in either mode, and only the step from
// 1 to 0 can end the program. Going from 2 to 1 does nothing, and a call at 0 leaves the count
// alone.
void AutomationObjectGone() {
  if (gLiving > 0 && --gLiving == 0 && gAutomationMode && Application) Application->Terminate();
}

// Does not look at the count: switching the mode on with no living objects ends nothing until an
// object has been made and released.
void SetAutomationMode(bool Value) {
  gAutomationMode = Value;
}

TZarnApp::TZarnApp() {
  AutomationObjectMade();
}

TZarnApp::~TZarnApp() {
  AutomationObjectGone();
}

// Has to use the same interface table as Invoke, since the number found here is what the client
// passes there.
bool TZarnApp::GetIDsOfNames(const AnsiString& Name, TDispID& DispID) {
  return FindAutoMember(ZarnAppInterface(), Name, DispID);
}

// InvokeAutoMember hands the member's index and arguments to the lambda, which adds this object
// and passes them on to CallZarnAppMember.
Variant TZarnApp::Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) {
  return InvokeAutoMember(ZarnAppInterface(), DispID, Flags, Args,
                          [this](int Index, std::vector<Variant>& A) { return CallZarnAppMember(*this, Index, A); });
}

// Counts every child window, including one for which Get_Document gives an empty Variant.
int32_t TZarnApp::Get_Count() {
  return Main().MDIChildCount();
}

// Indices start at 0: with three windows 0 to 2 are valid, and 3 or -1 gives an empty Variant, not
// an error.
Variant TZarnApp::Get_Document(int32_t DocumentIndex) {
  TMainZarnForm& main = Main();
  if (DocumentIndex < 0 || DocumentIndex >= main.MDIChildCount()) return {};
  return DocumentObject(main.MDIChildren(DocumentIndex));
}

int32_t TZarnApp::Get_Left() {
  return Main().Left();
}

void TZarnApp::Set_Left(int32_t Value) {
  Main().SetLeft(Value);
}

int32_t TZarnApp::Get_Top() {
  return Main().Top();
}

void TZarnApp::Set_Top(int32_t Value) {
  Main().SetTop(Value);
}

int32_t TZarnApp::Get_Width() {
  return Main().Width();
}

void TZarnApp::Set_Width(int32_t Value) {
  Main().SetWidth(Value);
}

int32_t TZarnApp::Get_Height() {
  return Main().Height();
}

void TZarnApp::Set_Height(int32_t Value) {
  Main().SetHeight(Value);
}

// When the active child is missing or has no document object, the last child in the list is tried;
// that one can also yield an empty Variant.
Variant TZarnApp::Get_ActiveDocument() {
  TMainZarnForm& main = Main();
  if (TForm* active = main.ActiveMDIChild()) {
    if (Variant doc = DocumentObject(active); !doc.IsEmpty()) return doc;
  }
  return main.MDIChildCount() > 0 ? DocumentObject(main.MDIChildren(main.MDIChildCount() - 1)) : Variant();
}

AnsiString TZarnApp::Get_Caption() {
  return Main().Caption();
}

void TZarnApp::Set_Caption(const AnsiString& Value) {
  Main().SetCaption(Value);
}

AnsiString TZarnApp::Get_DefaultFilePath() {
  return IncludeTrailingPathDelimiter(ProgramOptions().DatabaseDirectory);
}

// Keeps what stands before the last slash: "/data/db/" is stored as "/data/db" and read back with
// its delimiter, while "/data/db" is stored as "/data". A value without a slash stores an empty
// directory.
void TZarnApp::Set_DefaultFilePath(const AnsiString& Value) {
  const size_t slash = Value.rfind('/');
  ProgramOptions().DatabaseDirectory = slash == AnsiString::npos ? AnsiString() : Value.substr(0, slash);
}

AnsiString TZarnApp::Get_FullName() {
  return ProgramFileName();
}

AnsiString TZarnApp::Get_Name() {
  return "Zarn";
}

AnsiString TZarnApp::Get_Path() {
  return IncludeTrailingPathDelimiter(ExtractFileDir(ProgramFileName()));
}

AnsiString TZarnApp::Get_StatusBar() {
  TStatusBar* bar = Main().StatusBar;
  return bar && bar->PanelCount() > 0 ? bar->Panels(0)->Text() : AnsiString();
}

// Writes to the first panel only; without a bar or a panel the text is dropped silently.
void TZarnApp::Set_StatusBar(const AnsiString& Value) {
  TStatusBar* bar = Main().StatusBar;
  if (bar && bar->PanelCount() > 0) bar->Panels(0)->SetText(Value);
}

bool TZarnApp::Get_Visible() {
  return Main().Visible();
}

void TZarnApp::Set_Visible(bool Value) {
  Main().SetVisible(Value);
}

void TZarnApp::Help(const AnsiString& FileName, const AnsiString& HelpTopic, int32_t HelpContext) {
  (void)HelpTopic;
  // The cast through uint32_t prevents sign extension where pointers have 64 bits: -1 is passed as
  // 0xFFFFFFFF.
  WinHelp(FileName, HELP_CONTEXT, static_cast<uintptr_t>(static_cast<uint32_t>(HelpContext)));
}

// Objects that clients still hold stay valid: they lose their windows as the windows go, and the
// count of living objects falls only as the clients release them.
void TZarnApp::Quit() {
  TMainZarnForm& main = Main();
  // Done for every document window before the main window is told to close.
  for (int32_t i = 0; i < main.MDIChildCount(); ++i)
    if (auto* doc = dynamic_cast<TMDIChild*>(main.MDIChildren(i))) doc->SetDisplayMessage(false);
  if (gAutomationMode && Application) Application->Terminate();
  main.Close();
}

Variant TZarnApp::OpenDocument(const AnsiString& DocFileName, const AnsiString& DocKeyFieldName) {
  // Returns before the main window is needed, so an empty name gives an empty Variant even when no
  // main window exists.
  if (DocFileName.empty()) return {};
  return MarkedForClient(FindOrOpenDocument(DocFileName, DocKeyFieldName), shared_from_this());
}

Variant TZarnApp::NewDocument(const AnsiString& DocFileName) {
  // Unlike OpenDocument, this neither looks for an open window of that name nor waits in the
  // loading loop. shared_from_this requires that a shared_ptr owns the object, as the registered
  // factory ensures.
  return MarkedForClient(Main().CreateMDIChild(DocFileName, "", true, true, nullptr), shared_from_this());
}

int32_t TZarnApp::Get_Cursor() {
  return Screen->Cursor();
}

void TZarnApp::Set_Cursor(int32_t Value) {
  Screen->SetCursor(static_cast<TCursor>(Value));
}

AnsiString TZarnApp::Get_ActiveDocumentName() {
  return Main().ActiveDocumentName();
}

bool TZarnApp::Get_InitializationDone() {
  return InitializationDone();
}

// The first four bytes are the protected-value mask, the other twelve our own.
AnsiString TZarnApp::Get_ProgID() {
  // The text has 38 characters and a terminator, which fits the 40 bytes. The mask is padded to
  // eight digits: 0x1A2B appears as 00001A2B.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-47CA-11D1-8F71-D4AA05C10000}", ProtectedValueMask());
  return text;
}

bool TZarnApp::Get_CanRunMetaThread() {
  return CanRunMetaThread();
}

void TZarnApp::Set_CanRunMetaThread(bool Value) {
  SetCanRunMetaThread(Value);
}

Variant TZarnApp::NewDocumentFields(const AnsiString& DocFileName, const Variant& DocFieldData) {
  // All definitions are checked and built first, so bad field data throws before a window is made.
  const std::vector<std::unique_ptr<TSingleBase>> fields = FieldsOf(DocFieldData);
  TList list;
  // The list only borrows the pointers; the vector owns the definitions and destroys them when
  // this method returns.
  for (const auto& field : fields) list.Add(field.get());
  return MarkedForClient(Main().CreateMDIChild(DocFileName, "", true, true, &list), shared_from_this());
}

namespace {

// A list of a client: record numbers, each of a stored record of Engine.
std::optional<std::vector<int32_t>> MatchList(const Variant& List, const TDBManager* Engine) {
  // Gives no list when the Variant cannot be converted, when there is no engine, or when one
  // number is out of range. With five stored records, a single 0 or 6 rejects the whole list; an
  // empty list is accepted.
  std::optional<std::vector<int32_t>> numbers = Int32ListFromVariant(List);
  if (!numbers || !Engine) return std::nullopt;
  for (const int32_t n : *numbers)
    if (n < 1 || n > Engine->NTotalPhysical()) return std::nullopt;
  return numbers;
}

// Takes a copy because sorting would destroy the order that pairs the two lists. {7, 3, 7} becomes
// {3, 7, 7}, and the equal neighbours give true.
bool HasRepeats(std::vector<int32_t> Numbers) {
  std::sort(Numbers.begin(), Numbers.end());
  return std::adjacent_find(Numbers.begin(), Numbers.end()) != Numbers.end();
}

}  // namespace

// The lists are checked before the window is made: a bad one shows nothing.
void TZarnApp::DisplayMatch(const AnsiString& Child1, const AnsiString& Child2, const Variant& List1,
                            const Variant& List2) {
  const THourGlass hourglass;
  TMainZarnForm& main = Main();
  TMDIChild *first = nullptr, *second = nullptr;
  for (int32_t i = 0; i < main.MDIChildCount(); ++i) {
    auto* doc = dynamic_cast<TMDIChild*>(main.MDIChildren(i));
    if (!doc || !doc->Manager()) continue;
    // The client has to give the full name, such as "/db/a.zov" for directory "/db/", name "a" and
    // extension "zov"; letter case is ignored.
    const AnsiString name = doc->Manager()->FDir + doc->Manager()->FName + "." + ProgramOptions().DBExtension;
    // The loop runs on after a match, so the last matching window counts, and one window may serve
    // as both first and second.
    if (AnsiCompareText(name, Child1) == 0) first = doc;
    if (AnsiCompareText(name, Child2) == 0) second = doc;
  }
  const auto numbers1 = MatchList(List1, first ? first->Manager() : nullptr);
  const auto numbers2 = MatchList(List2, second ? second->Manager() : nullptr);
  // A database that is not open ends here too, since its missing engine gave no list. The sizes
  // must agree because entry i of one list is matched with entry i of the other.
  if (!numbers1 || !numbers2 || numbers1->size() != numbers2->size()) throw EOleSysError("Illegal data");
  auto* window = new TFormCompareList(&main);
  window->SetDatabases(CompareDocumentOf(first), CompareDocumentOf(second));
  for (size_t i = 0; i < numbers1->size(); ++i) window->SetData((*numbers1)[i], (*numbers2)[i]);
  // Set when a record occurs in more than one pair: lists {1, 1} and {4, 9} match record 1 twice.
  window->SetMultiData(HasRepeats(*numbers1) || HasRepeats(*numbers2));
  window->Show();
  main.SetTileMode(tbVertical);
  main.Tile();
}

// The comparison hands out identifiers of every database it reads: each one's export right is
// asked first, and a refusal gives false.
bool TZarnApp::getDBStructDoubles(const AnsiString& dbName, const AnsiString& idFieldName,
                                  const std::shared_ptr<IDispatch>& dbList,
                                  const std::shared_ptr<IDispatch>& idList,
                                  const std::shared_ptr<IDispatch>& dupListAll) {
  TMDIChild* source = FindOrOpenDocument(dbName, "");
  if (!source) return false;
  std::vector<TMDIChild*> windows;
  for (const AnsiString& name : DispatchStrings(dbList.get())) {
    TMDIChild* child = FindOrOpenDocument(name, "");
    if (!child) return false;
    windows.push_back(child);
  }
  // Opening a later database serves messages, so a window collected earlier may be gone; it is
  // looked up before its engine is touched.
  const auto mayExport = [](TMDIChild* Child) {
    return IsChildWindow(Child) && Child->Manager() && Child->Manager()->ExportAccess();
  };
  if (!mayExport(source) || !std::all_of(windows.begin(), windows.end(), mayExport)) return false;
  TStringList sourceIDs, destinationIDs;
  // One options object serves all the comparisons, so they share the same two identifier lists.
  TCompareDatabasesOptions options;
  options.IsVisual = false;
  options.IDSource = &sourceIDs;
  options.IDDestination = &destinationIDs;
  options.IDFieldName = idFieldName;
  for (TMDIChild* child : windows) {
    // Both windows are looked up again before each comparison. Leaving here hands nothing to the
    // client, as its lists are filled only after the loop.
    if (!IsChildWindow(child) || !IsChildWindow(source)) return false;
    CompareDatabases(*child, *source, options);
  }
  // Identifiers at the same position form a pair, and the shorter list sets the limit. If either
  // client list is missing nothing is copied, yet the result is still true.
  if (idList && dupListAll)
    for (int32_t i = 0; i < sourceIDs.Count() && i < destinationIDs.Count(); ++i) {
      AddDispatchString(idList.get(), sourceIDs[i]);
      AddDispatchString(dupListAll.get(), destinationIDs[i]);
    }
  return true;
}

// The listed databases are found or opened as OpenDocument does, so one the user has open serves
// too; a database whose export right is refused contributes nothing.
bool TZarnApp::getSingleStructDouble(const AnsiString& MolName, const AnsiString& idFieldName,
                                     const std::shared_ptr<IDispatch>& dbList,
                                     const std::shared_ptr<IDispatch>& dupListSingle) {
  std::vector<TMDIChild*> windows;
  for (const AnsiString& name : DispatchStrings(dbList.get())) {
    TMDIChild* child = FindOrOpenDocument(name, "");
    if (!child) return false;
    windows.push_back(child);
  }
  TSimpleMolecule mol;
  {
    // Turns off raised I/O errors for this block, so failures are read through IOResult.
    TIOCheckScope noChecks(false);
    TextFile f;
    AssignFile(f, MolName);
    // The larger buffer has to be assigned before Reset, while nothing has been read from the
    // file.
    SetTextBuf(f, 65500);
    Reset(f);
    if (IOResult() != 0) return false;
    AnsiString name, comment;
    const bool read = SDFLoad(mol, f, name, comment, nullptr, false, nullptr, false);
    CloseFile(f);
    // Fetching the result clears an error left by CloseFile, so that a later IOResult does not
    // report it.
    IOResult();
    if (!read) return false;
  }
  // The service is optional; when present, it runs on the molecule before the key is computed.
  if (DrawingServices().CalculateAllIndeces) DrawingServices().CalculateAllIndeces(mol);
  AnsiString key;
  GetInChIKey(mol, key, false);
  TStringList found;
  // With an empty key no database is searched, and the method returns true without adding
  // anything.
  for (TMDIChild* child : windows)
    if (!key.empty() && IsChildWindow(child) && child->Manager() && child->Manager()->ExportAccess())
      child->Manager()->FindStructure(key, idFieldName, &found);
  for (int32_t i = 0; i < found.Count(); ++i) AddDispatchString(dupListSingle.get(), found[i]);
  return true;
}

int32_t TZarnApp::moveUnique(const AnsiString& DB1Name, const AnsiString& DB2Name, const AnsiString& ID1Name,
                             const AnsiString& ID2Name, const std::shared_ptr<IDispatch>& ID1ListAll,
                             const std::shared_ptr<IDispatch>& ID2ListAll) {
  TMDIChild* first = FindOrOpenDocument(DB1Name, "");
  if (!first) return 1;
  TMDIChild* second = FindOrOpenDocument(DB2Name, "");
  // Opening the second database may have let the first window close, so the first is looked up
  // again before its engine is read.
  if (!second || !IsChildWindow(first) || !first->Manager() || !second->Manager()) return 1;
  TStringList list1, list2;
  const int32_t result = CompareAndMove(*first->Manager(), *second->Manager(), ID1Name, ID2Name, list1, list2);
  // Both lists are handed over whatever code CompareAndMove returned; that code is passed on, next
  // to the 1 given above when a database is not available.
  for (int32_t i = 0; i < list1.Count(); ++i) AddDispatchString(ID1ListAll.get(), list1[i]);
  for (int32_t i = 0; i < list2.Count(); ++i) AddDispatchString(ID2ListAll.get(), list2[i]);
  return result;
}

int32_t TZarnApp::Get_WinHandle() {
  return static_cast<int32_t>(Main().Handle());
}

void RegisterAutomationObjects() {
  // Each call makes a new object, owned by a shared_ptr from the start, which shared_from_this in
  // the opening members depends on.
  RegisterZarnObjectFactory([] { return Variant::FromDispatch(std::make_shared<TZarnApp>()); });
  RegisterZarnDocFactory([] { return std::make_shared<TZarnDocObject>(); });
}
