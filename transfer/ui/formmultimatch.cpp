/*
 * Lets the user connect the fields of a file with the fields of a database by dragging lines
 * between two lists. The graph stores connections as list positions, while each list item carries
 * its field index as its object; GetMatch and the key getters translate between the two. Changes
 * to the connections, the key or the delimiter end in UpdateOK, which alone enables the OK button.
 * The file's field content belongs to the caller and is replaced in place when another delimiter
 * or start line makes ComboDelimiterChange read the file again. Callers fetch the result through
 * the getters while the dialog still exists.
 */
#include "transfer/ui/formmultimatch.h"

#include <array>
#include <cmath>
#include <vector>

#include "core/int32list.h"
#include "core/ui/graphmatch.h"
#include "platform/gui/rxspin.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/importfields.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The end line reported when the user gives no number, so that it lies beyond any ordinary file.
constexpr int32_t kNoEnd = 1000000000;
constexpr int32_t kAutoMatchLimit = 501;  // database positions from here on are never matched by name
// The order must match the items that CreateControls adds to ComboDelimiter, because GetDelimChar
// uses the item index here.
constexpr char kDelimiters[] = {'\t', ',', ' ', '.', ';'};

// The parent is also the owner, so the controls need no deletion of their own.
template <class T>
T* Make(TWinControl* Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  auto* control = new T(Parent);
  control->SetParent(Parent);
  control->SetBounds(Left, Top, Width, Height);
  return control;
}

TLabel* MakeLabel(TWinControl* Parent, const AnsiString& Caption, int32_t Left, int32_t Top,
                  int32_t Width = 120) {
  auto* label = Make<TLabel>(Parent, Left, Top, Width, 13);
  label->SetCaption(Caption);
  return label;
}

int32_t ItemObject(const TStrings& Items, int32_t Index) {
  return static_cast<int32_t>(ObjToInt(Items.Objects(Index)));
}

AnsiString TypeName(const TSingleBase* Field) {
  // A missing field or a type outside 1 to 24 gives an empty name, and FieldInfo is not asked.
  return Field && Field->FieldType >= 1 && Field->FieldType <= 24 ? Field->FieldInfo().Name : AnsiString();
}

}  // namespace

// Builds the controls, fills the file side, then offers the database fields that can take part.
// The order matters: the offer and the automatic match need the file fields, and the change
// handlers come last. AFileContent is held by reference, so the caller's pointer must outlive the
// dialog.
TFormMultiFieldsMatching::TFormMultiFieldsMatching(
    TComponent* AOwner, const AnsiString& AFileName, std::unique_ptr<TFullDBContent>& AFileContent,
    const TFullDBContent* ADBContent, bool AIsSingleMatch, bool AHasStructure, bool AHasKeyField,
    const TInt32List* ARequiredFieldsList, int32_t AIsFileToDatabase, bool DisplayDelimiters, char Delimiter)
    : TForm(AOwner),
      FIsSingleMatch(AIsSingleMatch),
      FHasKeyField(AHasKeyField),
      FStore(AFileContent),
      FDBContent(ADBContent),
      FRequiredFieldsList(ARequiredFieldsList),
      FIsFileToDatabase(AIsFileToDatabase),
      FFileName(AFileName) {
  // Without a structure the first three file fields are left out. A file with exactly three fields
  // then has nothing to show, and 3 <= 3 raises the exception.
  const int32_t first = AHasStructure ? 0 : 3;
  if (!FStore || !FDBContent || FStore->Count() <= first || FDBContent->Count() == 0)
    throw EMatchException("Bad initial data");
  SetCaption("Fields matching");
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  SetClientWidth(560);
  CreateControls();
  FillFileSide(first);
  // The list is read by position in the file list, where a value of 1 marks a required field: 0,
  // 1, 1 names the second and third fields in the hint.
  if (FRequiredFieldsList && FRequiredFieldsList->Count() > 0) {
    AnsiString hint = "Matching required for";
    for (int32_t p = 0; p < FRequiredFieldsList->Count(); ++p)
      if (FRequiredFieldsList->AsLongint(p) == 1 && FileField(p)) hint += " " + FileField(p)->FieldName;
    ListFileContent->SetHint(hint);
    ListFileContent->SetShowHint(true);
  }
  // The last name that starts with "ID" in any case wins, as the loop does not stop: for "ID",
  // "Name", "IdNumber" the key is position 2. Without such a name it is position 0.
  int32_t key = 0;
  for (int32_t p = 0; p < ComboKeyField->Items().Count(); ++p)
    if (AnsiUpperCase(ComboKeyField->Items().Strings(p)).starts_with("ID")) key = p;
  // A database field is offered when some shown file field goes into it.
  for (int32_t d = 0; d < FDBContent->Count(); ++d) {
    // A single match needs a conversion without loss, otherwise any enabled conversion will do.
    // Since fields can be skipped, the index d is kept as the item's object: if field 0 is not
    // offered, field 1 stands at position 0.
    const TSingleBase* to = FDBContent->GetItem(d);
    bool offered = false;
    for (int32_t f = first; f < FStore->Count() && !offered; ++f) {
      const TSingleBase* from = FStore->GetItem(f);
      offered = AIsSingleMatch ? TSingleBase::ConversionWithoutLost(from, to)
                               : TSingleBase::ConversionEnabled(from, to);
    }
    if (!offered) continue;
    ListDBContent->Items().AddObject(to->FieldName, IntToObj(d));
    ComboDBFields->Items().AddObject(to->FieldName, IntToObj(d));
  }
  if (ListFileContent->Items().Count() > 0) ListFileContent->SetItemIndex(0);
  if (ListDBContent->Items().Count() > 0) ListDBContent->SetItemIndex(0);
  ShowTypes();
  ComboKeyField->SetItemIndex(key);
  ComboKeyFieldChange(ComboKeyField);
  // In single-match mode the key is not chosen by hand; GraphMatchDrop sets it to the connected
  // field.
  const bool keyShown = FHasKeyField && ListFileContent->Items().Count() > 0 && !FIsSingleMatch;
  for (TControl* control : std::initializer_list<TControl*>{ComboKeyField, LabelKeyField, CheckRetainContent})
    control->SetVisible(keyShown);
  // With a single match and several file fields the choice is left to the user, so nothing is
  // connected beforehand.
  if (!FIsSingleMatch || ListFileContent->Items().Count() <= 1) BitAutoMatchClick(BitAutoMatch);
  // Tab is the default. The search looks for the character in parentheses, so a comma finds "Comma
  // (,)", while a real tab matches no item, its text being "(#09)", and stays at item 0.
  ComboDelimiter->SetItemIndex(0);
  for (int32_t i = 0; i < ComboDelimiter->Items().Count(); ++i)
    if (ComboDelimiter->Items().Strings(i).find(AnsiString("(") + Delimiter + ")") != AnsiString::npos) {
      ComboDelimiter->SetItemIndex(i);
      break;
    }
  if (DisplayDelimiters) {
    for (TControl* control :
         std::initializer_list<TControl*>{Label7, ComboDelimiter, Label8, rxSpinStart, Label9, ComboEndLine})
      control->SetVisible(true);
    // Stacks the buttons under BitAutoMatch: Cancel goes to 270 + 25 + 4 = 299 and OK to 299 + 25
    // + 4 = 328. Cancel must move first, since OK is placed from it.
    BitCancel->SetBounds(BitAutoMatch->Left(), BitAutoMatch->Top() + BitAutoMatch->Height() + 4,
                         BitCancel->Width(), BitCancel->Height());
    BitOK->SetBounds(BitAutoMatch->Left(), BitCancel->Top() + BitCancel->Height() + 4, BitOK->Width(),
                     BitOK->Height());
    // Replaces the 3 set by CreateControls and leaves one line above the values; this must precede
    // the OnChange assignment below.
    rxSpinStart->SetValue(2);
    BitAutoMatch->SetVisible(!FIsSingleMatch);
  }
  // Taken after the buttons may have moved: OK at 328 gives 328 + 25 + 8 = 361, at its original
  // 332 it gives 365.
  SetClientHeight(BitOK->Top() + BitOK->Height() + 8);
  // Set last, so that the preselections above do not read the file again.
  ComboDelimiter->OnChange = [this](TObject* Sender) { ComboDelimiterChange(Sender); };
  rxSpinStart->OnChange = [this](TObject* Sender) { ComboDelimiterChange(Sender); };
}

TFormMultiFieldsMatching::~TFormMultiFieldsMatching() = default;

// Creates all controls with the optional ones hidden; the constructor then shows those that its
// arguments ask for. No field content is read here.
void TFormMultiFieldsMatching::CreateControls() {
  ListFileContent = Make<TListBox>(this, 8, 24, 160, 225);
  Label1 = MakeLabel(this, "&File fields", 8, 8);
  Label1->SetFocusControl(ListFileContent);
  ListDBContent = Make<TListBox>(this, 260, 24, 160, 225);
  Label2 = MakeLabel(this, "&Database fields", 260, 8);
  Label2->SetFocusControl(ListDBContent);
  GraphMatch = Make<TGraphMatch>(this, 168, 24, 92, 225);
  GraphMatch->SetHint("Connect corresponding checkboxes by dragging with the mouse");
  GraphMatch->SetShowHint(true);
  // The graph's left and right positions are the row numbers of these two lists, which is why
  // FileField and DBField take them directly.
  GraphMatch->SetLeftList(ListFileContent);
  GraphMatch->SetRightList(ListDBContent);
  GraphMatch->DragNotify = [this](TObject*, int32_t Left, int32_t Right, bool& CanDrop) {
    GraphMatchDragNotify(Left, Right, CanDrop);
  };
  GraphMatch->DropNotify = [this](TObject* Sender) { GraphMatchDrop(Sender); };
  GraphMatch->OnCountChange = [this](TObject*, int32_t) { UpdateOK(); };
  Label3 = MakeLabel(this, "Type:", 8, 254, 30);
  LabelFileType = MakeLabel(this, "", 40, 254, 128);
  Label4 = MakeLabel(this, "Type:", 260, 254, 30);
  LabelDBType = MakeLabel(this, "", 292, 254, 128);
  for (TLabel* label : {LabelFileType, LabelDBType}) label->Font()->SetColor(clBlue);
  ListFileContent->OnClick = [this](TObject*) { ShowTypes(); };
  ListDBContent->OnClick = [this](TObject*) { ShowTypes(); };
  LabelKeyField = MakeLabel(this, "&Key field", 8, 276);
  ComboKeyField = Make<TComboBox>(this, 8, 292, 160, 21);
  ComboKeyField->SetStyle(csDropDownList);
  ComboKeyField->SetHint("The field is used to find record in the database");
  ComboKeyField->SetShowHint(true);
  LabelKeyField->SetFocusControl(ComboKeyField);
  ComboKeyField->OnChange = [this](TObject* Sender) { ComboKeyFieldChange(Sender); };
  Label5 = MakeLabel(this, "", 8, 320, 160);
  Label6 = MakeLabel(this, "", 260, 320, 160);
  CheckRetainContent = Make<TCheckBox>(this, 8, 340, 412, 17);
  CheckRetainContent->SetCaption(
      "Retain corresponding database content if empty data in the imported file occurs");
  // The box counts as checked even while hidden, so GetDelimChar reports true when the user never
  // saw it.
  CheckRetainContent->SetChecked(true);
  Label7 = MakeLabel(this, "Field delimiter", 432, 8);
  ComboDelimiter = Make<TComboBox>(this, 432, 24, 120, 21);
  ComboDelimiter->SetStyle(csDropDownList);
  for (const char* item : {"Tab (#09)", "Comma (,)", "Space ( )", "Point (.)", "Semicolon (;)"})
    ComboDelimiter->Items().Add(item);
  Label8 = MakeLabel(this, "Start import at line", 432, 52);
  rxSpinStart = Make<TRxSpinEdit>(this, 432, 68, 120, 21);
  rxSpinStart->SetMinValue(1);
  rxSpinStart->SetMaxValue(10000000);
  rxSpinStart->SetIncrement(1);
  rxSpinStart->SetDecimal(0);
  // A set file's values begin after its two header lines.
  rxSpinStart->SetValue(3);
  Label9 = MakeLabel(this, "Finish import at line", 432, 96);
  // The style is not set to a plain drop-down list, so a line number can be typed in place of
  // "<last>".
  ComboEndLine = Make<TComboBox>(this, 432, 112, 120, 21);
  ComboEndLine->Items().Add("<last>");
  ComboEndLine->SetText("<last>");
  for (TControl* control : std::initializer_list<TControl*>{CheckRetainContent, Label7, ComboDelimiter,
                                                            Label8, rxSpinStart, Label9, ComboEndLine})
    control->SetVisible(false);
  BitAutoMatch = Make<TBitBtn>(this, 432, 270, 120, 25);
  BitAutoMatch->SetCaption("Auto match");
  BitAutoMatch->SetVisible(false);
  BitAutoMatch->OnClick = [this](TObject* Sender) { BitAutoMatchClick(Sender); };
  BitOK = Make<TBitBtn>(this, 432, 332, 120, 25);
  BitOK->SetKind(bkOK);
  // Stays off until UpdateOK finds the connections complete.
  BitOK->SetEnabled(false);
  BitOK->OnClick = [this](TObject* Sender) { BitOKClick(Sender); };
  BitCancel = Make<TBitBtn>(this, 432, 300, 120, 25);
  BitCancel->SetKind(bkCancel);
  ComboFileFields = Make<TComboBox>(this, 0, 0, 10, 21);
  ComboDBFields = Make<TComboBox>(this, 0, 0, 10, 21);
  ComboFileFields->SetVisible(false);
  ComboDBFields->SetVisible(false);
}

// Adds the same fields in the same order to all three controls. KeyPosition relies on this,
// because a position in the key combo is also used as a row of the file list. With First = 3,
// position 0 carries field index 3. Nothing is cleared here; a caller that refills must do so
// first.
void TFormMultiFieldsMatching::FillFileSide(int32_t First) {
  for (int32_t f = First; f < FStore->Count(); ++f) {
    const AnsiString& name = FStore->GetItem(f)->FieldName;
    ListFileContent->Items().AddObject(name, IntToObj(f));
    ComboKeyField->Items().AddObject(name, IntToObj(f));
    ComboFileFields->Items().AddObject(name, IntToObj(f));
  }
}

// Takes a list position, not a field index. Null covers the -1 of an empty selection and an FStore
// left empty by a failed read.
const TSingleBase* TFormMultiFieldsMatching::FileField(int32_t Position) const {
  if (!FStore || Position < 0 || Position >= ListFileContent->Items().Count()) return nullptr;
  return FStore->GetItem(ItemObject(ListFileContent->Items(), Position));
}

// The position must go through the item's object, because fields that were not offered leave gaps
// in the indices.
const TSingleBase* TFormMultiFieldsMatching::DBField(int32_t Position) const {
  if (Position < 0 || Position >= ListDBContent->Items().Count()) return nullptr;
  return FDBContent->GetItem(ItemObject(ListDBContent->Items(), Position));
}

void TFormMultiFieldsMatching::ShowTypes() {
  LabelFileType->SetCaption(TypeName(FileField(ListFileContent->ItemIndex())));
  LabelDBType->SetCaption(TypeName(DBField(ListDBContent->ItemIndex())));
}

// Returns a position in the file list, or -1 when there is no key field or none is selected.
int32_t TFormMultiFieldsMatching::KeyPosition() const {
  return FHasKeyField ? ComboKeyField->ItemIndex() : -1;
}

// Both the argument and the result are list positions. An argument out of range gives -1, so the
// -1 of KeyPosition can be passed on unchecked.
int32_t TFormMultiFieldsMatching::GetMatchIndex(int32_t Index) const {
  return Index >= 0 && Index < GraphMatch->MatchCount() ? GraphMatch->Match(static_cast<uint32_t>(Index))
                                                        : -1;
}

// Turns the right-hand position into a database field index: with fields 0, 2 and 5 offered, a
// connection to position 1 returns 2. An unconnected row returns -1.
int32_t TFormMultiFieldsMatching::GetMatch(int32_t Index) const {
  const int32_t right = GetMatchIndex(Index);
  return right >= 0 ? ItemObject(ListDBContent->Items(), right) : -1;
}

// Gives the file's field index of the key, but only when the key is connected; otherwise -1.
int32_t TFormMultiFieldsMatching::GetKeyField() const {
  const int32_t key = KeyPosition();
  if (key < 0 || GetMatchIndex(key) < 0) return -1;
  return ItemObject(ComboKeyField->Items(), key);
}

// The database side of the same connection, as a field index, or -1.
int32_t TFormMultiFieldsMatching::GetKeyMatchedField() const {
  const int32_t key = KeyPosition();
  return key >= 0 ? GetMatch(key) : -1;
}

// Counts the file fields shown, not the connections, so it bounds a loop over GetMatch in which
// some rows may return -1.
int32_t TFormMultiFieldsMatching::GetMatchCount() const {
  return ListFileContent->Items().Count();
}

void TFormMultiFieldsMatching::GetDelimChar(char& Delimiter, int32_t& LineStart, int32_t& LineEnd,
                                            bool& ContentRetain) const {
  const int32_t item = ComboDelimiter->ItemIndex();
  // Item 0 and an index of -1 both give a tab.
  Delimiter = item >= 1 && item <= 4 ? kDelimiters[item] : '\t';
  const double start = rxSpinStart->Value();
  LineStart = std::isfinite(start) && start >= 1 ? static_cast<int32_t>(std::lround(start)) : 1;
  // "<last>" is not a number and therefore gives kNoEnd, while " 120 " is trimmed and gives 120.
  LineEnd = StrToIntDef(Trim(ComboEndLine->Text()), kNoEnd);
  ContentRetain = CheckRetainContent->Checked();
}

// Goes through the file fields from the top and connects each with the first free database field
// of the same name, ignoring case, if the conversion loses nothing. A field taken in this pass is
// marked, so two file fields with one name cannot both get the same database field.
void TFormMultiFieldsMatching::BitAutoMatchClick(TObject*) {
  std::array<bool, kAutoMatchLimit> taken{};
  const int32_t rights = std::min(ListDBContent->Items().Count(), kAutoMatchLimit);
  for (int32_t l = 0; l < ListFileContent->Items().Count(); ++l)
    for (int32_t r = 0; r < rights; ++r) {
      if (taken[static_cast<size_t>(r)] ||
          !AnsiSameText(ListFileContent->Items().Strings(l), ListDBContent->Items().Strings(r)) ||
          !TSingleBase::ConversionWithoutLost(FileField(l), DBField(r)))
        continue;
      GraphMatch->SetMatch(static_cast<uint32_t>(l), r);
      taken[static_cast<size_t>(r)] = true;
      break;
    }
  GraphMatch->Invalidate();
  // Counting down leaves the lowest connected row in FSingleConnected: with rows 1 and 4 connected
  // it ends as 1. GraphMatchDrop compares against it later.
  for (int32_t l = GraphMatch->MatchCount() - 1; l >= 0; --l)
    if (GraphMatch->Match(static_cast<uint32_t>(l)) >= 0) FSingleConnected = l;
  UpdateOK();
}

// Decides while dragging whether the two fields may be connected. A position without a field
// refuses the drop.
void TFormMultiFieldsMatching::GraphMatchDragNotify(int32_t LeftPoint, int32_t RightPoint, bool& CanDrop) {
  const TSingleBase* file = FileField(LeftPoint);
  const TSingleBase* base = DBField(RightPoint);
  CanDrop = false;
  if (file && base) {
    // In single-match mode the dragged field itself counts as the key, since dropping it will make
    // it the key.
    const int32_t key = FIsSingleMatch ? LeftPoint : KeyPosition();
    // A key needs a conversion without loss whatever the direction says. For other fields, 0
    // accepts any enabled conversion, 1 requires no loss from file to database and 2 none from
    // database to file; any other value refuses.
    if (FHasKeyField && LeftPoint == key)
      CanDrop = TSingleBase::ConversionWithoutLost(file, base);
    else if (FIsFileToDatabase == 0)
      CanDrop = TSingleBase::ConversionEnabled(file, base);
    else if (FIsFileToDatabase == 1)
      CanDrop = TSingleBase::ConversionWithoutLost(file, base);
    else if (FIsFileToDatabase == 2)
      CanDrop = TSingleBase::ConversionWithoutLost(base, file);
  }
  UpdateOK();
}

void TFormMultiFieldsMatching::GraphMatchDrop(TObject*) {
  if (!FIsSingleMatch) return;
  // Only the newest connection stays.
  int32_t newest = -1;
  // Prefers a connected row other than the former one, which counts only if nothing was found
  // before it. With 1 as the former row and 1 and 4 connected, 4 wins; with 4 as the former row
  // and 1 added, 1 wins.
  for (int32_t l = 0; l < GraphMatch->MatchCount(); ++l)
    if (GraphMatch->Match(static_cast<uint32_t>(l)) >= 0 && (l != FSingleConnected || newest < 0)) newest = l;
  for (int32_t l = 0; l < GraphMatch->MatchCount(); ++l)
    if (l != newest && GraphMatch->Match(static_cast<uint32_t>(l)) >= 0)
      GraphMatch->SetMatch(static_cast<uint32_t>(l), -1);
  GraphMatch->Invalidate();
  FSingleConnected = newest;
  // The key follows the remaining connection, so that UpdateOK and the key getters look at the
  // right row.
  if (newest >= 0) ComboKeyField->SetItemIndex(newest);
  UpdateOK();
}

// A connection allowed for an ordinary field may lose data in conversion; when that field becomes
// the key, the connection is removed, by the same rule as in GraphMatchDragNotify. Without a key,
// right is -1 and only the OK button is updated.
void TFormMultiFieldsMatching::ComboKeyFieldChange(TObject*) {
  const int32_t key = KeyPosition();
  const int32_t right = GetMatchIndex(key);
  if (right >= 0 && !TSingleBase::ConversionWithoutLost(FileField(key), DBField(right))) {
    GraphMatch->SetMatch(static_cast<uint32_t>(key), -1);
    GraphMatch->Invalidate();
  }
  UpdateOK();
}

// Reads the file's fields again with the chosen delimiter and start line, and rebuilds the file
// side around the existing connections. The database side stays as it is.
void TFormMultiFieldsMatching::ComboDelimiterChange(TObject*) {
  if (FFileName.empty()) return;
  // The key is remembered by position, because the items are about to be replaced; without a
  // selection, position 1 is tried.
  const int32_t key = ComboKeyField->ItemIndex() >= 0 ? ComboKeyField->ItemIndex() : 1;
  char delimiter = '\t';
  int32_t start = 1, end = kNoEnd;
  bool retain = true;
  GetDelimChar(delimiter, start, end, retain);
  // The connections stay by list position while the items are replaced.
  std::vector<int32_t> matches;
  for (int32_t l = 0; l < GraphMatch->MatchCount(); ++l)
    matches.push_back(GraphMatch->Match(static_cast<uint32_t>(l)));
  ListFileContent->Items().Clear();
  ComboKeyField->Items().Clear();
  ComboFileFields->Items().Clear();
  int32_t lines = 0;
  // Replaces the caller's content too, as FStore refers to it. Field pointers obtained from
  // FileField before this line must not be used afterwards. For a start line of 2 the reader is
  // given 1.
  FStore = ReadTextTableFields(FFileName, lines, delimiter, start - 1);
  // A failed read leaves the file side empty; FileField then returns null and the loop below
  // restores only rows the graph still has.
  if (FStore) FillFileSide(3);
  // Rows that no longer exist lose their connection: of five saved rows, only the first three can
  // return if the file now yields three fields.
  for (size_t l = 0; l < matches.size(); ++l)
    if (matches[l] >= 0 && static_cast<int32_t>(l) < GraphMatch->MatchCount())
      GraphMatch->SetMatch(static_cast<uint32_t>(l), matches[l]);
  GraphMatch->Invalidate();
  if (ListFileContent->Items().Count() > 0) ListFileContent->SetItemIndex(0);
  ShowTypes();
  if (key < ComboKeyField->Items().Count()) ComboKeyField->SetItemIndex(key);
  // The key's field may have another type after the new reading, so its connection is checked
  // again.
  ComboKeyFieldChange(ComboKeyField);
  UpdateOK();
}

// OK needs at least one connection, a connected key if there is a key field, and a connection for
// each required field.
void TFormMultiFieldsMatching::UpdateOK() {
  bool ok = false;
  for (int32_t l = 0; l < GraphMatch->MatchCount() && !ok; ++l)
    ok = GraphMatch->Match(static_cast<uint32_t>(l)) >= 0;
  if (FHasKeyField) ok = ok && GetMatchIndex(KeyPosition()) >= 0;
  // Positions in the required list are rows of the file list. A value other than 1 demands
  // nothing, and without a list this condition is dropped.
  if (FRequiredFieldsList)
    for (int32_t p = 0; p < FRequiredFieldsList->Count() && ok; ++p)
      ok = FRequiredFieldsList->AsLongint(p) != 1 || GetMatchIndex(p) >= 0;
  BitOK->SetEnabled(ok);
}

// Checks the key once more at the click. Setting the modal result back to mrNone cancels the one
// given by the bkOK button, so the dialog stays open.
void TFormMultiFieldsMatching::BitOKClick(TObject*) {
  if (FHasKeyField && GetMatchIndex(KeyPosition()) < 0) {
    BitOK->SetEnabled(false);
    SetModalResult(mrNone);
  }
}
