/*
 * Builds the dialog in code, fills its database field list through automation and packs the
 * answers into a few integers. The constructor places the controls, wires their handlers and then
 * calls FormCreate itself, which needs the combo boxes to exist. Choosing a probe file runs
 * ProbeDataItems, whose names and suggested item go into the left combo box. The handlers end in
 * UpdateOKButton, where the input is checked. getData converts the same texts without repeating
 * those checks, so its result is meant for a dialog that was left through OK.
 */
#include "shell/ui/findsimilar.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "plugins/appobject.h"
#include "printing/ui/dialogcontrols.h"

namespace {

constexpr uint32_t WM_CLOSE = 0x0010;
constexpr int32_t IntegerField = 5, TextLineField = 6;
// A field number travels in one byte of the packed indexes.
constexpr int32_t LastPackedField = 255;
// Of a longer line of a probe file only this many bytes are kept; a data item header fits.
constexpr size_t LineLimit = 4096;

// Both call kinds are passed, so Name may be a method or a property of the object. Args is the
// function's own copy, so anything the call writes back into it is lost; FormCreate therefore
// calls DispatchByName directly for GetFieldInfo, which answers through its arguments.
Variant GetProperty(IDispatch& Object, const AnsiString& Name, std::vector<Variant> Args = {}) {
  return DispatchByName(Object, Name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, Args);
}

// The whole text is an integer from Low to High.
bool IntegerIn(const AnsiString& Text, int32_t Low, int32_t High, int32_t& Value) {
  // The range is compared only after the conversion succeeded. With the limits 1 and 20, " 5 "
  // passes and sets Value to 5, while "21" fails although Value then holds 21, so callers go by
  // the result alone.
  return TryStrToInt(Trim(Text), Value) && Value >= Low && Value <= High;
}

}  // namespace

int32_t ProbeDataItems(const AnsiString& FileName, TStrings& Items, int32_t MaxItems) {
  // Cleared before the file is opened, so a file that cannot be opened gives an empty list and -1.
  Items.Clear();
  std::ifstream in(OsFileName(FileName), std::ios::binary);
  // Bytes are taken straight from the stream buffer, so a very long line never has to be held
  // whole. A null pointer stands for a failed open and ends the loop below before its first turn.
  std::streambuf* buffer = in ? in.rdbuf() : nullptr;
  int32_t selected = -1;
  AnsiString line;
  // Reaching MaxItems stops the reading altogether, so names past the limit have no say in which
  // item is selected.
  for (bool end = buffer == nullptr; !end && Items.Count() < MaxItems;) {
    // One line; of a longer one only its start counts.
    line.clear();
    for (;;) {
      const int c = buffer->sbumpc();
      // The text gathered so far is still handled below, since the flag is tested only at the top
      // of the outer loop. A last line without a line feed therefore counts.
      if (c == std::char_traits<char>::eof()) {
        end = true;
        break;
      }
      if (c == '\n') break;
      // Bytes past the limit are dropped but still consumed up to the line feed; otherwise the
      // rest of a long line would be taken for a line of its own.
      if (line.size() < LineLimit) line.push_back(static_cast<char>(c));
    }
    // The file is opened in binary mode, so the carriage return of a CR LF pair is still here.
    // Left in place it would make the comparison with "$$$$" fail and the scan run on into the
    // next record.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "$$$$") break;
    if (line.empty() || line[0] != '>') continue;
    const size_t open = line.find('<');
    if (open == AnsiString::npos) continue;
    // In ">  <CAS_ID>  (12)" the opening bracket is at 3 and the closing one at 10, which gives
    // the 6 characters from 4 on, "CAS_ID". Without a closing bracket the rest of the line is the
    // name.
    const size_t close = line.find('>', open + 1);
    const AnsiString name =
        line.substr(open + 1, close == AnsiString::npos ? AnsiString::npos : close - open - 1);
    const int32_t index = Items.Add(name);
    // Two letters anywhere in the name are enough, and a later match replaces an earlier one:
    // "ID", "Name", "Width" selects 2.
    if (UpperCase(name).find("ID") != AnsiString::npos) selected = index;
  }
  return selected;
}

// The handlers are attached after the starting texts and check marks are set, so setting those
// does not run the check on a half-built form. FormCreate comes last because it uses the window
// handle and ComboIDBase.
TFormFindSimilar::TFormFindSimilar(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Search analogs in database");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(450);
  SetClientHeight(374);
  SetShowHint(true);
  Label1 = PlaceControl<TLabel>(this, 8, 8, 400, 16, "Existing SD file with probe structures ");
  EditSDfile = PlaceControl<TEdit>(this, 8, 26, 400, 22);
  EditSDfile->SetReadOnly(true);
  SpeedBrowseSD = PlaceControl<TSpeedButton>(this, 414, 25, 28, 24, "...");
  SpeedBrowseSD->SetHint("Browse for SD file");
  Label2 = PlaceControl<TLabel>(this, 8, 54, 400, 16, "New files to save results");
  EditListFile = PlaceControl<TEdit>(this, 8, 72, 400, 22);
  EditListFile->SetReadOnly(true);
  SpeedSaveFile = PlaceControl<TSpeedButton>(this, 414, 71, 28, 24, "...");
  SpeedSaveFile->SetHint("Browse for file and directory to save results");
  Label3 = PlaceControl<TLabel>(this, 8, 102, 210, 16, "ID field in SD files");
  ComboIDSDF = PlaceControl<TComboBox>(this, 8, 120, 210, 24);
  ComboIDSDF->SetStyle(csDropDownList);
  Label4 = PlaceControl<TLabel>(this, 232, 102, 210, 16, "ID field in database");
  ComboIDBase = PlaceControl<TComboBox>(this, 232, 120, 210, 24);
  ComboIDBase->SetStyle(csDropDownList);
  Label5 = PlaceControl<TLabel>(this, 8, 154, 300, 16, "Maximal number of neighbours (less 20)");
  Editneighhbours = PlaceControl<TEdit>(this, 342, 152, 100, 22);
  Editneighhbours->SetText("5");
  Label6 = PlaceControl<TLabel>(this, 8, 182, 330, 16, "Similarity threshold (not recommended less 0.5)");
  EditSimilarity = PlaceControl<TEdit>(this, 342, 180, 100, 22);
  EditSimilarity->SetText("0.5");
  CheckSDF = PlaceControl<TCheckBox>(this, 8, 212, 220, 20, "Generate SD file for analogs");
  CheckList = PlaceControl<TCheckBox>(this, 8, 236, 220, 20, "Generate set file with analogs");
  CheckExcel = PlaceControl<TCheckBox>(this, 232, 212, 210, 20, "Create excel table found analogs");
  CheckNonfoundOutput = PlaceControl<TCheckBox>(this, 232, 236, 210, 20, "Output structures with non-");
  Label9 = PlaceControl<TLabel>(this, 250, 256, 190, 16, "found analogs");
  for (TCheckBox* box : {CheckSDF, CheckList, CheckExcel}) box->SetChecked(true);
  Label7 = PlaceControl<TLabel>(this, 8, 284, 300, 16, "Structure image width (100-1000)");
  EditWidth = PlaceControl<TEdit>(this, 342, 282, 100, 22);
  EditWidth->SetText("200");
  Label8 = PlaceControl<TLabel>(this, 8, 312, 300, 16, "Structure image height (100-1000)");
  EditHeight = PlaceControl<TEdit>(this, 342, 310, 100, 22);
  EditHeight->SetText("150");
  BitOK = PlaceControl<TBitBtn>(this, 270, 342, 80, 26);
  BitOK->SetKind(bkOK);
  // Both file names are empty at the start, so the check could not pass; UpdateOKButton enables
  // the button later.
  BitOK->SetEnabled(false);
  BitCancel = PlaceControl<TBitBtn>(this, 362, 342, 80, 26);
  BitCancel->SetKind(bkCancel);
  OpenDialog = new TOpenDialog(this);
  OpenDialog->SetFilter("SD file (*.sdf)|*.sdf");
  OpenDialog->SetOptions(OpenDialog->Options() | ofFileMustExist);
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetFilter("File name for SDF, List and Excel files|*.*");
  SaveDialog->SetOptions(SaveDialog->Options() | ofPathMustExist);

  SpeedBrowseSD->OnClick = [this](TObject* Sender) { SpeedBrowseSDClick(Sender); };
  SpeedSaveFile->OnClick = [this](TObject* Sender) { SpeedSaveFileClick(Sender); };
  const TNotifyEvent check = [this](TObject* Sender) { EditneighhboursChange(Sender); };
  Editneighhbours->OnChange = check;
  EditSimilarity->OnChange = check;
  for (TCheckBox* box : {CheckSDF, CheckList, CheckExcel, CheckNonfoundOutput}) box->OnClick = check;
  // The size edits check again only when clicked.
  EditWidth->OnClick = check;
  EditHeight->OnClick = check;
  FormCreate(this);
}

// Lists the database fields that may identify a record. It runs inside the constructor, so without
// an open document it posts the close message instead of closing at once; WndProc turns that
// message into Cancel when it is delivered.
void TFormFindSimilar::FormCreate(TObject*) {
  std::shared_ptr<IDispatch> document;
  try {
    Variant application;
    GetAppObject(application);
    // No application object, no document and an exception on the way all end with a null document
    // and so share the one message below.
    if (std::shared_ptr<IDispatch> app = VarDispatch(application))
      document = VarDispatch(GetProperty(*app, "ActiveDocument"));
  } catch (const std::exception&) {
    document.reset();
  }
  if (!document) {
    MessageDlg("No database to search opened", mtError, {mbOK});
    PostMessage(Handle(), WM_CLOSE);
    return;
  }
  const int32_t count = GetProperty(*document, "DataFieldCount").AsInteger();
  // With fewer than three fields the body never runs. The list then stays empty, and OK cannot be
  // enabled.
  for (int32_t i = 0; count >= 3 && i < count; ++i) {
    // A field beyond the packed byte's reach could not be named to the search.
    if (i > LastPackedField) break;
    // Element 0 is the field's position; the others are typed places that GetFieldInfo overwrites.
    // Element 1 comes back as the field type, and a field is listed only if element 2 returns 0
    // and element 4 false.
    std::vector<Variant> info{i, int32_t{0}, int32_t{0}, false, false, false};
    if (!DispatchByName(*document, "GetFieldInfo", DISPATCH_METHOD, info).AsBoolean()) continue;
    const int32_t type = info[1].AsInteger();
    if ((type != IntegerField && type != TextLineField) || info[2].AsInteger() != 0 || info[4].AsBoolean())
      continue;
    // The field number travels with the item because skipped fields make the two positions differ:
    // if fields 0, 1 and 3 qualify, item 2 carries 3. getData reads it back from there.
    ComboIDBase->Items().AddObject(GetProperty(*document, "DataFieldName", {i}).AsString(), IntToObj(i));
  }
  if (ComboIDBase->Items().Count() > 0) ComboIDBase->SetItemIndex(0);
}

// The modal result is set before closing, so the caller sees Cancel. The message is not passed on
// to the base class.
void TFormFindSimilar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE) {
    SetModalResult(mrCancel);
    Close();
    return;
  }
  TForm::WndProc(Message);
}

void TFormFindSimilar::ReadProbeItems(const AnsiString& FileName) {
  EditSDfile->SetText(FileName);
  TStringList names;
  // The chosen item's place travels in one byte too.
  const int32_t selected = ProbeDataItems(FileName, names, LastPackedField + 1);
  // The items have to be in place before one is selected. When no name suggests itself the index
  // is -1, and the user must choose an item before OK is enabled.
  ComboIDSDF->Items().Assign(names);
  ComboIDSDF->SetItemIndex(selected);
}

void TFormFindSimilar::SpeedBrowseSDClick(TObject*) {
  // Cancelling the file dialog keeps the earlier file and its items.
  if (OpenDialog->Execute()) ReadProbeItems(OpenDialog->FileName());
  UpdateOKButton();
}

void TFormFindSimilar::SpeedSaveFileClick(TObject*) {
  if (SaveDialog->Execute()) EditListFile->SetText(SaveDialog->FileName());
  UpdateOKButton();
}

void TFormFindSimilar::EditneighhboursChange(TObject*) {
  UpdateOKButton();
}

// Decides from the present state of all controls whether OK is enabled. It keeps no memory of
// earlier results, so it may be called after any change and in any order.
void TFormFindSimilar::UpdateOKButton() {
  const auto allowed = [this] {
    if (EditSDfile->Text().empty() || EditListFile->Text().empty()) return false;
    if (ComboIDSDF->ItemIndex() < 0 || ComboIDBase->ItemIndex() < 0) return false;
    int32_t value = 0;
    if (!IntegerIn(Editneighhbours->Text(), 1, 20, value)) return false;
    double similarity = 0;
    // Both ends are excluded: 0.5 passes, 0 and 1 do not. The condition is written as a negated
    // "inside" test so that a NaN, for which every comparison is false, is refused too.
    if (!TryStrToFloat(Trim(EditSimilarity->Text()), similarity) || !(similarity > 0 && similarity < 1))
      return false;
    // CheckNonfoundOutput does not count here: at least one of the three output kinds must be
    // chosen.
    if (!CheckSDF->Checked() && !CheckList->Checked() && !CheckExcel->Checked()) return false;
    return IntegerIn(EditWidth->Text(), 100, 1000, value) && IntegerIn(EditHeight->Text(), 100, 1000, value);
  };
  BitOK->SetEnabled(allowed());
}

void TFormFindSimilar::getData(AnsiString& fnSDF, AnsiString& fnList, uint32_t& idIndexes, int32_t& sizes,
                               float& threshold) const {
  fnSDF = EditSDfile->Text();
  fnList = EditListFile->Text();
  const int32_t base = ComboIDBase->ItemIndex();
  // The item's attached number is the database field, not its place in the combo box.
  const auto field = base >= 0 ? static_cast<uint32_t>(ObjToInt(ComboIDBase->Items().Objects(base))) : 0u;
  int32_t neighbours = 0, width = 0, height = 0;
  TryStrToInt(Trim(Editneighhbours->Text()), neighbours);
  TryStrToInt(Trim(EditWidth->Text()), width);
  TryStrToInt(Trim(EditHeight->Text()), height);
  uint32_t flags = 0;
  if (CheckSDF->Checked()) flags |= foSDFile;
  if (CheckList->Checked()) flags |= foSetFile;
  if (CheckExcel->Checked()) flags |= foWorkbook;
  if (CheckNonfoundOutput->Checked()) flags |= foNotFound;
  // Each part is masked to its byte so that it cannot spill into its neighbour. SD item 2, field
  // 5, 10 neighbours and the flags foSDFile and foWorkbook (1 + 4 = 5) give 0x050A0502.
  idIndexes = (static_cast<uint32_t>(ComboIDSDF->ItemIndex()) & 0xFF) | ((field & 0xFF) << 8) |
              ((static_cast<uint32_t>(neighbours) & 0xFF) << 16) | (flags << 24);
  // Width 200 and height 150 give 150 * 65536 + 200 = 9830600, or 0x009600C8.
  sizes =
      static_cast<int32_t>((static_cast<uint32_t>(height) << 16) | (static_cast<uint32_t>(width) & 0xFFFF));
  double value = 0;
  if (TryStrToFloat(Trim(EditSimilarity->Text()), value)) threshold = static_cast<float>(value);
}
