// Showing a record's value in the data control, and emptying it.
#include <cstring>

#include "core/ui/combsize.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/metapaintbox.h"
#include "forms/ui/olefield.h"
#include "forms/ui/refedit.h"
#include "forms/ui/specialdrawgrid.h"
#include "forms/ui/specialstringgrid.h"
#include "platform/gui/comctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "plugins/ui/externalwindow.h"
#include "plugins/ui/graphiccontrol.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/functionspectrum.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "schema/ui/listcontrols.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// Puts the value of a record's entry into the element's control, or empties the control when there
// is none to show. SetData first serves the controls that take a whole entry, then branches by
// field type to the Show methods, while ZeroData goes mostly by the class of the control. Along
// the way the code remembers the stored numbers, unit and text, which GetData later needs to tell
// an edited value from an unchanged one. Data for a plug-in window on a hidden page waits in
// FDataSetBuffer and FStructureBuffer until HandOverPending delivers it.
constexpr int32_t ftBruttoFormula = 2, ftReal = 3, ftRealUnits = 4, ftInteger = 5, ftANSIString = 6,
                  ftList = 7, ftBoolean = 9, ftResFunction = 10, ftPicture = 12, ftObject = 13, ftDate = 14,
                  ftChemStructure = 18, ftFileLink = 23;
constexpr int32_t GeneralRealStyle = -2;
const char* const RangeMark = "...";

// An undefined integer shows as nothing, so a range from 5 to undefined reads "5..." and one with
// both ends undefined shows just the mark.
AnsiString IntegerText(int32_t value) {
  return value == UndefInteger ? AnsiString() : IntToStr(value);
}

// Shows a spectrum in place of the window's first one, or as its first.
void PutSpectrum(TGlobalSpectrumWindow* window, const TSpectrum* spectrum) {
  // Index 0 exists only once a spectrum was added. The callers keep ownership and destroy the
  // spectrum soon after the call; ShowFunction even passes a local object.
  if (window->Count() == 0)
    window->AddSpectrum(spectrum);
  else
    window->ChangeSpectrum(0, spectrum);
  window->Invalidate();
}

// A number field's bound given as a number or as the name of a single number field of the record.
float FunctionBound(const AnsiString& text, TFullEntryContent* record, bool upper) {
  AnsiString trimmed = Trim(text);
  double value = 0;
  // A number wins over a name: " 400 " gives 400, and a field whose name reads as a number cannot
  // be reached.
  if (!trimmed.empty() && TryStrToFloat(trimmed, value)) return static_cast<float>(value);
  if (!record) return UndefReal;
  TSingleEntry* entry = record->ContentFromName(trimmed);
  // An unknown name or an array field has no single value to offer, so the bound stays undefined.
  if (!entry || entry->FArraySize > 0) return UndefReal;
  // A range field serves either bound with its matching end: a field holding 10...20, named as
  // both start and end, gives 10 for the start and 20 for the end.
  const size_t end = upper ? 1 : 0;
  switch (entry->FFieldType) {
    case ftReal:
    case ftRealUnits:
      return entry->FIsRange ? entry->FR[end] : entry->AsSingle();
    case ftInteger:
      return entry->FIsRange ? IntToRealUndef(entry->FL[end]) : entry->AsSingle();
    default:
      return UndefReal;
  }
}

}  // namespace

// For places where any other control is an error: it reports the mismatch itself and returns null,
// so callers test the result but show no second message. Where another control is allowed, the
// code uses a plain dynamic_cast instead. As a template defined in a source file, it can be
// instantiated implicitly only where this body is visible.
template <class T>
T* TDataControl::ControlAs() const {
  auto* control = dynamic_cast<T*>(ValueControl());
  if (!control) MessageDlg(StrUnknownControl, mtError, {mbOK});
  return control;
}

// Does nothing for an entry without a list; SetData has emptied FAtomData before, so such an entry
// shows no assignment rather than that of the previous record.
void TDataControl::CopyAssignment(const TSingleEntry* SEntry) {
  if (SEntry->FIsAtomAssigned && FAtomData && SEntry->FAAss) FAtomData->Assign(*SEntry->FAAss);
}

// Each combo item carries its unit's ID in the object slot. The first match is taken, and an ID
// that no item carries selects item 0.
void TDataControl::SelectUnit(int32_t UnitID) {
  if (!FCombo) return;
  int32_t index = 0;
  for (int32_t i = 0; i < FCombo->Items().Count(); ++i)
    if (FCombo->Items().Objects(i) == TObjSlot::FromInt(UnitID)) {
      index = i;
      break;
    }
  FCombo->SetItemIndex(index);
}

void TDataControl::SetData(TSingleEntry* SEntry) {
  // A missing entry leaves the control as it is; emptying it is the work of ZeroData.
  if (!SEntry || !ValueControl()) return;
  TSingleBase* field = Field();
  if (!field || SEntry->FFieldType != field->FieldType) {
    MessageDlg(StrSystemError, mtError, {mbOK});
    return;
  }
  // Has to come before the branches below, since CopyAssignment writes only when the entry has a
  // list. Otherwise atoms of the last record would stay and CopyAssignmentBack would save them
  // into this one.
  if (FAtomData) FAtomData->ReDim(0);
  // Chosen by control, before the field type is looked at. Besides its own entry the control gets
  // entry 0 of the record, the one ShowPluginWindow takes the structure from.
  if (auto* graphic = dynamic_cast<TCustomGraphicControl*>(ValueControl())) {
    graphic->SetData(SEntry, FManager->FOneEntry ? FManager->FOneEntry->EntryContent(0) : nullptr);
    FIsModified = false;
    return;
  }
  if (auto* grid = dynamic_cast<TAllGrid*>(ValueControl())) {
    grid->SetData(SEntry, true);
    FIsModified = false;
    return;
  }
  const bool array = SEntry->FArraySize > 0;
  switch (SEntry->FFieldType) {
    case ftStructure:
      if (SEntry->FMolecule) ShowMolecule(SEntry);
      break;
    case ftBruttoFormula:
      if (SEntry->FFormula)
        if (auto* formula = dynamic_cast<TFormulaDrawWindow*>(ValueControl()))
          formula->SetFormula(*SEntry->FFormula);
      break;
    case ftReal:
    case ftRealUnits:
    case ftInteger:
    case ftANSIString:
      // An array goes to a string grid if there is one; otherwise numbers, but not strings, are
      // plotted when the form asks for a picture style. With neither, nothing is shown.
      if (!array)
        ShowNumber(SEntry);
      else if (auto* grid = dynamic_cast<TSpecialStringGrid*>(ValueControl()))
        grid->SetData(SEntry);
      else if (FForm.FPictureStyle != 0 && SEntry->FFieldType != ftANSIString)
        ShowArraySpectrum(SEntry);
      // Runs for single values and arrays alike, so the combo shows the stored unit in both cases.
      if (SEntry->FFieldType == ftRealUnits) SelectUnit(SEntry->FUnitMeasure[0]);
      break;
    case ftList:
      if (!array) {
        if (auto* label = ControlAs<TListLabel>()) {
          label->SetSelection(SEntry->FL[0]);
          CopyAssignment(SEntry);
        }
      } else if (auto* grid = ControlAs<TListGrid>()) {
        grid->SetData(SEntry);
      }
      break;
    case ftText:
    case ftResFunction:
      // GetData has the same test, so a function shown as a picture is neither written to a memo
      // nor read from one.
      if (SEntry->FFieldType == ftResFunction && FForm.FPictureStyle != 0) break;
      if (auto* memo = ControlAs<TNMemo>()) {
        memo->Clear();
        memo->SetModified(false);
        if (SEntry->FText) memo->SetText(SEntry->FText->c_str());
        // Taken back from the memo rather than from the entry, because the memo may change line
        // breaks as it takes the text. GetData compares with this copy and, if nothing changed,
        // stores the raw bytes kept on the next line.
        FShownText = memo->Text();
        FShownEntryText = SEntry->FText ? std::make_unique<AnsiString>(*SEntry->FText) : nullptr;
      }
      break;
    case ftBoolean:
      if (!array) {
        if (auto* check = ControlAs<TNCheckBox>()) {
          check->SetChecked(SEntry->FB);
          CopyAssignment(SEntry);
        }
      } else if (auto* grid = ControlAs<TSpecialStringGrid>()) {
        grid->SetData(SEntry);
      }
      break;
    case ftCalculated:
      ShowCalculated(SEntry);
      break;
    case ftPicture:
      if (!array)
        ShowPicture(SEntry);
      else if (auto* grid = ControlAs<TSpecialDrawGrid>())
        grid->SetData(SEntry);
      break;
    case ftv::DatabaseLink:
    case ftv::WWWLink:
      if (auto* link = dynamic_cast<TRefEdit*>(ValueControl())) {
        TListMain* list =
            FManager->FAllList ? FManager->FAllList->GetListFromName(field->ListName[1]) : nullptr;
        link->SetData(SEntry->FFieldType, SEntry->FL[0], FManager, SEntry->FS[1], SEntry->FS[0], list);
      }
      break;
    case ftObject:
      if (auto* ole = ControlAs<TNOLEContainer>()) {
        TMemoryStream stream;
        // When nothing was written, the container gets an empty blob, the same as ZeroData gives
        // it, so no object of the previous record remains.
        const int32_t written = WriteOleObjectData(stream, SEntry->FBlock.get());
        ole->SetOleBlob(written > 0 ? std::string(static_cast<const char*>(stream.Memory()),
                                                  static_cast<size_t>(stream.Size()))
                                    : std::string());
      }
      break;
    // An undefined date goes in as 0, which GetData turns back into undefined.
    case ftDate:
      // The whole value: the picker's own time of day would otherwise be saved with the date.
      if (auto* date = ControlAs<TNDateEdit>()) date->SetDateTime(IsUndefReal(SEntry->FD) ? 0 : SEntry->FD);
      break;
    case ftFunction:
      // The curve comes from the field definition and the whole record, so the entry is not
      // passed. This cast is also what makes the static_cast in ShowFunction valid.
      if (dynamic_cast<TGlobalSpectrumWindow*>(ValueControl())) ShowFunction();
      break;
    case ftPackedArray:
      if (auto* window = ControlAs<TGlobalSpectrumWindow>())
        if (std::unique_ptr<TSpectrum> spectrum = SEntry->CreateSpectrum(stSpline))
          PutSpectrum(window, spectrum.get());
      break;
    case ftChemStructure:
      // Called even without a molecule, in which case ShowMolecule clears the drawing.
      if (!array && dynamic_cast<TStructureWindow*>(ValueControl())) ShowMolecule(SEntry);
      break;
    case ftFileLink:
      ShowFileLink(SEntry->FS[0]);
      break;
    case ftv::NMRMultiplets:
      ShowMultiplets(SEntry);
      break;
    default:
      // The window is tried before the paint box; a plug-in field whose control is neither shows
      // nothing here.
      if (SEntry->FFieldType >= ftPluginType && dynamic_cast<TExternalWindow*>(ValueControl()))
        ShowPluginWindow(SEntry);
      else if (auto* box = dynamic_cast<TMetaPaintBox*>(ValueControl());
               box && SEntry->FFieldType >= ftPluginType)
        box->SetData(SEntry->FBlock
                         ? std::min<int32_t>(SEntry->FL[0], static_cast<int32_t>(SEntry->FBlock->size()))
                         : 0,
                     SEntry->FBlock ? SEntry->FBlock->data() : nullptr);
      break;
  }
  // Reset after the control is filled, so a flag raised by the filling does not pass for an edit
  // of the user. The branches that return early above reset it themselves.
  FIsModified = false;
}

void TDataControl::ShowMolecule(TSingleEntry* SEntry) {
  auto* structure = static_cast<TStructureWindow*>(ValueControl());
  if (!dynamic_cast<TStructureWindow*>(ValueControl())) return;
  auto* highlight = dynamic_cast<THighlightStructure*>(structure);
  if (highlight) highlight->SetAtomShowNumber(0);
  if (SEntry->FMolecule)
    structure->ReadMolecule(SEntry->FMolecule.get());
  else
    structure->Clear();
  // The atoms lit for the previous record mean nothing on this one.
  if (highlight) highlight->ReadAssignment(this, nullptr);
  // Both flags are cleared after the molecule is loaded, since GetData writes the drawing back
  // when either is set.
  structure->SetIsModified(false);
  FStructureEdited = false;
}

// Shows single strings too, not only numbers. The text built here is what GetData later splits at
// the mark, so both have to use the same form.
void TDataControl::ShowNumber(TSingleEntry* SEntry) {
  TControl* control = ControlAs<TControl>();
  if (!control || !(dynamic_cast<TEdit*>(control) || dynamic_cast<TMemo*>(control))) {
    // When the control is null, ControlAs has already reported it; the test avoids a second
    // message.
    if (control) MessageDlg(StrUnknownControl, mtError, {mbOK});
    return;
  }
  AnsiString text;
  switch (SEntry->FFieldType) {
    case ftReal:
    case ftRealUnits:
      // A value with units shows in the unit it was stored in, so no fixed decimals.
      if (SEntry->FFieldType == ftRealUnits) FForm.FRealStyle = GeneralRealStyle;
      // A range from 1.5 to 2.5 becomes "1.5...2.5". GetData compares numbers under the same
      // FForm.FRealStyle, so the style has to stay as it is until the value is read back.
      text = RealToTextStyle(FForm.FRealStyle, SEntry->FR[0]);
      if (SEntry->FIsRange) text += RangeMark + RealToTextStyle(FForm.FRealStyle, SEntry->FR[1]);
      // The numbers are kept as stored, not as shown, because the text may hold fewer digits than
      // the record.
      FRealStore1 = SEntry->FR[0];
      FRealStore2 = SEntry->FR[1];
      FRealStoreList = SEntry->FUnitMeasure[0];
      // Both units start out equal, so GetData converts only if FLastList was changed in between.
      FLastList = SEntry->FUnitMeasure[0];
      break;
    case ftInteger:
      text = IntegerText(SEntry->FL[0]);
      if (SEntry->FIsRange) text += RangeMark + IntegerText(SEntry->FL[1]);
      break;
    default:
      text = SEntry->FS[0];
      if (SEntry->FIsRange) text += RangeMark + SEntry->FS[1];
      break;
  }
  control->SetText(text);
  // Cleared after SetText, so that filling the control does not count as an edit.
  if (auto* edit = dynamic_cast<TEdit*>(control)) edit->SetModified(false);
  if (auto* memo = dynamic_cast<TMemo*>(control)) memo->SetModified(false);
  CopyAssignment(SEntry);
}

void TDataControl::ShowArraySpectrum(TSingleEntry* SEntry) {
  auto* window = ControlAs<TGlobalSpectrumWindow>();
  if (!window) return;
  // A record without points shows no spectrum, not the previous record's.
  if (SEntry->FNRow == 0) {
    window->Clear();
    window->Invalidate();
    return;
  }
  // The window's own graphic type decides which kind of spectrum is built from the rows.
  std::unique_ptr<TSpectrum> spectrum = SEntry->CreateSpectrum(window->GraphicType());
  if (!spectrum) return;
  // Picture style 3 draws the points alone; a spectrum of another class is shown as it comes.
  if (FForm.FPictureStyle == 3)
    if (auto* spline = dynamic_cast<TSplineSpectrum*>(spectrum.get())) spline->SetDrawType(dtPoint);
  PutSpectrum(window, spectrum.get());
}

void TDataControl::ShowCalculated(TSingleEntry* SEntry) {
  // A calculated field holds one value. The exception leaves SetData before its last line, so
  // FIsModified is not reset.
  if (SEntry->FArraySize > 0) throw EInOutError("Bad calculation here");
  TSingleBase* field = Field();
  if (auto* label = dynamic_cast<TLabel*>(ValueControl())) {
    if (!FManager || !FManager->FOneEntry) return;
    // An entry not marked FSingleField is not calculated at all and gets the same red notice as a
    // calculation without a result.
    const float value = SEntry->FSingleField
                            ? CalculateFieldValue(field->SimpleEquation, *FManager->FOneEntry, -1, 0)
                            : UndefReal;
    if (IsUndefReal(value)) {
      label->Font()->SetColor(clRed);
      label->SetCaption(StrCanNotCalculate);
    } else {
      // The label is reused from record to record, so the colour is set back after one that could
      // not be calculated.
      label->Font()->SetColor(clBlack);
      label->SetCaption(RealToTextStyle(FForm.FRealStyle, value));
    }
  } else if (auto* formula = dynamic_cast<TFormulaDrawWindow*>(ValueControl())) {
    if (!FManager || !FManager->FOneEntry) return;
    TFormula result{};
    CalculateFormulaField(field->SimpleEquation, *FManager->FOneEntry, -1, result);
    formula->SetFormula(result);
  } else {
    MessageDlg(StrUnknownControl, mtError, {mbOK});
  }
}

void TDataControl::ShowFunction() {
  auto* window = static_cast<TGlobalSpectrumWindow*>(ValueControl());
  TSingleBase* field = Field();
  TFullEntryContent* record = FManager ? FManager->FOneEntry.get() : nullptr;
  float start = FunctionBound(field->FXFunctionStart, record, false);
  float end = FunctionBound(field->FXFunctionEnd, record, true);
  // One missing bound drops both: a start of 10 with an undefined end gives 0 to 0, not 10 to 0.
  if (IsUndefReal(start) || IsUndefReal(end)) start = end = 0;
  TFunctionSpectrum spectrum(UndefReal);
  spectrum.ChangeGraphics(field->SimpleEquation, field->ColomnDescription[1], start, end, record);
  PutSpectrum(window, &spectrum);
}

void TDataControl::ShowPicture(TSingleEntry* SEntry) {
  auto* image = ControlAs<TNImage>();
  if (!image) return;
  // Without a picture the image is emptied, or it would go on showing the one from the record
  // before.
  if (SEntry->FPicture)
    image->Picture()->Assign(SEntry->FPicture.get());
  else
    image->Picture()->SetGraphic(nullptr);
  CopyAssignment(SEntry);
  // Measured after the picture is assigned, since its size decides. Unless centring is forced, it
  // has to fit both ways: 200 by 100 in an area of 300 by 80 is too high and is not centred.
  image->SetCenter(FIsCenteredImage || (image->Picture()->Width() <= image->ClientWidth() &&
                                        image->Picture()->Height() <= image->ClientHeight()));
  image->Repaint();
  Repaint();
}

// Packs the record's structure and the plug-in's own bytes, then either hands them over at once or
// keeps them until the page is shown. FDataSetRequest tells GetData which of the two happened.
void TDataControl::ShowPluginWindow(TSingleEntry* SEntry) {
  auto* external = static_cast<TExternalWindow*>(ValueControl());
  // Emptied first, so a record without a structure does not pass on that of the previous one.
  FStructureBuffer.clear();
  TSingleEntry* structure = FManager && FManager->FOneEntry ? FManager->FOneEntry->EntryContent(0) : nullptr;
  if (structure && structure->FMolecule) {
    try {
      TMemoryStream stream;
      structure->FMolecule->SaveToStream(stream);
      const auto length = static_cast<int32_t>(stream.Size());
      // The block is 4 bytes of tag, 4 bytes of length and then the molecule, so a molecule of 100
      // bytes makes a buffer of 108. The length counts the molecule alone.
      FStructureBuffer.resize(8 + static_cast<size_t>(length));
      const uint32_t tag = StructureBlockTag;
      std::memcpy(FStructureBuffer.data(), &tag, 4);
      std::memcpy(FStructureBuffer.data() + 4, &length, 4);
      if (length > 0) std::memcpy(FStructureBuffer.data() + 8, stream.Memory(), static_cast<size_t>(length));
    } catch (const std::exception&) {
      // A molecule that cannot be saved is left out entirely instead of passed half written; the
      // plug-in's own data is still shown.
      FStructureBuffer.clear();
    }
  }
  // FL[0] holds the length in use and is capped by the real size of the block: 100 with a block of
  // 80 bytes hands over 80.
  const int32_t length =
      SEntry->FBlock ? std::min<int32_t>(SEntry->FL[0], static_cast<int32_t>(SEntry->FBlock->size())) : 0;
  const uint8_t* bytes = length > 0 ? SEntry->FBlock->data() : nullptr;
  // The tab sheet is expected exactly two levels up. Anywhere else pageShown is false and the data
  // goes the waiting way.
  auto* sheet = Parent() ? dynamic_cast<TTabSheet*>(Parent()->Parent()) : nullptr;
  const bool pageShown = sheet && sheet->PageControl() && sheet->PageControl()->ActivePage() == sheet;
  if (Showing() && pageShown) {
    FDataSetRequest = false;
    external->SetData(length, bytes, FStructureBuffer.empty() ? nullptr : FStructureBuffer.data());
    return;
  }
  FDataSetRequest = true;
  // The bytes are copied, so the later delivery does not depend on the entry still being there.
  FDataSetBuffer.assign(bytes, bytes + length);
  // The overlay draws nothing: its callback only serves as the sign that the element is being
  // painted. It captures this, so it must not outlive the element.
  SetOverlay(0, [this](TCanvas*) { HandOverPending(); });
}

void TDataControl::ShowFileLink(const AnsiString& Text) {
  TImage* image = nullptr;
  TMemo* memo = nullptr;
  // Every part is reset before the path is examined, so a link that names no file leaves no
  // earlier preview behind. If there are several images or memos, the last one found takes the
  // preview.
  for (int32_t i = 0; i < ComponentCount(); ++i) {
    if (auto* button = dynamic_cast<TButton*>(Components(i))) {
      button->SetCaption(Text);
      button->SetVisible(FCanModify);
    } else if (auto* picture = dynamic_cast<TImage*>(Components(i))) {
      picture->Picture()->SetGraphic(nullptr);
      picture->SetVisible(false);
      image = picture;
    } else if (auto* lines = dynamic_cast<TMemo*>(Components(i))) {
      lines->Clear();
      lines->SetVisible(false);
      memo = lines;
    }
  }
  // A text without a drive is relative to the program's folder; one that names no file there but
  // starts at the root is a full path of this system.
  AnsiString path = StringReplace(Text, "\\", "/", rfReplaceAll);
  // A colon marks a path with a drive, which is left alone. "pics\a.bmp" becomes "pics/a.bmp"
  // under the program's folder. "/data/a.txt" stays a full path only if it exists there and not
  // under that folder; if it exists in neither place, the program's folder is used.
  if (!path.empty() && path.find(':') == AnsiString::npos) {
    const AnsiString relative =
        ExcludeTrailingPathDelimiter(ProgramFolder()) + (path[0] == '/' ? "" : "/") + path;
    if (path[0] != '/' || FileExists(relative) || !FileExists(path)) path = relative;
  }
  // Remembered before the checks below, so it is set even when the file does not exist.
  FLastLinkFile = path;
  // A path of four characters or fewer is not previewed, which also keeps the cut of the last
  // three characters in range.
  if (path.size() <= 4 || !FileExists(path)) return;
  const AnsiString ending = UpperCase(path.substr(path.size() - 3));
  try {
    // Only the last three characters count, without the dot, so "JPEG" ends in "PEG" and is
    // treated as a file without a preview.
    if (ending == "BMP" || ending == "EMF" || ending == "JPG" || ending == "GIF") {
      if (!image) return;
      image->Picture()->LoadFromFile(path);
      image->SetCenter(FIsCenteredImage || (image->Picture()->Width() <= image->ClientWidth() &&
                                            image->Picture()->Height() <= image->ClientHeight()));
      // The preview shows only where the link cannot be modified; otherwise the button made
      // visible above stands in its place. A load that throws skips this line, so the image stays
      // hidden.
      image->SetVisible(!FCanModify);
    } else if (ending == "TXT") {
      if (!memo) return;
      memo->Lines().LoadFromFile(path);
      memo->SetVisible(!FCanModify);
    } else {
      // A file without a preview leaves the button as the only thing to show, so it appears even
      // where the link cannot be modified.
      for (int32_t i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TButton*>(Components(i))) button->SetVisible(true);
    }
  } catch (const std::exception&) {
    // A file that does not load previews nothing.
    if (image) image->Picture()->SetGraphic(nullptr);
    if (memo) memo->Clear();
  }
}

void TDataControl::HandOverPending() {
  if (!FDataSetRequest) return;
  // Dropped before the window is called, so a repaint during SetData does not deliver twice. From
  // here on GetData asks the window instead of the buffer.
  FDataSetRequest = false;
  RemoveOverlay(0);
  if (auto* external = dynamic_cast<TExternalWindow*>(ValueControl()))
    external->SetData(static_cast<int32_t>(FDataSetBuffer.size()),
                      FDataSetBuffer.empty() ? nullptr : FDataSetBuffer.data(),
                      FStructureBuffer.empty() ? nullptr : FStructureBuffer.data());
}

// The order of the tests counts where a control could match more than one. A TTextCustom is caught
// before the edit and memo branches could empty it, and a file link before the plain image branch,
// which would clear just one of its parts.
void TDataControl::ZeroData() {
  if (!Field() || !ValueControl()) return;
  FIsModified = false;
  if (FAtomData) FAtomData->ReDim(0);
  // The remembered text goes too. With FShownEntryText null, GetData cannot put the last record's
  // text into a new one.
  FShownText.clear();
  FShownEntryText.reset();
  TComponent* control = ValueControl();
  if (auto* graphic = dynamic_cast<TCustomGraphicControl*>(control)) {
    graphic->SetData(nullptr, nullptr);
  } else if (auto* grid = dynamic_cast<TAllGrid*>(control)) {
    grid->ZeroData();
  } else if (dynamic_cast<TTextCustom*>(control)) {
    // A plug-in's text is only ever shown, never emptied here.
  } else if (auto* structure = dynamic_cast<TStructureWindow*>(control)) {
    structure->Clear();
    if (auto* highlight = dynamic_cast<THighlightStructure*>(structure)) highlight->SetAtomShowNumber(0);
    structure->SetIsModified(false);
    FStructureEdited = false;
  } else if (auto* formula = dynamic_cast<TFormulaDrawWindow*>(control)) {
    formula->SetFormula(TFormula{});
  } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
    edit->SetText("");
    edit->SetModified(false);
  } else if (auto* label = dynamic_cast<TListLabel*>(control)) {
    // UndefInteger stands for no chosen item, as in an entry without a value; 0 could be the ID of
    // an item.
    label->SetSelection(UndefInteger);
    label->SetIsModified(false);
  } else if (auto* memo = dynamic_cast<TMemo*>(control)) {
    memo->Clear();
    memo->SetModified(false);
  } else if (auto* check = dynamic_cast<TCheckBox*>(control)) {
    check->SetChecked(false);
  } else if (auto* ole = dynamic_cast<TNOLEContainer*>(control)) {
    ole->SetOleBlob(std::string());
  } else if (auto* date = dynamic_cast<TNDateEdit*>(control)) {
    date->SetDateTime(0);
  } else if (auto* external = dynamic_cast<TExternalWindow*>(control)) {
    external->SetData(0, nullptr, nullptr);
  } else if (Field()->FieldType == ftv::NMRMultiplets) {
    ZeroMultiplets();
  } else if (auto* box = dynamic_cast<TMetaPaintBox*>(control)) {
    box->Clear();
    box->SetModified(false);
    box->Invalidate();
  } else if (auto* pictures = dynamic_cast<TSpecialDrawGrid*>(control)) {
    pictures->ZeroData();
  } else if (auto* link = dynamic_cast<TRefEdit*>(control)) {
    // The list stays: a new record's link can be defined at once.
    link->SetData(0, UndefInteger, FManager, "", "", link->List());
  } else if (Field()->FieldType == ftFileLink) {
    // A file link consists of several components, so each is emptied by its kind instead of only
    // the value control.
    for (int32_t i = 0; i < ComponentCount(); ++i) {
      if (auto* image = dynamic_cast<TImage*>(Components(i))) image->Picture()->SetGraphic(nullptr);
      if (auto* text = dynamic_cast<TMemo*>(Components(i))) text->Clear();
      if (auto* button = dynamic_cast<TButton*>(Components(i))) button->SetCaption("");
    }
  } else if (auto* image = dynamic_cast<TImage*>(control)) {
    image->Picture()->SetGraphic(nullptr);
    image->Repaint();
  } else if (auto* calculated = dynamic_cast<TLabel*>(control)) {
    calculated->SetCaption("");
  }
}
