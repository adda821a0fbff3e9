/*
 * Builds a dialog that matches spreadsheet columns to database fields and then feeds the sheet to
 * a storing callback row by row. SetData must come first: it keeps the callbacks, fills the field
 * lists, opens the workbook and loads the first sheet. A column is linked to a field by list
 * position in GraphMatch, while the item objects carry the field numbers handed to the callback.
 * The import turns these links into parallel lists, reads rows until the module's counter passes
 * the record count or the user cancels, and logs each result. WM_STARTIMPORT runs the same import
 * with the form hidden.
 */
#include "transfer/ui/formselectimport.h"

#include <chrono>
#include <string>

#include "core/int32list.h"
#include "core/programoptions.h"
#include "core/ui/graphmatch.h"
#include "core/ui/showprocess.h"
#include "forms/ui/textedit.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "transfer/importlog.h"
#include "transfer/moduleexcel.h"

namespace {

constexpr char kNone[] = "<none>";

// The parent is passed as owner too, so it frees the control; the form's raw control pointers need
// no delete.
template <class T>
T* Make(TWinControl* parent, int32_t left, int32_t top, int32_t width, int32_t height) {
  auto* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* MakeLabel(TWinControl* parent, const AnsiString& caption, int32_t left, int32_t top,
                  int32_t width = 170) {
  auto* label = Make<TLabel>(parent, left, top, width, 13);
  label->SetCaption(caption);
  return label;
}

TBitBtn* MakeButton(TWinControl* parent, const AnsiString& caption, int32_t left, int32_t top) {
  auto* button = Make<TBitBtn>(parent, left, top, 90, 25);
  button->SetCaption(caption);
  return button;
}

// Item objects hold plain integers stored in pointer-sized slots. Here they are field numbers, so
// narrowing to 32 bits loses nothing as long as the lists are filled with such numbers.
int32_t ItemObject(TListBox* List, int32_t Index) {
  return static_cast<int32_t>(ObjToInt(List->Items().Objects(Index)));
}

AnsiString Separator() {
  return AnsiString(LogSeparatorLength, '-');
}

// The key preselection among the key candidates' upper-cased names: the last beginning with "ID",
// else the last holding "ID"; one beginning with "REG" when no "ID" name came before it; one
// holding "REG" when nothing else is found. -1 for none.
int32_t PreselectedKey(const TListItems& Candidates) {
  int32_t preferred = -1, fallback = -1;
  bool preferredByID = false;
  for (int32_t i = 1; i < Candidates.Count(); ++i) {
    const AnsiString name = UpperCase(Candidates.Strings(i));
    if (name.starts_with("ID")) {
      preferred = i;
      preferredByID = true;
    } else if (name.find("ID") != AnsiString::npos) {
      fallback = i;
    }
    if (name.starts_with("REG") && !preferredByID)
      preferred = i;
    else if (name.find("REG") != AnsiString::npos && fallback < 0)
      fallback = i;
  }
  return preferred >= 0 ? preferred : fallback;
}

}  // namespace

TFormSelectImport::TFormSelectImport(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Import data");
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  SetClientWidth(600);
  CreateControls();
  // Lookups in this list by name ignore case.
  FRealStyles.SetCaseSensitive(false);
}

// Defined here and not in the header because the unique_ptr member needs the complete TModuleExcel
// to delete it, and the header only declares that class.
TFormSelectImport::~TFormSelectImport() = default;

void TFormSelectImport::CreateControls() {
  ListTables = Make<TListBox>(this, 8, 24, 170, 70);
  Label1 = MakeLabel(this, "&Tables", 8, 8);
  Label1->SetFocusControl(ListTables);
  ListTables->OnClick = [this](TObject* Sender) { ListTablesClick(Sender); };
  // The "%s" captions of Label2 and Label3 are templates that SetData fills with the file and
  // database names.
  Label2 = MakeLabel(this, "%s", 8, 104);
  Label4 = MakeLabel(this, "File fields", 8, 120);
  ListDBFields = Make<TListBox>(this, 8, 136, 170, 260);
  Label3 = MakeLabel(this, "%s", 300, 104);
  Label5 = MakeLabel(this, "Database fields", 300, 120);
  ListZarnFields = Make<TListBox>(this, 300, 136, 170, 260);
  // Both lists must exist before they are handed over. The control fills the gap between them
  // exactly: the left list ends at 8 + 170 = 178, and 178 + 122 = 300 is where the right one
  // starts. Top and height equal those of the lists.
  GraphMatch = new TGraphMatch(this);
  GraphMatch->SetParent(this);
  GraphMatch->SetBounds(178, 136, 122, 260);
  GraphMatch->SetColor(clBtnFace);
  GraphMatch->SetLeftList(ListDBFields);
  GraphMatch->SetRightList(ListZarnFields);
  GraphMatch->SetHint("Connect corresponding checkboxes by dragging with the mouse");
  GraphMatch->SetShowHint(true);

  Label6 = MakeLabel(this, "&Key field ", 300, 8);
  ComboIDField = Make<TComboBox>(this, 300, 24, 170, 21);
  ComboIDField->SetStyle(csDropDownList);
  Label6->SetFocusControl(ComboIDField);
  CheckHeader = Make<TCheckBox>(this, 300, 56, 200, 17);
  CheckHeader->SetCaption("Excel table does not have header");
  CheckHeader->OnClick = [this](TObject* Sender) { CheckHeaderClick(Sender); };

  BitImport = MakeButton(this, "&Start", 490, 136);
  BitImport->SetHint("Start data import");
  BitImport->SetShowHint(true);
  BitImport->OnClick = [this](TObject* Sender) { BitImportClick(Sender); };
  BitCancel = MakeButton(this, "Cancel", 490, 168);
  BitCancel->SetKind(bkCancel);
  BitAuto = MakeButton(this, "Auto match", 490, 340);
  BitAuto->OnClick = [this](TObject* Sender) { BitAutoClick(Sender); };
  BitClearMatch = MakeButton(this, "Clear match", 490, 372);
  BitClearMatch->OnClick = [this](TObject* Sender) { BitClearMatchClick(Sender); };
  // The client area ends below the last button; these two lie outside it.
  SetClientHeight(BitClearMatch->Top() + BitClearMatch->Height() + 4);
  // The client height comes to 372 + 25 + 4 = 401, so a top of 420 is below the visible area.
  RadioDublicates = Make<TRadioGroup>(this, 8, 420, 300, 60);
  RadioDublicates->SetCaption("Processing of duplicated records");
  for (const char* item : {"Append", "Overwrite", "Skip"}) RadioDublicates->Items()->Add(item);
  RadioDublicates->SetVisible(false);
  CheckLogFile = Make<TCheckBox>(this, 320, 420, 150, 17);
  CheckLogFile->SetCaption("Generate Log file");
  CheckLogFile->SetVisible(false);
}

void TFormSelectImport::SetData(const AnsiString& DBName, const AnsiString& FileName,
                                const TStringList& FieldList, TSetCurrentRecordData SetData, bool IsExcel,
                                TAutoCreateFields AutoCreate, int32_t NPhys) {
  // Screen may be null, in which case the cursor is left alone throughout. Otherwise the old
  // cursor is put back on both the normal path and the exception path.
  const TCursor cursor = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  // The callbacks are stored before ListTablesClick is called below, because that method already
  // uses FAutoCreateFields.
  FSetData = std::move(SetData);
  FFilename = FileName;
  FDBName = DBName;
  FisExcel = IsExcel;
  FAutoCreateFields = std::move(AutoCreate);
  FNPhys = NPhys;
  try {
    ComboIDField->Items().Clear();
    ComboIDField->Items().AddObject(kNone, IntToObj(0));
    ListZarnFields->Items().Clear();
    for (int32_t i = 0; i < FieldList.Count(); ++i) {
      const intptr_t object = ObjToInt(FieldList.Objects(i));
      // The sign marks a key candidate and is removed in both lists. An object of -5 gives an
      // entry with 5 in the combo and in the field list; an object of 7 goes to the field list
      // alone. The import compares the two lists by these positive numbers.
      if (object < 0) ComboIDField->Items().AddObject(FieldList.Strings(i), IntToObj(-object));
      ListZarnFields->Items().AddObject(FieldList.Strings(i), IntToObj(object < 0 ? -object : object));
    }
    const int32_t key = PreselectedKey(ComboIDField->Items());
    ComboIDField->SetItemIndex(key >= 0 ? key : 0);
    ListTables->Items().Clear();
    if (FisExcel) {
      // The module is created for Excel sources only. When it is null, ListTablesClick stops after
      // clearing and the import reads no rows. A failure to open the workbook passes through the
      // catch below to the caller.
      FModuleExcel = std::make_unique<TModuleExcel>();
      FModuleExcel->ConnectToDatabase(FileName, &ListTables->Items());
    } else {
      CheckHeader->SetVisible(false);
    }
    if (ListTables->Items().Count() > 0) ListTables->SetItemIndex(0);
    // Called directly so that the columns are loaded without waiting for a click of the user.
    ListTablesClick(ListTables);
    Label3->SetCaption(Format(Label3->Caption(), DBName + ".zov"));
    Label2->SetCaption(Format(Label2->Caption(), ExtractFileName(FileName)));
  } catch (...) {
    if (Screen) Screen->SetCursor(cursor);
    throw;
  }
  if (Screen) Screen->SetCursor(cursor);
}

// Reloads everything that depends on the chosen sheet. Matches are positions in the lists, so the
// old ones are dropped before the column list changes.
void TFormSelectImport::ListTablesClick(TObject* /*Sender*/) {
  GraphMatch->ClearAllMatches();
  CheckHeader->SetChecked(false);
  ListDBFields->Items().Clear();
  const int32_t sheet = ListTables->ItemIndex();
  // No sheet or no workbook leaves the column list empty and skips the auto match.
  if (sheet < 0 || !FModuleExcel) return;
  TStringList names;
  FModuleExcel->GetFieldNames(ListTables->Items().Strings(sheet), &names);
  const std::vector<int32_t>& types = FModuleExcel->FieldTypes();
  for (int32_t i = 0; i < names.Count(); ++i)
    ListDBFields->Items().AddObject(
        names.Strings(i),
        IntToObj(static_cast<size_t>(i) < types.size() ? types[static_cast<size_t>(i)] : 6));
  // Keeps the names as read from the sheet. CheckHeaderClick restores them from here, and the
  // import takes the first data row from here when the table has no header.
  FFieldCopy.Assign(ListDBFields->Items());
  if (FAutoCreateFields) {
    TStringList columns;
    // The callback takes a modifiable list, so it gets a copy and the visible column list stays
    // intact.
    columns.Assign(ListDBFields->Items());
    FAutoCreateFields(columns, FRealStyles);
    ListZarnFields->Items().Clear();
    // Numbers the fields in column order, starting at 3; structure, molecular weight and brutto
    // formula columns get no entry and use up no number. Example: "Structure", "Name", "Molecular
    // weight", "Price" give Name 3 and Price 4. The import passes these numbers on as field
    // numbers, so they must agree with the order in which the callback creates the fields.
    int32_t field = 3;
    for (int32_t i = 0; i < ListDBFields->Items().Count(); ++i) {
      const AnsiString name = ListDBFields->Items().Strings(i);
      const AnsiString upper = UpperCase(name);
      if (upper == "STRUCTURE") continue;
      if (upper.find("MOLECULAR") != AnsiString::npos && upper.find("WEIGHT") != AnsiString::npos) continue;
      if (upper.find("BRUTTO") != AnsiString::npos && upper.find("FORMULA") != AnsiString::npos) continue;
      ListZarnFields->Items().AddObject(name, IntToObj(field++));
    }
  }
  BitAutoClick(BitAuto);
}

// Adds matches for unconnected columns and leaves existing ones alone. A column and a field fit
// when one upper-cased name contains the other, and the smallest difference in length wins. For
// column "Name", "Names" (difference 1) beats "Trade name" (6). On a tie the earlier field stays.
// Columns are served from the top, each field once, so a column can take a field that a later one
// would fit better.
void TFormSelectImport::BitAutoClick(TObject* /*Sender*/) {
  const int32_t columns = ListDBFields->Items().Count();
  const int32_t fields = ListZarnFields->Items().Count();
  std::vector<bool> fieldTaken(static_cast<size_t>(fields), false);
  for (int32_t i = 0; i < columns; ++i) {
    const int32_t match = GraphMatch->Match(static_cast<uint32_t>(i));
    if (match >= 0 && match < fields) fieldTaken[static_cast<size_t>(match)] = true;
  }
  for (int32_t i = 0; i < columns; ++i) {
    if (GraphMatch->Match(static_cast<uint32_t>(i)) >= 0) continue;
    const AnsiString column = UpperCase(ListDBFields->Items().Strings(i));
    int32_t chosen = -1;
    size_t chosenDifference = 0;
    for (int32_t j = 0; j < fields; ++j) {
      if (fieldTaken[static_cast<size_t>(j)]) continue;
      const AnsiString field = UpperCase(ListZarnFields->Items().Strings(j));
      // An empty string is found in any string, so without this check an unnamed column or field
      // would match everything.
      if (field.empty() || column.empty()) continue;
      if (column.find(field) == AnsiString::npos && field.find(column) == AnsiString::npos) continue;
      // The sizes are unsigned, so the smaller is always subtracted from the larger to avoid
      // wrapping round.
      const size_t difference =
          column.size() > field.size() ? column.size() - field.size() : field.size() - column.size();
      if (chosen < 0 || difference < chosenDifference) {
        chosen = j;
        chosenDifference = difference;
      }
    }
    if (chosen < 0) continue;
    GraphMatch->SetMatch(static_cast<uint32_t>(i), chosen);
    fieldTaken[static_cast<size_t>(chosen)] = true;
  }
  GraphMatch->Invalidate();
}

void TFormSelectImport::BitClearMatchClick(TObject* /*Sender*/) {
  GraphMatch->ClearAllMatches();
  GraphMatch->Invalidate();
}

// Switches the shown names between "Column0", "Column1" and so on and the names from the sheet.
// Items are renamed in place, so their positions, on which the matches rest, do not change.
void TFormSelectImport::CheckHeaderClick(TObject* /*Sender*/) {
  TListItems& items = ListDBFields->Items();
  for (int32_t i = 0; i < items.Count(); ++i)
    items.SetStrings(i, CheckHeader->Checked()
                            ? "Column" + IntToStr(i)
                            : (i < FFieldCopy.Count() ? FFieldCopy.Strings(i) : items.Strings(i)));
}

void TFormSelectImport::WndProc(TMessage& Message) {
  if (Message.Msg == WM_STARTIMPORT) {
    // Hidden first, because the import runs to its end inside this message. The message is then
    // used up and does not reach TForm.
    Hide();
    BitImportClick(BitImport);
    return;
  }
  TForm::WndProc(Message);
}

// The position in the result is the common index of the import: the field numbers, the row values
// and the key position all follow this order. Links that point outside the field list are left
// out.
std::vector<TFormSelectImport::TConnection> TFormSelectImport::Connections() const {
  std::vector<TConnection> connected;
  for (int32_t i = 0; i < ListDBFields->Items().Count(); ++i) {
    const int32_t match = GraphMatch->Match(static_cast<uint32_t>(i));
    if (match >= 0 && match < ListZarnFields->Items().Count()) connected.push_back({i, match});
  }
  return connected;
}

void TFormSelectImport::CopyPicture(const std::string& Bytes) {
  TPngImage image;
  try {
    image.LoadFromBytes(Bytes);
  } catch (const std::exception&) {
    return;
  }
  if (image.Empty()) return;
  const std::unique_ptr<TBitmap> bitmap = image.ToBitmap();
  Clipboard()->Assign(bitmap.get());
}

void TFormSelectImport::BitImportClick(TObject* /*Sender*/) {
  // Both checks on the matches come before anything is opened or disabled, so these early returns
  // need no clean-up.
  const std::vector<TConnection> connected = Connections();
  if (connected.empty()) {
    MessageDlg(Format("One should match %s and %s fields.", ExtractFileName(FFilename), FDBName), mtError,
               {mbOK});
    return;
  }
  AnsiString keyName;
  int32_t keyPosition = -1;
  const int32_t keyItem = ComboIDField->ItemIndex();
  if (keyItem > 0) {
    const intptr_t keyField = ObjToInt(ComboIDField->Items().Objects(keyItem));
    for (size_t k = 0; k < connected.size() && keyPosition < 0; ++k)
      if (ItemObject(ListZarnFields, connected[k].Field) == keyField) {
        keyPosition = static_cast<int32_t>(k);
        keyName = ListZarnFields->Items().Strings(connected[k].Field);
      }
    if (keyPosition < 0) {
      MessageDlg(Format("ID field has to have corresponding match in database %s", FDBName), mtError, {mbOK});
      return;
    }
  }

  const int32_t total = FModuleExcel ? FModuleExcel->GetRecordCount() : 0;
  TStringList row;
  TInt32List fields;
  auto* progress = new TFormShowProcess(this);
  const AnsiString logName = ProgramOptions().ImportLogFileName;
  TextFile log;
  bool logOpen = false;
  bool cancelled = false;
  int32_t handled = 0;
  const auto write = [&](const AnsiString& Text) {
    if (logOpen) LogWriteLine(Text, log);
  };
  // Runs with I/O checks off, and IOResult clears a pending error, so closing does not raise one.
  // Clearing logOpen makes a second call harmless, which matters because restore calls it again
  // after the normal close.
  const auto closeLog = [&] {
    if (!logOpen) return;
    TIOCheckScope quiet(false);
    CloseFile(log);
    IOResult();
    logOpen = false;
  };
  // Needed on both the normal and the exception path. The form is enabled before the progress
  // window goes, so that it can take over the activation.
  const auto restore = [&] {
    SetEnabled(true);
    delete progress;
    progress = nullptr;
    closeLog();
  };
  try {
    progress->SetCaption("Import data");
    progress->Label1->SetCaption("Current record");
    progress->Label2->SetCaption("Total no. records");
    progress->SetTotalItems(total);
    progress->Show();
    // The loop processes messages while it runs; a disabled form cannot start a second import from
    // within the first.
    SetEnabled(false);
    for (const TConnection& c : connected) fields.Add(ItemObject(ListZarnFields, c.Field));
    if (FModuleExcel) {
      // The loop below ends when this counter passes total, so each run has to set it back to the
      // start.
      FModuleExcel->SetCellCount(1);
      FModuleExcel->ResetObjects();
    }
    const int32_t option = ProgramOptions().ImportDouplicated;
    // With no header, the names taken from the sheet are really its first record, so they are sent
    // as a row before the others. They come from FFieldCopy because the list now shows "Column0"
    // and the like.
    if (CheckHeader->Checked() && CheckHeader->Visible()) {
      for (const TConnection& c : connected)
        row.Add(c.Column < FFieldCopy.Count() ? FFieldCopy.Strings(c.Column) : AnsiString());
      FSetData(keyName, keyPosition >= 0 ? row.Strings(keyPosition) : AnsiString(), fields, row, option);
    }

    const TDateTime started = Now();
    // If the log cannot be opened, write does nothing and the import goes on.
    logOpen = LogFileOpen(logName, "", log);
    if (logOpen) LogWriteSystemInfo(log);
    write(Format("Import source file: %s", FFilename));
    write(Format("Import destination database: %s", ExtractFilePath(FFilename) + FDBName + ".zov"));
    write("");
    if (logOpen) LogWriteImportOptions(option, log);
    write(Separator());
    write("");
    write(Format("The number of records in the source file: %d", total));
    write(Separator());
    write("");
    write(Format("Fields detected in %s file:", FModuleExcel ? "Excel" : "Access"));
    for (int32_t i = 0; i < ListDBFields->Items().Count(); ++i)
      write(Format("%s type of %s", ListDBFields->Items().Strings(i), "unknown"));
    write("");
    write("Data import schema");
    write(ExtractFileName(FFilename) + "\t" + FDBName);
    for (const TConnection& c : connected)
      write(ListDBFields->Items().Strings(c.Column) + "\t" + ListZarnFields->Items().Strings(c.Field));
    write("");

    int32_t appended = 0, overwritten = 0, skipped = 0, bad = 0;
    // Starts at the clock's zero, so the first row normally refreshes the window at once.
    std::chrono::steady_clock::time_point shown{};
    if (FModuleExcel) {
      do {
        row.Clear();
        // The row goes in as column numbers and comes back as values in the same places: with
        // columns 0 and 3 connected, "0" and "3" are replaced by the two cell values of the row.
        for (const TConnection& c : connected) row.Add(IntToStr(c.Column));
        const TSheetPicture* picture = nullptr;
        // In a do-while, continue jumps to the loop condition, so a rejected row is neither
        // counted nor logged and the end test still applies.
        if (!FModuleExcel->GetData(row, picture)) continue;
        // Done before the callback, so the picture of the row is already on the clipboard when the
        // callback runs.
        if (picture) CopyPicture(picture->Bytes);
        const AnsiString keyValue = keyPosition >= 0 ? row.Strings(keyPosition) : AnsiString();
        const int32_t result = FSetData(keyName, keyValue, fields, row, option);
        // Without a key field the log names a record by its running number, such as "number=5" for
        // the fifth handled row.
        const AnsiString shownName = keyPosition >= 0 ? keyName : AnsiString("number");
        const AnsiString shownValue = keyPosition >= 0 ? keyValue : IntToStr(handled + 1);
        switch (result) {
          case -2:
            write(Format("Record %s=%s was appended", shownName, shownValue));
            ++appended;
            break;
          case -1:
            write(Format("Record %s=%s overwrote database record %s", shownName, shownValue, ""));
            ++overwritten;
            break;
          case -3:
            write(Format("Record %s=%s was skipped", shownName, shownValue));
            ++skipped;
            break;
          // An error code is logged and counted, and the import continues with the next row.
          default:
            write(Format("Error in processing of record: %s=%s, code: %d", shownName, shownValue, result));
            ++bad;
            break;
        }
        // Stays equal to the sum of the four counters above.
        ++handled;
        // A repaint costs more than a row: the window catches up a few times a second.
        const auto now = std::chrono::steady_clock::now();
        // The second condition forces a last refresh after the final row, however soon it follows
        // the previous one. Processing messages here is also what lets a click on the progress
        // window take effect.
        if (now - shown >= std::chrono::milliseconds(40) || FModuleExcel->CellCount() > total) {
          shown = now;
          progress->Progress(total, handled);
          if (Application) Application->ProcessMessages();
        }
        cancelled = progress->IsCancelled();
      } while (!cancelled && FModuleExcel->CellCount() <= total);
    }

    write("");
    write(cancelled ? AnsiString("Cancelled by user") : Format("It has been imported %d records.", handled));
    write("");
    write("Log file closed on " + FormatDateTime("ddd dd.mm.yyyy \"at\" hh:nn:ss", Now()));
    write("Elapsed time: " + FormatDateTime("h\"h\":nn\"m\":ss\"s\"", Now() - started));
    // The summary calls below reach the log by its name, so the file is closed first.
    closeLog();
    LogStampSummary(logName,
                    bad > 0 ? Format("******************************        %d errors were detected!         "
                                     "*********************************",
                                     bad)
                            : AnsiString(" "));
    LogStampSummary(
        logName,
        Format("Statistics: \r\nappended: %d\r\noverwritten: %d\r\nskipped: %d\r\nbad records: %d\r\n",
               appended, overwritten, skipped, bad));
    // Only appended records add to the total: 100 records before and 7 appended give 107, however
    // many were overwritten or skipped.
    LogStampSummary(logName,
                    Format("The number of records in the destination database:\r\nbefore the import: "
                           "%d\r\nafter the import: %d",
                           FNPhys, FNPhys + appended));
    // Owned by the application and shown without waiting, so the results window can outlive this
    // dialog.
    auto* results = new TFormTextEdit(Application);
    results->SetCaption("Import results");
    results->SetAutoFree(true);
    results->MemoText->Lines().LoadFromFile(LogFileFullName(logName));
    results->SetPosition(poDefaultPosOnly);
    results->Show();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  // The message comes after restore, when the progress window is gone and the form is enabled
  // again. Cancelling only stops the loop; rows already stored are not taken back here.
  if (cancelled) {
    MessageDlg("Cancelled by user", mtInformation, {mbOK});
    SetModalResult(mrCancel);
  } else {
    MessageDlg(Format("It has been imported %d records.", handled), mtInformation, {mbOK});
    SetModalResult(mrOk);
  }
}
