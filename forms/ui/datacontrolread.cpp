// Reading the value an element shows back into a record value. A value is emptied only when the
// element then fills it from its control: a control that cannot give its value back (Reaction,
// Binary, a plug-in without its window or whose window gives nothing back, calculated and
// function fields, arrays without a grid) leaves the value as it was read, so saving a form never
// wipes data it only displays. A structure is read back only when it was edited: the window
// rescales the drawing it shows, which would change the stored coordinates of every saved record.
#include <cstdlib>
#include <memory>

#include "core/undef.h"
#include "core/virtarray.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "forms/greek.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/metapaintbox.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/refedit.h"
#include "forms/ui/specialdrawgrid.h"
#include "forms/ui/specialstringgrid.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "plugins/ui/externalwindow.h"
#include "plugins/ui/graphiccontrol.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "schema/plugintypes.h"
#include "schema/ui/listcontrols.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// Reads the value a control shows back into a TSingleEntry, and keeps track of whether the user
// changed it. GetData picks the branch by the entry's field type; grids, plug-in controls and
// multiplets are read by their own methods. Branches that refill an emptied value first make sure
// of the control, then empty the entry, then write it. Reading leans on what the showing code
// remembered (FRealStore1, FRealStoreList, FShownText, FShownEntryText, FStructureEdited,
// FDataSetBuffer), so the same record has to be shown before it is read. IsModified and
// SetIsModified join the element's own flag with the one its control keeps.
constexpr int32_t ftBruttoFormula = 2, ftReal = 3, ftRealUnits = 4, ftInteger = 5, ftANSIString = 6,
                  ftList = 7, ftBoolean = 9, ftResFunction = 10, ftPicture = 12, ftDate = 14,
                  ftChemStructure = 18;
const char* const RangeMark = "...";

// The text of an edit or memo at component 0; false when the control is neither.
bool EditText(TComponent* control, AnsiString& text) {
  if (auto* edit = dynamic_cast<TEdit*>(control)) {
    text = edit->Text();
    return true;
  }
  if (auto* memo = dynamic_cast<TMemo*>(control)) {
    text = memo->Text();
    return true;
  }
  return false;
}

}  // namespace

// True does not mean that something was written: it is also returned when there is no entry or
// control, when the element is no data source, and after a type mismatch or unknown control was
// reported. False comes from a number text that does not parse, or is passed on from a grid or
// from SetText.
bool TDataControl::GetData(TSingleEntry* SEntry) {
  if (!SEntry || !FIsDataSource || !ValueControl()) return true;
  TSingleBase* field = Field();
  // The switch below chooses the members of the entry by its type, so entry and field definition
  // have to agree before anything is touched.
  if (!field || SEntry->FFieldType != field->FieldType) {
    MessageDlg(StrSystemError, mtError, {mbOK});
    return true;
  }
  TComponent* control = ValueControl();
  // A grid without columns has nothing to give back.
  if (auto* grid = dynamic_cast<TAllGrid*>(control)) return grid->badGrid() || grid->GetData(SEntry);
  // Computed after the TAllGrid test, because that grid reads the entry itself, whether it holds
  // an array or a single value.
  const bool array = SEntry->FArraySize > 0;
  switch (SEntry->FFieldType) {
    case ftStructure:
    case ftChemStructure:
      if (array) return true;
      // The drawing is copied into the molecule the entry already has; an entry without one takes
      // nothing. Either flag is enough to count as edited.
      if (auto* structure = dynamic_cast<TStructureWindow*>(control))
        if (SEntry->FMolecule && (FStructureEdited || structure->IsModified()))
          SEntry->FMolecule->MoleculeCopy(structure->Molecule());
      return true;
    case ftBruttoFormula:
      if (auto* formula = dynamic_cast<TFormulaDrawWindow*>(control))
        if (SEntry->FFormula) *SEntry->FFormula = formula->Formula();
      return true;
    case ftReal:
    case ftRealUnits:
    case ftInteger:
    case ftANSIString: {
      if (array) {
        if (auto* grid = dynamic_cast<TSpecialStringGrid*>(control)) return grid->GetData(SEntry);
        // A plot gives its points back only once the user put a new spectrum into it; one it only
        // shows leaves the rows as they were read.
        if (auto* window = dynamic_cast<TGlobalSpectrumWindow*>(control); window && window->Modified()) {
          TFloatListar x(0), y(0);
          TFloatListar* lists[] = {&x, &y};
          // The two lists live only in this branch and are passed by pointer; the entry gets them
          // only when the window reports that it filled them.
          if (window->GetXYData(lists, 2)) SEntry->SetXYData({&x, &y});
        }
        return true;
      }
      AnsiString text;
      // Tested before EntryZero, so an unexpected control leaves the value untouched.
      if (!EditText(control, text)) {
        MessageDlg(StrUnknownControl, mtError, {mbOK});
        return true;
      }
      SEntry->EntryZero(false, "");
      if (SEntry->FFieldType == ftANSIString) {
        // The Greek letters are converted first, so the position of the mark below belongs to the
        // converted text.
        text = GreekToNames(AnsiToWide(text));
        const size_t mark = text.find(RangeMark);
        // Only the first mark splits: "a...b" gives "a" and "b", and "a...b...c" gives "a" and
        // "b...c". A field that is no range keeps the dots as part of its text.
        if (SEntry->FIsRange && mark != AnsiString::npos) {
          SEntry->FS[0] = text.substr(0, mark);
          // The 3 is the length of RangeMark; the two have to change together.
          SEntry->FS[1] = text.substr(mark + 3);
        } else {
          SEntry->FS[0] = text;
          // A range typed without the mark has equal ends: "a" is stored as "a" and "a".
          SEntry->FS[1] = SEntry->FIsRange ? text : AnsiString();
        }
        CopyAssignmentBack(SEntry);
        return true;
      }
      double low = UndefReal, high = UndefReal;
      const bool parsed = TextToRange(text, low, high);
      // After a failed parse both ends become undefined, whatever TextToRange left in them. The
      // entry is still written that way, and the caller learns of it from the false returned
      // below.
      if (!parsed) low = high = UndefReal;
      if (SEntry->FFieldType == ftInteger) {
        SEntry->FL[0] = RealToIntUndef(low);
        SEntry->FL[1] = RealToIntUndef(high);
      } else {
        float first = static_cast<float>(low), second = static_cast<float>(high);
        if (SEntry->FFieldType == ftRealUnits) {
          TListMain* list = FManager && FManager->FAllList
                                ? FManager->FAllList->GetListFromName(field->ListName[1])
                                : nullptr;
          // The typed number is in unit FLastList and the record keeps FRealStoreList, so it is
          // converted back only when the two differ. Undefined ends are left out, since converting
          // the marker would turn it into an ordinary number.
          if (FRealStoreList != FLastList && list) {
            if (!IsUndefReal(first))
              first = static_cast<float>(list->Recalculate(first, FLastList, FRealStoreList));
            if (!IsUndefReal(second))
              second = static_cast<float>(list->Recalculate(second, FLastList, FRealStoreList));
          }
          // EntryZero came before, so the unit is written again along with the numbers.
          SEntry->FUnitMeasure[0] = FRealStoreList;
        }
        // An unchanged number keeps every digit it was stored with.
        if (RealsEqualAsText(FForm.FRealStyle, first, FRealStore1)) first = FRealStore1;
        // Compared after the conversion, because the remembered numbers are in the stored unit.
        // With a style of two decimals a stored 1.2345 shows as 1.23 and reads back as 1.23; both
        // print alike, so 1.2345 is kept. The upper end is compared only for a range.
        if (SEntry->FIsRange && RealsEqualAsText(FForm.FRealStyle, second, FRealStore2)) second = FRealStore2;
        SEntry->FR[0] = first;
        SEntry->FR[1] = second;
      }
      CopyAssignmentBack(SEntry);
      return parsed;
    }
    case ftList:
      if (array) {
        auto* grid = dynamic_cast<TListGrid*>(control);
        return grid ? grid->GetData(SEntry) : true;
      }
      if (auto* label = dynamic_cast<TListLabel*>(control)) {
        SEntry->EntryZero(false, "");
        // This is the same ID that SetData hands to SetSelection.
        SEntry->FL[0] = label->Selection();
        CopyAssignmentBack(SEntry);
      } else {
        MessageDlg(StrUnknownControl, mtError, {mbOK});
      }
      return true;
    case ftText:
    case ftResFunction:
      // With a picture style SetData puts no text into the control, so there is none to read.
      if (SEntry->FFieldType == ftResFunction && FForm.FPictureStyle != 0) return true;
      if (auto* memo = dynamic_cast<TMemo*>(control)) {
        // FShownText is what the memo itself returned right after it was filled, so equality means
        // the user changed nothing. An entry that had no text leaves FShownEntryText null, and the
        // memo's text is then taken as new.
        AnsiString text = memo->Text();
        // The memo writes its own line breaks; an unchanged text keeps the stored bytes.
        if (text == FShownText && FShownEntryText) {
          text = *FShownEntryText;
        } else if (SEntry->FFieldType == ftText) {
          // Only ftText has its Greek letters converted; the text of a ftResFunction is stored as
          // typed.
          text = GreekToNames(AnsiToWide(text));
        }
        SEntry->EntryZero(false, "");
        return SEntry->SetText(std::make_unique<AnsiString>(std::move(text)));
      }
      MessageDlg(StrUnknownControl, mtError, {mbOK});
      return true;
    case ftBoolean:
      if (array) {
        auto* grid = dynamic_cast<TSpecialStringGrid*>(control);
        return grid ? grid->GetData(SEntry) : true;
      }
      if (auto* check = dynamic_cast<TCheckBox*>(control)) {
        SEntry->EntryZero(false, "");
        SEntry->FB = check->Checked();
        CopyAssignmentBack(SEntry);
      } else {
        MessageDlg(StrUnknownControl, mtError, {mbOK});
      }
      return true;
    case ftPicture:
      if (array) {
        auto* grid = dynamic_cast<TSpecialDrawGrid*>(control);
        return grid ? grid->GetData(SEntry) : true;
      }
      if (auto* image = dynamic_cast<TNImage*>(control)) {
        // The entry is not emptied here: the picture is assigned into the object it already holds,
        // and without one only the atom assignment is copied.
        if (SEntry->FPicture) SEntry->FPicture->Assign(image->Picture());
        CopyAssignmentBack(SEntry);
      }
      return true;
    case ftv::DatabaseLink:
    case ftv::WWWLink:
      if (auto* link = dynamic_cast<TRefEdit*>(control)) {
        SEntry->EntryZero(false, "");
        SEntry->FL[0] = link->propListID();
        link->getData(SEntry->FS[0], SEntry->FS[1]);
      }
      return true;
    case ftDate:
      if (auto* date = dynamic_cast<TNDateEdit*>(control)) {
        SEntry->EntryZero(false, "");
        // The showing code puts 0 into the picker for an undefined date, so 0 is turned back into
        // undefined here. Day 0 itself can therefore not be stored.
        SEntry->FD = date->Date() == 0 ? static_cast<TDateTime>(UndefReal) : date->Date();
      } else {
        MessageDlg(StrUnknownControl, mtError, {mbOK});
      }
      return true;
    case ftv::NMRMultiplets:
      ReadMultiplets(SEntry);
      return true;
    default:
      // A type below ftPluginType that has no case above ends here unread and keeps its value.
      if (SEntry->FFieldType >= ftPluginType) ReadPluginValue(SEntry);
      return true;
  }
}

void TDataControl::ReadPluginValue(TSingleEntry* SEntry) {
  if (auto* box = dynamic_cast<TMetaPaintBox*>(ValueControl())) {
    int32_t size = 0;
    void* data = nullptr;
    // Unlike the block from a plug-in window below, this one is not freed here.
    box->GetData(size, data);
    SEntry->ReadCustomData(size, data);
    return;
  }
  auto* external = dynamic_cast<TExternalWindow*>(ValueControl());
  if (!external) return;
  // The window has not received this record yet, because its page was not shown when
  // ShowPluginWindow ran. Asking it now would give the data of whatever it held before, so the
  // waiting bytes are written back instead.
  if (FDataSetRequest) {
    SEntry->ReadCustomData(static_cast<int32_t>(FDataSetBuffer.size()),
                           FDataSetBuffer.empty() ? nullptr : FDataSetBuffer.data());
    return;
  }
  int32_t size = 0;
  void* data = nullptr;
  external->GetData(size, data);
  // The block passes to this method and is released with std::free on every way out, so the window
  // has to allocate it with malloc or a relative.
  const std::unique_ptr<void, decltype(&std::free)> owned(data, &std::free);
  // A plug-in that gives nothing back keeps the value as read: emptying it would lose the data.
  if (data && size > 0) SEntry->ReadCustomData(size, data);
}

// The counterpart of CopyAssignment. Where a branch empties the entry, this runs after it. The
// list is made when the entry has none, and an empty FAtomData is copied too, so removed
// assignments do not stay in the record.
void TDataControl::CopyAssignmentBack(TSingleEntry* SEntry) const {
  if (SEntry->FIsAtomAssigned && FAtomData) {
    if (!SEntry->FAAss) SEntry->FAAss = std::make_unique<TListar>(0);
    SEntry->FAAss->Assign(*FAtomData);
  }
}

bool TDataControl::IsModified() const {
  TComponent* control = ValueControl();
  // A plug-in's picture is drawn from the record and never edited here.
  if (dynamic_cast<TCustomGraphicControl*>(control)) return false;
  // Controls without a test below, such as a check box, date or picture, count as changed only
  // through this flag.
  if (FIsModified) return true;
  if (auto* multiplets = dynamic_cast<TMultipletSpectrum*>(control)) return multiplets->Modified();
  if (auto* multiplets = dynamic_cast<TMultipletListBox*>(control)) return multiplets->Modified();
  if (auto* spectrum = dynamic_cast<TGlobalSpectrumWindow*>(control)) return spectrum->Modified();
  if (auto* external = dynamic_cast<TExternalWindow*>(control)) return external->IsModified();
  if (auto* box = dynamic_cast<TMetaPaintBox*>(control)) return box->Modified();
  if (auto* structure = dynamic_cast<TStructureWindow*>(control)) return structure->IsModified();
  if (auto* edit = dynamic_cast<TEdit*>(control)) return edit->Modified();
  if (auto* memo = dynamic_cast<TMemo*>(control)) return memo->Modified();
  if (auto* label = dynamic_cast<TListLabel*>(control)) return label->IsModified();
  if (auto* grid = dynamic_cast<TCommonGrid*>(control)) return grid->IsModified();
  if (auto* link = dynamic_cast<TRefEdit*>(control)) return link->Modified();
  return false;
}

// Both flags have to be set, since IsModified is true when either one is. FStructureEdited is not
// touched here; ShowMolecule and ZeroData reset it.
void TDataControl::SetIsModified(bool value) {
  FIsModified = value;
  TComponent* control = ValueControl();
  if (auto* structure = dynamic_cast<TStructureWindow*>(control)) structure->SetIsModified(value);
  if (auto* edit = dynamic_cast<TEdit*>(control)) edit->SetModified(value);
  if (auto* memo = dynamic_cast<TMemo*>(control)) memo->SetModified(value);
  if (auto* label = dynamic_cast<TListLabel*>(control)) label->SetIsModified(value);
  if (auto* spectrum = dynamic_cast<TGlobalSpectrumWindow*>(control)) spectrum->SetModified(value);
  if (auto* multiplets = dynamic_cast<TMultipletSpectrum*>(control)) multiplets->SetModified(value);
  if (auto* multiplets = dynamic_cast<TMultipletListBox*>(control)) multiplets->SetModified(value);
  if (auto* external = dynamic_cast<TExternalWindow*>(control)) external->SetModified(value);
  if (auto* box = dynamic_cast<TMetaPaintBox*>(control)) box->SetModified(value);
  if (auto* grid = dynamic_cast<TCommonGrid*>(control)) grid->SetIsModified(value);
  if (auto* link = dynamic_cast<TRefEdit*>(control)) link->SetModified(value);
}
