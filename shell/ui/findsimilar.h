#pragma once
// "Search analogs in database": the parameters of the analog search for the structures of an SD
// file in the active database, packed as the document window's batch operation takes them. The
// dialog reads the database only through the program's automation objects.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TStrings;

// The output flags of the packed identifier indexes' byte 3.
constexpr uint8_t foSDFile = 1, foSetFile = 2, foWorkbook = 4, foNotFound = 8;

class TFormFindSimilar : public TForm {
 public:
  explicit TFormFindSimilar(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  void SpeedBrowseSDClick(TObject* Sender);
  void SpeedSaveFileClick(TObject* Sender);
  void EditneighhboursChange(TObject* Sender);
  void UpdateOKButton();
  // The answers: the probe file, the results' base name, the packed indexes (byte 0 the SD data
  // item, byte 1 the database field, byte 2 the neighbours, byte 3 the output flags), the image
  // size (height shl 16 or width) and the threshold, left as it was when its text is no number.
  void getData(AnsiString& fnSDF, AnsiString& fnList, uint32_t& idIndexes, int32_t& sizes,
               float& threshold) const;
  // Reads the probe file's first record into ComboIDSDF.
  void ReadProbeItems(const AnsiString& FileName);

  TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
  TEdit *EditSDfile, *EditListFile, *Editneighhbours, *EditSimilarity, *EditWidth, *EditHeight;
  TSpeedButton *SpeedBrowseSD, *SpeedSaveFile;
  TComboBox *ComboIDSDF, *ComboIDBase;
  TCheckBox *CheckSDF, *CheckList, *CheckExcel, *CheckNonfoundOutput;
  TBitBtn *BitOK, *BitCancel;
  TOpenDialog* OpenDialog;
  TSaveDialog* SaveDialog;

 protected:
  void WndProc(TMessage& Message) override;
};

// The data item names of an SD file's first record (its lines up to "$$$$" or the file's end) into
// Items, at most MaxItems of them; the place of the last name that holds "ID" in any letter case, -1
// when none does.
int32_t ProbeDataItems(const AnsiString& FileName, TStrings& Items, int32_t MaxItems);
