/*
 * Builds a modal dialog in code and fills it from a database field list that it only reads. The
 * constructor creates the controls and then walks the fields once, so that a single pass feeds the
 * export list, three combo boxes and the warning list. List and combo items carry the field
 * number, or a negative constant, as their object; positions differ from field numbers because
 * some fields are left out. The default choices are made after that pass, and the web preset, when
 * it applies, overrides part of them. Nothing is written to a file here: the choices stay in the
 * controls for the caller.
 */
#include "transfer/ui/formsdfexport.h"

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t kHelpContext = 2;
constexpr char kNone[] = "    <none>";
constexpr char kDoNotUse[] = "<Do not use>";
constexpr char kChiralName[] = "CHIRAL";
// The fields whose presence makes a database one made for web export, and those its preset writes.
constexpr const char* kWebMarkers[] = {"CompoundID", "Supplier_String", "ChemistData"};
constexpr const char* kWebExported[] = {"CompoundID", "Molname",     "CAS_Registry", "ScreeningID",
                                        "BBID",       "AmountCode", "SupplierName"};

constexpr char sCoordinationBonds[] = "- coordination bonds (if they are present) will be converted to single bonds";
constexpr char sArrays[] = " - arrays will be treated as texts in other programs";
constexpr char sAtomAssignment[] = " - assignment to atoms will be skipped";
constexpr char sStringType[] = " - data will be treated as those of string type";
constexpr char sStringRange[] = " - range for string variable will be treated as single string";
constexpr char sFunctions[] = " - function fields cannot be saved to an SD file";
constexpr char sPicture[] = " - can not export picture to an SD file";
constexpr char sOLE[] = " - can not export OLE object to an SD file";
constexpr char sDate[] = " - date/time will be treated as data of string type";
constexpr char sStructureArray[] = "More than 1 structure field cannot be saved to an SD file";
constexpr char sCustomType[] = " - custom field types cannot be saved to an SD file";

// The parent is also passed to the constructor as the control's owner, so the raw pointers kept by
// the form are not deleted by hand. Bounds are pixels at 96 dpi; FormShow adapts them to other
// densities.
template <class T>
T* Make(TWinControl* parent, int32_t left, int32_t top, int32_t width, int32_t height) {
  auto* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// The focus control receives the focus when the label's accelerator key is pressed, so it has to
// be created before its label. It may be null, as for the warning heading.
TLabel* MakeLabel(TWinControl* parent, const AnsiString& caption, int32_t left, int32_t top, TWinControl* focus) {
  auto* label = new TLabel(parent);
  label->SetParent(parent);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(caption);
  label->SetFocusControl(focus);
  return label;
}

TComboBox* MakeCombo(TWinControl* parent, int32_t top) {
  auto* combo = Make<TComboBox>(parent, 240, top, 297, 21);
  combo->SetStyle(csDropDownList);
  return combo;
}

TCheckBox* MakeCheck(TWinControl* parent, const AnsiString& caption, int32_t top) {
  auto* check = Make<TCheckBox>(parent, 240, top, 297, 17);
  check->SetCaption(caption);
  return check;
}

// Turns a field number back into an item position by linear search; -1 when the field has no item
// in the list. Needed because skipped fields shift the positions: if field 3 is not exportable,
// field 4 sits at item 3.
int32_t ItemOfObject(TListItems& Items, int32_t Object) {
  for (int32_t i = 0; i < Items.Count(); ++i)
    if (ObjToInt(Items.Objects(i)) == Object) return i;
  return -1;
}

}  // namespace

// The order matters: FillFields writes into lists and combos that CreateControls has just made.
// DBContent is kept as a plain pointer and is dereferenced without a null check, so a field list
// must be passed.
TFormSDFExport::TFormSDFExport(TComponent* AOwner, const TFullDBContent* DBContent)
    : TForm(AOwner), FContent(DBContent) {
  SetCaption("Select fields to export ");
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  SetClientWidth(545);
  SetClientHeight(472);
  CreateControls();
  FillFields();
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TFormSDFExport::~TFormSDFExport() = default;

void TFormSDFExport::CreateControls() {
  ListExportFields = Make<TPickList>(this, 8, 24, 220, 250);
  // Must be multi-select, since the set of selected items is the set of fields to export, and
  // SelectAll and SetSelected work on it.
  ListExportFields->SetMultiSelect(true);
  LabelFields = MakeLabel(this, "&Fields to be exported", 8, 8, ListExportFields);
  BitSelectAll = Make<TBitBtn>(this, 8, 282, 105, 25);
  BitSelectAll->SetCaption("&Select all");
  BitSelectAll->OnClick = [this](TObject* Sender) { BitSelectAllClick(Sender); };
  BitDeselectAll = Make<TBitBtn>(this, 123, 282, 105, 25);
  BitDeselectAll->SetCaption("&Deselect all");
  BitDeselectAll->OnClick = [this](TObject* Sender) { BitDeselectAllClick(Sender); };

  ComboStructureComment = MakeCombo(this, 24);
  LabelComment = MakeLabel(this, "Export as &structure comment", 240, 8, ComboStructureComment);
  ComboExportID = MakeCombo(this, 68);
  LabelID = MakeLabel(this, "Use this field for external registry numbers for data headers", 240, 52, ComboExportID);
  ComboChiral = MakeCombo(this, 112);
  LabelChiral = MakeLabel(this, "Export as chiral flag", 240, 96, ComboChiral);
  EditStereoFieldName = Make<TEdit>(this, 240, 156, 297, 21);
  LabelStereo = MakeLabel(this, "Save stereoconfiguration in the field", 240, 140, EditStereoFieldName);
  EditFilter = Make<TEdit>(this, 240, 200, 270, 21);
  // Read-only, so the path in it changes through the file dialog and not by typing.
  EditFilter->SetReadOnly(true);
  LabelFilter = MakeLabel(this, "Filter InChI keys", 240, 184, EditFilter);
  SpeedButton1 = Make<TSpeedButton>(this, 514, 200, 23, 21);
  SpeedButton1->SetCaption("...");
  SpeedButton1->SetHint("Browse for file with prohibited InChI keys...");
  SpeedButton1->SetShowHint(true);
  SpeedButton1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
  OpenFilter = new TOpenDialog(this);
  OpenFilter->SetFilter("File with InChI keys|*.txt;*.lst;*.ink");
  CheckExportInChI = MakeCheck(this, "Export InChI", 234);
  CheckExportiKey = MakeCheck(this, "Export InChI key", 256);
  CheckExportSimilar = MakeCheck(this, "Export scaffold InChIkey", 278);

  StaticText1 = MakeLabel(this, "Warning! Due to SD file format limitation you will lose data and fields listed below",
                          8, 316, nullptr);
  ListBad = Make<TListBox>(this, 8, 334, 529, 96);
  // Owner drawing is what lets each warning appear in its own colour; a standard list box draws
  // all its items in one.
  ListBad->SetStyle(lbOwnerDrawFixed);
  ListBad->OnDrawItem = [this](TWinControl* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State) {
    ListBadDrawItem(Control, Index, Rect, State);
  };

  BitOK = Make<TBitBtn>(this, 296, 440, 75, 25);
  BitOK->SetKind(bkOK);
  BitCancel = Make<TBitBtn>(this, 379, 440, 75, 25);
  BitCancel->SetKind(bkCancel);
  BitHelp = Make<TBitBtn>(this, 462, 440, 75, 25);
  BitHelp->SetKind(bkHelp);
  BitHelp->OnClick = [](TObject*) { WinHelp(Application->HelpFile(), HELP_CONTEXT, kHelpContext); };
}

// The colour travels as the item's object and is read back by ListBadDrawItem, so this list's
// objects are colours, not field numbers.
void TFormSDFExport::AddWarning(const AnsiString& Text, int32_t Colour) {
  ListBad->Items().AddObject(Text, IntToObj(Colour));
}

void TFormSDFExport::FillFields() {
  ListExportFields->SetScrollWidth(1024);
  // The "none" entries go in before any field, which fixes them at position 0; the SetItemIndex(0)
  // defaults further down rely on that.
  ComboStructureComment->Items().AddObject(kNone, IntToObj(NoFieldChosen));
  ComboChiral->Items().AddObject(kNone, IntToObj(NoFieldChosen));
  ComboExportID->Items().AddObject(kDoNotUse, IntToObj(NoRegistryField));

  // All the marker fields must be present; a single missing one leaves the ordinary dialog.
  bool isWeb = true;
  for (const char* name : kWebMarkers) isWeb = isWeb && FContent->FindField(name, -1) >= 0;

  // These hold item positions, not field numbers, and -1 means not found.
  int32_t preferredID = -1, secondID = -1, chiralChoice = -1, chiralItem = -1;
  for (int32_t i = 0; i < FContent->Count(); ++i) {
    const TSingleBase* field = FContent->GetItem(i);
    if (!field) continue;
    const AnsiString& name = field->FieldName;
    const AnsiString upper = AnsiUpperCase(name);
    const int32_t type = field->FieldType;
    const bool isArray = field->ArraySize != 0;
    const bool isChiral = upper == kChiralName;
    // Only plain integer and string fields qualify as a registry number. A name starting with "ID"
    // beats one that has it further in, whatever their order, and within each group the last field
    // wins. With "IDNumber" and then "CompoundID", the items are 1 and 2, preferredID is 1,
    // secondID is 2, and item 1 is chosen.
    if ((type == ftv::Integer || type == ftv::ANSIString) && !isArray) {
      const int32_t item = ComboExportID->Items().AddObject(name, IntToObj(i));
      const size_t at = upper.find("ID");
      if (at == 0) preferredID = item;
      else if (at != AnsiString::npos) secondID = item;
    }
    // Any scalar integer or Boolean field may be picked as the chiral flag, but only one named
    // CHIRAL, in any letter case, is picked beforehand.
    if ((type == ftv::Integer || type == ftv::Boolean) && !isArray) {
      const int32_t item = ComboChiral->Items().AddObject(name, IntToObj(i));
      if (isChiral) chiralChoice = item;
    }

    // Red warnings go with exported = false, black ones with a field that is still written in a
    // changed form. A new case should keep the two in step.
    bool exported = true;
    switch (type) {
      case ftv::Structure:
        AddWarning(name + sCoordinationBonds, WarningBlack);
        break;
      case ftv::BruttoFormula:
      case ftv::Calculated:
      case ftv::DatabaseLink:
      case ftv::WWWLink:
        break;
      case ftv::Real:
      case ftv::RealUnits:
      case ftv::Integer:
      case ftv::ANSIString:
      case ftv::List:
        // The conditions are independent, so one field can produce several lines: an array of type
        // List with atom assignment gets three.
        if (isArray) AddWarning(name + sArrays, WarningBlack);
        if (field->TypeFlag & tfAtomAssigned) AddWarning(name + sAtomAssignment, WarningBlack);
        if (type == ftv::RealUnits || type == ftv::List) AddWarning(name + sStringType, WarningBlack);
        if (type == ftv::ANSIString) {
          if (field->TypeFlag & tfRange) AddWarning(name + sStringRange, WarningBlack);
          ComboStructureComment->Items().AddObject(name, IntToObj(i));
        }
        break;
      case ftv::Text:
        ComboStructureComment->Items().AddObject(name, IntToObj(i));
        break;
      case ftv::Boolean:
        AddWarning(name + sStringType, WarningBlack);
        break;
      case ftv::ResFunction:
      case ftv::Function:
        exported = false;
        AddWarning(name + sFunctions, WarningRed);
        break;
      case ftv::Picture:
        exported = false;
        AddWarning(name + sPicture, WarningRed);
        break;
      case ftv::Object:
        exported = false;
        AddWarning(name + sOLE, WarningRed);
        break;
      case ftv::Date:
        AddWarning(name + sDate, WarningBlack);
        break;
      // Left out of the export list without a warning line.
      case ftv::Record:
        exported = false;
        break;
      case ftv::PackedArray:
        AddWarning(name + sArrays, WarningBlack);
        break;
      // A scalar field of this type is exported without a warning; only an array of them is
      // refused.
      case ftv::ChemStructure:
        if (isArray) {
          exported = false;
          AddWarning(name + sStructureArray, WarningRed);
        }
        break;
      // Types not named above are refused, so a newly added field type stays out of the export
      // until it gets its own case.
      default:
        exported = false;
        AddWarning(name + sCustomType, WarningRed);
        break;
    }
    if (exported) {
      const int32_t item = ListExportFields->Items().AddObject(name, IntToObj(i));
      if (isChiral) chiralItem = item;
    }
  }

  // Gross formula and molecular weight follow the structure in every field list; they and the
  // chiral flag field are computed or carried by the molfile.
  ListExportFields->SelectAll();
  // The range check covers both a missing chiral field (-1) and lists too short to have items 1
  // and 2.
  for (int32_t item : {1, 2, chiralItem})
    if (item >= 0 && item < ListExportFields->Items().Count()) ListExportFields->SetSelected(item, false);
  ComboExportID->SetItemIndex(preferredID >= 0 ? preferredID : secondID >= 0 ? secondID : 0);
  ComboStructureComment->SetItemIndex(0);
  ComboChiral->SetItemIndex(chiralChoice >= 0 ? chiralChoice : 0);
  // Has to come last, because it replaces the selection and the registry-number choice made just
  // above.
  if (isWeb) PresetWebExport();
}

// Leaves the structure comment and chiral combos as FillFields set them; the other choices it
// touches are replaced, not added to.
void TFormSDFExport::PresetWebExport() {
  ComboExportID->SetItemIndex(0);
  ListExportFields->ClearSelection();
  SetCaption("Export database for WWW");
  if (ListExportFields->Items().Count() > 0) ListExportFields->SetSelected(0, true);
  // A name that the database lacks, or whose field was refused for export, is skipped silently.
  for (const char* name : kWebExported) {
    const int32_t field = FContent->FindField(name, -1);
    const int32_t item = field < 0 ? -1 : ItemOfObject(ListExportFields->Items(), field);
    if (item >= 0) ListExportFields->SetSelected(item, true);
  }
  CheckExportiKey->SetChecked(true);
  CheckExportSimilar->SetChecked(true);
}

// Both "no field" constants are negative, so a caller can test for a value below 0. A combo
// without a current item gives NoRegistryField even if its own "none" entry carries NoFieldChosen.
int32_t TFormSDFExport::ChosenField(TComboBox* Combo) {
  const int32_t index = Combo->ItemIndex();
  if (index < 0) return NoRegistryField;
  return static_cast<int32_t>(ObjToInt(Combo->Items().Objects(index)));
}

// Runs its body on the first showing only; scaling again on a later one would enlarge an already
// scaled form.
void TFormSDFExport::FormShow(TObject*) {
  if (!FFirstRun) return;
  FFirstRun = false;
  const int32_t ppi = Screen->PixelsPerInch();
  if (ppi == 96) return;
  FitFormToControls(this, ppi);
  // The row height of the owner-drawn list is scaled separately. Multiplying before dividing keeps
  // the integer result exact enough: 16 at 120 dpi gives 16 * 120 / 96 = 20.
  ListBad->SetItemHeight(ListBad->ItemHeight() * ppi / 96);
}

void TFormSDFExport::ListBadDrawItem(TWinControl*, int32_t Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* canvas = ListBad->Canvas();
  canvas->FillRect(Rect);
  const TColor stored = canvas->Font()->Color();
  // Selected rows keep the font colour the canvas already has, so that the text stays readable on
  // the highlight.
  if ((State & (odSelected | odChecked)) == 0)
    canvas->Font()->SetColor(static_cast<TColor>(ObjToInt(ListBad->Items().Objects(Index))));
  canvas->TextOut(Rect.Left + 2, Rect.Top, ListBad->Items().Strings(Index));
  // The canvas is shared by all rows, so a colour left behind would carry over to the next one
  // drawn.
  canvas->Font()->SetColor(stored);
}

void TFormSDFExport::SpeedButton1Click(TObject*) {
  // Cancelling the file dialog keeps the path chosen earlier.
  if (OpenFilter->Execute()) EditFilter->SetText(OpenFilter->FileName());
}

void TFormSDFExport::BitSelectAllClick(TObject*) {
  ListExportFields->SelectAll();
}

void TFormSDFExport::BitDeselectAllClick(TObject*) {
  ListExportFields->ClearSelection();
}
