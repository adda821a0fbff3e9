/*
 * Loads and saves the program options through one shared list of visits: TReader and TWriter offer
 * the same methods, so both directions use the same sections, names and order. LoadOptions has to
 * run before SetWorkingFolders, which copies the loaded folders into the working state.
 */
#include "shell/options.h"

#include "core/datafolders.h"
#include "core/fielddelimiter.h"
#include "core/programoptions.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/settings.h"

namespace {

constexpr char OptionsKey[] = "Software\\Norvane\\Vomar";
constexpr char Common[] = "COMMON_OPTIONS";
constexpr char Extensions[] = "DEFAULT_EXTENSIONS";

// One visit of every stored option in the stored order; Visit reads or writes each in turn.
template <class TVisitor>
void VisitOptions(TProgramOptions& o, TVisitor&& Visit) {
  // An option added to this list is both loaded and saved. Its position matters when the store
  // fails midway, since the options after that point are then not visited.
  Visit.Byte(Common, "CustomThreadPriority", o.CustomThreadPriority);
  Visit.Text(Common, "DatabaseDirectory", o.DatabaseDirectory);
  Visit.Text(Common, "DataDirectory", o.DataDirectory);
  Visit.Text(Extensions, "DBExtension", o.DBExtension);
  Visit.Text(Extensions, "ListExtension", o.ListExtension);
  Visit.Text(Extensions, "SDFExtension", o.SDFExtension);
  Visit.Text(Extensions, "RDFExtension", o.RDFExtension);
  Visit.Text(Extensions, "JCAMPExtension", o.JCAMPExtension);
  Visit.Text(Extensions, "PrintFormExtension", o.PrintFormExtension);
  Visit.Text(Extensions, "ViewFormExtension", o.ViewFormExtension);
  Visit.Text(Extensions, "TableExtension", o.TableExtension);
  Visit.Text(Extensions, "ExcelExtension", o.ExcelExtension);
  // The spelling is part of the stored name; with another one, values saved earlier would no
  // longer be found.
  Visit.Integer(Common, "ImportDouplicated", o.ImportDouplicated);
  Visit.Switch(Common, "createGroups", o.createGroups);
  Visit.Switch(Common, "ShowHints", o.ShowHints);
  // The delimiter is not a field of the options, so each visitor fetches or sets it through its
  // own functions.
  Visit.FieldDelimiter();
  Visit.Switch(Common, "ShowGridHint", o.ShowGridHint);
  Visit.Integer(Common, "ImportStereo", o.ImportStereo);
  Visit.Text(Common, "SupplierDirectory", o.SupplierDirectory);
}

// Each value passes itself as the default, so an entry missing from the store leaves the option
// unchanged.
struct TReader {
  TRegIniFile& Ini;
  void Byte(const char* Section, const char* Name, uint8_t& Value) {
    // The cast keeps only the low eight bits: a stored 300 would become 300 - 256 = 44.
    Value = static_cast<uint8_t>(Ini.ReadInteger(Section, Name, Value));
  }
  void Integer(const char* Section, const char* Name, int32_t& Value) {
    Value = Ini.ReadInteger(Section, Name, Value);
  }
  void Switch(const char* Section, const char* Name, bool& Value) {
    Value = Ini.ReadBool(Section, Name, Value);
  }
  void Text(const char* Section, const char* Name, AnsiString& Value) {
    Value = Ini.ReadString(Section, Name, Value);
  }
  // The exception to that default: a missing entry hands an empty text to SetFieldDelimiter, not
  // the current delimiter.
  void FieldDelimiter() { SetFieldDelimiter(Ini.ReadString(Common, "FieldDelimiter", "")); }
};

// Takes its values by copy or const reference, so saving does not change the options although
// VisitOptions receives them as modifiable.
struct TWriter {
  TRegIniFile& Ini;
  void Byte(const char* Section, const char* Name, uint8_t Value) { Ini.WriteInteger(Section, Name, Value); }
  void Integer(const char* Section, const char* Name, int32_t Value) {
    Ini.WriteInteger(Section, Name, Value);
  }
  void Switch(const char* Section, const char* Name, bool Value) { Ini.WriteBool(Section, Name, Value); }
  void Text(const char* Section, const char* Name, const AnsiString& Value) {
    Ini.WriteString(Section, Name, Value);
  }
  // The leading :: is needed, since the plain name would find this member function.
  void FieldDelimiter() { Ini.WriteString(Common, "FieldDelimiter", ::FieldDelimiter()); }
};

}  // namespace

void LoadOptions() {
  TProgramOptions& options = ProgramOptions();
  // Cleared before the store is opened, so the folder is empty, not left over from earlier, when
  // no value is stored or opening fails.
  options.DatabaseDirectory.clear();
  try {
    TRegIniFile ini(OptionsKey, KEY_READ);
    VisitOptions(options, TReader{ini});
  } catch (const std::exception&) {
    // The values read so far stay; the others keep their defaults.
  }
  // Placed after the catch so that it also runs when reading failed.
  SetApplicationHintPause(HintPauseFor(options.ShowHints));
}

void SaveOptions() {
  try {
    TRegIniFile ini(OptionsKey);
    VisitOptions(ProgramOptions(), TWriter{ini});
  } catch (const std::exception&) {
    // Settings never stop the program: what was not written keeps its stored value.
  }
}

void SetWorkingFolders() {
  ProgramOptions().CurrentDatabaseFolder = ProgramOptions().DatabaseDirectory;
  SetLastDataFolder(ProgramOptions().DataDirectory);
}
