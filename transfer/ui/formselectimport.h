#pragma once
// "Import data": the rows of a spreadsheet sheet imported into a database. The user picks a sheet,
// connects its columns to database fields (or lets "Auto match" do it), chooses a key field, and
// starts the import; each row goes to the document window's record callback, and the import log
// tells what became of it, shown in "Import results" at the end. For a database still without
// fields the caller passes an auto-create callback: the columns become fields and the import runs
// without the dialog being shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

class TGraphMatch;
class TInt32List;
class TModuleExcel;

// Stores one row: List holds the database field of each value of Data; ImportType is the
// duplicates option (1 append, 2 overwrite, 3 skip, 4 ask). -2 appended, -1 overwrote a record,
// -3 skipped, any other value an error code.
using TSetCurrentRecordData =
    std::function<int32_t(const AnsiString& IDFieldName, const AnsiString& IDFieldValue,
                          const TInt32List& List, const TStringList& Data, int32_t ImportType)>;
// Creates database fields for the column names of FieldList, each with its guessed field type as
// object.
using TAutoCreateFields = std::function<void(TStrings& FieldList, TStrings& RealStyles)>;

// The message that hides the dialog and starts the import.
inline constexpr uint32_t WM_STARTIMPORT = 0x470;

class TFormSelectImport : public TForm {
 public:
  explicit TFormSelectImport(TComponent* AOwner);
  ~TFormSelectImport() override;

  TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  TListBox *ListTables, *ListDBFields, *ListZarnFields;
  TGraphMatch* GraphMatch;
  TComboBox* ComboIDField;
  TBitBtn *BitImport, *BitCancel, *BitAuto, *BitClearMatch;
  TCheckBox* CheckHeader;
  // Outside the client area; nothing reads them.
  TRadioGroup* RadioDublicates;
  TCheckBox* CheckLogFile;

  // FieldList: the database's fields that may take values, each with its field index as object,
  // negated for integer and text-line fields (the key candidates). With IsExcel the workbook
  // FileName is opened (ESpreadsheetError when it cannot be read) and its first sheet chosen.
  void SetData(const AnsiString& DBName, const AnsiString& FileName, const TStringList& FieldList,
               TSetCurrentRecordData SetData, bool IsExcel, TAutoCreateFields AutoCreate, int32_t NPhys);
  TStringList& RealStyles() { return FRealStyles; }

  void ListTablesClick(TObject* Sender);
  void BitAutoClick(TObject* Sender);
  void BitClearMatchClick(TObject* Sender);
  void CheckHeaderClick(TObject* Sender);
  void BitImportClick(TObject* Sender);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void CreateControls();
  // The connected columns in column order with their database field's item.
  struct TConnection {
    int32_t Column;
    int32_t Field;
  };
  std::vector<TConnection> Connections() const;
  // Puts the picture of the row on the clipboard.
  static void CopyPicture(const std::string& Bytes);

  TSetCurrentRecordData FSetData;
  AnsiString FFilename, FDBName;
  std::unique_ptr<TModuleExcel> FModuleExcel;
  bool FisExcel = false;
  TAutoCreateFields FAutoCreateFields;
  TStringList FFieldCopy;
  int32_t FNPhys = 0;
  TStringList FRealStyles;
};
