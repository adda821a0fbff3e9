// The definition file of a database ("<name>.zov", LoadDefinitionFile) with the real print forms,
// and the sub-table definition beside it ("<name>_1.dbp"). The first byte picks the file that gets
// the rest of the input: even the definition file, odd the sub-table definition beside a sound
// definition file that the program's own writer made. Questions are answered Yes, so that older
// versions reach the conversion, which refuses.

#include <filesystem>
#include <memory>

#include "core/filehelpers.h"
#include "engine/dbmanager.h"
#include "fuzz/fuzztarget.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "printing/dbprintforms.h"
#include "schema/fielddef.h"

namespace {

void Prepare(TDBManager& db, const AnsiString& folder) {
  db.FDir = folder;
  db.FName = "input";
  db.FDBContent = std::make_unique<TFullDBContent>();
  db.FDBFormContent = std::make_unique<TFullFormContent>();
  db.FDBTableContent = std::make_unique<TFullTableContent>();
  db.FDBPrintFormContent = std::make_unique<TDBPrintForms>();
}

// A definition file of a small database: a text field, a list field and a sub-table text field,
// the default view form, a table view, the default print form and print table.
std::string SoundDefinition(const AnsiString& folder) {
  TDBManager db;
  Prepare(db, folder);
  db.FName = "sound";
  db.FCreateDate = 46000.5;
  const struct {
    const char* name;
    int32_t type, id, table;
  } fields[] = {{"Name", 6, 5001, 0}, {"Colour", 7, 5002, 0}, {"Note", 6, 5003, 1}};
  for (const auto& f : fields) {
    TSingleBase field;
    field.FieldName = f.name;
    field.FieldType = f.type;
    field.ThisID = f.id;
    field.FTableIndex = f.table;
    if (f.type == 7) field.ListName[1] = "COLORS";
    db.FDBContent->Add(&field);
  }
  TFormDescription form;
  form.CreateDefault();
  db.FDBFormContent->Add(&form);
  TTableDescription table;
  table.SetTableName("Table");
  table.AddSingle();
  db.FDBTableContent->Add(&table);
  db.FDBPrintFormContent->AddDefaultForm("Label");
  db.FDBPrintFormContent->AddDefaultTable("Sheet");
  AnsiString bytes;
  if (!db.SaveDBFile("", 11) || !ReadWholeFile(folder + "sound.zov", bytes)) return std::string();
  return bytes;
}

}  // namespace

ZARN_FUZZ_TARGET(definition) {
  InitFuzzing();
  if (size == 0) return 0;
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  boxes->Answer(mrYes);
  const std::string zov = FuzzScratchFile(data + 1, size - 1, ".zov");
  const AnsiString folder = ExtractFilePath(zov);
  static const std::string sound = SoundDefinition(folder);
  const std::string dbp = folder + "input_1.dbp";
  std::filesystem::remove(dbp);
  if (data[0] % 2 == 1) {
    FuzzScratchFile(reinterpret_cast<const uint8_t*>(sound.data()), sound.size(), ".zov");
    FuzzScratchFile(data + 1, size - 1, "_1.dbp");
  }
  TDBManager db;
  Prepare(db, folder);
  db.LoadDefinitionFile(zov);
  return 0;
}
