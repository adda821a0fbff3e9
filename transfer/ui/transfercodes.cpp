/*
 * Keeps one constant table of export and import entries and answers code lookups and dialog texts
 * from it. A code selects a row, the row gives the entry of one direction, and that entry then
 * goes to the text, extension and filter functions. The lookups return pointers into the table,
 * which lives as long as the program, so callers must not free them.
 */
#include "transfer/ui/transfercodes.h"

#include <array>

#include "core/programoptions.h"
#include "platform/rtl/strtable.h"

namespace {

// String resource placed directly before the text of entries with AfterProgramName; those texts
// begin with a space because nothing is inserted between the two.
constexpr int32_t sProgramName = 4500;

using O = TProgramOptions;

// By code, 0 to 17. Wired: the codes whose commands exist.
const std::array<TTransferCode, 18> kCodes{{
    {tcNewDatabase, {.Text = "new database", .Option = &O::DBExtension, .Wired = true}, {}},
    {tcSDFile,
     {.Text = "SD file", .Option = &O::SDFExtension, .Wired = true},
     {.Text = "SD file", .Option = &O::SDFExtension, .Wired = true}},
    {tcJCAMP,
     {.Text = "JCAMP-LINK", .Option = &O::JCAMPExtension, .MorePatterns = "*.jdx", .Wired = true},
     {.Text = "JCAMP-LINK file", .Option = &O::JCAMPExtension, .MorePatterns = "*.jdx; *.dx", .Wired = true}},
    {tcSetFile,
     {.Text = "set file", .Option = &O::ListExtension, .Wired = true},
     {.Text = "Set file", .Option = &O::ListExtension, .Wired = true}},
    {tcViewForm,
     {.Text = "view form as ASCII file", .Option = &O::ViewFormExtension, .Wired = true},
     {.Text = "view form", .Option = &O::ViewFormExtension, .Wired = true}},
    {tcTable,
     {.Text = "table as ASCII file", .Option = &O::TableExtension, .Wired = true},
     {.Text = "table", .Option = &O::TableExtension, .Wired = true}},
    {tcPrintTemplate,
     {.Text = "print form as ASCII file", .Option = &O::PrintFormExtension, .Wired = true},
     {.Text = "print template", .Option = &O::PrintFormExtension, .Wired = true}},
    {tcExcel,
     {.Text = "MS Excel", .Option = &O::ExcelExtension, .Wired = true},
     {.Text = "MS Excel", .Option = &O::ExcelExtension, .Wired = true}},
    {tcVersion1Copy,
     {.Text = " 1.xx", .AfterProgramName = true, .Option = &O::DBExtension, .Wired = true},
     {}},
    {tcVersion2Copy,
     {.Text = " 2.xx", .AfterProgramName = true, .Option = &O::DBExtension, .Wired = true},
     {.Text = "text file", .Fixed = "txt", .MorePatterns = "*.csv", .PatternsInText = true, .Wired = true}},
    {tcAccess, {.Text = "MS Access", .Fixed = "mdb"}, {}},
    {tcTabText, {.Text = "tab delimited text", .Fixed = "txt", .Wired = true}, {}},
    {tcCommaText, {.Text = "comma-delimited text", .Fixed = "csv", .Wired = true}, {}},
    {tcRDFile,
     {.Text = "RD file", .Option = &O::RDFExtension, .Wired = true},
     {.Text = "RD file", .Option = &O::RDFExtension, .Wired = true}},
    {tcSMILES,
     {.Text = "SMILES file", .Fixed = "smi", .MorePatterns = "*.txt", .Wired = true},
     {.Text = "SMILES file", .Fixed = "smi", .MorePatterns = "*.txt", .Wired = true}},
    {tcInChI,
     {.Text = "InChI file", .Fixed = "inc", .MorePatterns = "*.txt", .Wired = true},
     {.Text = "InChI file", .Fixed = "inc", .MorePatterns = "*.txt", .Wired = true}},
    {tcInChIKey, {.Text = "InChI key file", .Fixed = "ink", .MorePatterns = "*.txt", .Wired = true}, {}},
    {tcVersion3Copy,
     {.Text = " 3.xx", .AfterProgramName = true, .Option = &O::DBExtension, .Wired = true},
     {}},
}};

}  // namespace

const TTransferCode* FindTransferCode(int32_t Code) {
  // The code is the row position and the row's own Code is not compared, so row n must carry code
  // n; a row inserted in the middle would shift those after it. The range is tested before the
  // cast because -1 would become a huge index.
  return Code >= 0 && Code < static_cast<int32_t>(kCodes.size()) ? &kCodes[static_cast<size_t>(Code)]
                                                                 : nullptr;
}

const TTransferEntry* ExportEntry(int32_t Code) {
  const TTransferCode* code = FindTransferCode(Code);
  // A direction written as {} leaves Text null, which marks it as absent: code 10 has an export
  // entry, while ImportEntry(10) gives nullptr.
  return code && code->Export.Text ? &code->Export : nullptr;
}

const TTransferEntry* ImportEntry(int32_t Code) {
  const TTransferCode* code = FindTransferCode(Code);
  return code && code->Import.Text ? &code->Import : nullptr;
}

bool ExportWired(int32_t Code) {
  const TTransferEntry* entry = ExportEntry(Code);
  // Stricter than having an entry: code 10 has export text but leaves Wired false, so this is
  // false although ExportEntry(10) is not null.
  return entry && entry->Wired;
}

bool ImportWired(int32_t Code) {
  const TTransferEntry* entry = ImportEntry(Code);
  return entry && entry->Wired;
}

AnsiString TransferText(const TTransferEntry& Entry) {
  const AnsiString text = Entry.Text ? Entry.Text : "";
  return Entry.AfterProgramName ? GetResString(sProgramName) + text : text;
}

AnsiString TransferExtension(const TTransferEntry& Entry) {
  // Option wins over Fixed and is read at each call, so a changed program option shows in the next
  // filter built. With neither set the extension is empty.
  if (Entry.Option) return ProgramOptions().*Entry.Option;
  return Entry.Fixed ? Entry.Fixed : "";
}

AnsiString TransferFilter(const TTransferEntry& Entry) {
  const AnsiString extension = TransferExtension(Entry);
  // The first string goes inside the parentheses, the second after the bar as the patterns to
  // match. Import code 9 gives "text file (*.txt, *.csv)|*.txt; *.csv"; code 14, without
  // PatternsInText, gives "SMILES file (*.smi)|*.smi; *.txt".
  AnsiString shown = "*." + extension, patterns = "*." + extension;
  if (Entry.MorePatterns) {
    patterns += AnsiString("; ") + Entry.MorePatterns;
    if (Entry.PatternsInText) shown += AnsiString(", ") + Entry.MorePatterns;
  }
  return TransferText(Entry) + " (" + shown + ")|" + patterns;
}
