/*
 * Converts between SMILES and molfiles by running the obabel program on temporary files. The
 * program is searched for once and its path kept in a shared state that the conversions only read,
 * so OpenBabelAvailable has to be called before them. Export and import work in batches: each item
 * carries its position as title through the converter, which lets results be assigned even when
 * some are missing, and items left over are converted one by one. Import runs several batches at
 * once in worker threads, but builds and hands out the molecules on the calling thread in line
 * order.
 */
#include "transfer/ui/openbabel.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "core/story.h"
#include "core/textutils.h"
#include "drawing/editedmolecule.h"
#include "drawing/generatecoordinates.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "transfer/smilesline.h"
#include "transfer/ui/appexec.h"

namespace {

// The texts are indexed by the result code, so their order has to follow the codes; the last one
// takes the number of failures.
const std::array<const char*, 7> OpenBabelErrors{
    "No error",
    "OB: Cancelled by user",
    "OB is not installed",
    "OB: Filename to be read does not exist",
    "OB: I/O error when write. Disk full?",
    "OB: Get/Set data are not specified",
    "OB: %d structures could not be converted",
};

struct TConverterSearch {
  // Kept apart from Path so that a search that found nothing is remembered too and not repeated at
  // each question.
  bool LookedFor = false;
  AnsiString Path;
};
TConverterSearch& Search() {
  static TConverterSearch search;
  return search;
}

AnsiString RunningProgramFolder() {
  std::array<char, 4096> buffer{};
  // readlink does not end the text with a zero, so the length it returns is used to build the
  // path.
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  return n > 0 ? ExtractFilePath(AnsiString(buffer.data(), static_cast<size_t>(n))) : AnsiString();
}

AnsiString OnSearchPath(const AnsiString& Name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  // Empty entries, which by convention mean the current folder, are skipped, and the first folder
  // with an executable of that name wins.
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && ::access((IncludeTrailingPathDelimiter(folder) + Name).c_str(), X_OK) == 0)
      return IncludeTrailingPathDelimiter(folder) + Name;
  return {};
}

// The converter answers "-V" with exit status 0.
bool Answers(const AnsiString& Program) {
  // The file is tested first, so that no process is started for a path that cannot run.
  if (Program.empty() || !FileExists(Program) || ::access(Program.c_str(), X_OK) != 0) return false;
  TsfAppExec runner(nullptr);
  runner.ApplicationName = Program;
  runner.Parameters = {"-V"};
  runner.ShowType = TsfShowType::sstHide;
  runner.Execute();
  // A ResultCode of -1 means that the program was started; only then does its exit code tell
  // anything.
  return runner.ResultCode == -1 && runner.ExitCode == 0;
}

void LocateOpenBabel() {
  TConverterSearch& search = Search();
  // Set before the search, so that a failure also counts as looked for until ForgetOpenBabel
  // clears it.
  search.LookedFor = true;
  // The program's own folders come before the search path, and the first candidate that answers is
  // taken.
  for (const AnsiString& candidate :
       {ProgramFolder() + "ob/obabel", RunningProgramFolder() + "ob/obabel", OnSearchPath("obabel")})
    if (Answers(candidate)) {
      search.Path = candidate;
      return;
    }
}

// Temporary files of one conversion, deleted on every way out.
class TTempFiles {
 public:
  TTempFiles() = default;
  // A copy would delete the same files a second time, and while the first object still needs them.
  TTempFiles(const TTempFiles&) = delete;
  TTempFiles& operator=(const TTempFiles&) = delete;
  ~TTempFiles() {
    for (const AnsiString& name : FNames) DeleteFile(name);
  }
  // A new empty file in the temporary folder; EInOutError when none can be made.
  AnsiString Make(const AnsiString& Extension) {
    AnsiString name = CreateTempFile(TempFolder(), "zarnob", Extension);
    if (name.empty()) throw EInOutError("Cannot create a temporary file in " + TempFolder());
    FNames.push_back(name);
    return name;
  }

 private:
  std::vector<AnsiString> FNames;
};

// A file that cannot be opened gives an empty text, so a converter that wrote nothing looks to the
// callers like one without results.
std::string ReadWhole(const AnsiString& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteWhole(const AnsiString& FileName, const std::string& Text) {
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out << Text;
  // The stream is closed before it is tested, because an error such as a full disk may show only
  // when the buffer is written out.
  out.close();
  return static_cast<bool>(out);
}

// The converter's run on files: the messages it wrote, its lines of progress left out.
struct TRun {
  bool Started = false;
  uint32_t ExitCode = 0;
  AnsiString Messages;
};

AnsiString ConverterMessages(const std::string& ErrorText) {
  AnsiString messages;
  std::istringstream in(ErrorText);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    const size_t start = line.find_first_not_of(' ');
    // Blank lines and rulers made only of equal signs say nothing and are dropped.
    if (start == std::string::npos || line.find_first_not_of('=') == std::string::npos) continue;
    // The closing count, such as "1 molecule converted", is no message either. What remains is
    // joined with blanks to one line for the log.
    if (line.find("converted") != std::string::npos && line.find("molecule") != std::string::npos) continue;
    messages += (messages.empty() ? "" : " ") + line.substr(start);
  }
  return messages;
}

TRun Convert(TComponent* Owner, const AnsiString& InFile, const AnsiString& OutFile,
             const AnsiString& InFormat, const AnsiString& OutFormat,
             const std::vector<AnsiString>& Options = {}) {
  std::unique_ptr<TsfAppExec> runner = std::make_unique<TsfAppExec>(Owner);
  // The import's worker threads read this path at the same time, so the search state must not
  // change while conversions run.
  runner->ApplicationName = Search().Path;
  runner->ShowType = TsfShowType::sstHide;
  runner->Wait = true;
  // obabel takes its output file after -O.
  runner->Parameters = {"-i" + InFormat, InFile, "-o" + OutFormat, "-O", OutFile};
  runner->Parameters.insert(runner->Parameters.end(), Options.begin(), Options.end());
  runner->Execute();
  TRun run;
  run.Started = runner->ResultCode == -1;
  run.ExitCode = runner->ExitCode;
  // When the program did not start, the error text comes from the failed start and is passed on
  // unfiltered.
  run.Messages = run.Started ? ConverterMessages(runner->ErrorText) : runner->ErrorText;
  return run;
}

// Why a run without the expected output failed, for the log.
AnsiString FailureText(const TRun& Run, const AnsiString& Fallback) {
  // The reason is chosen in order: not started, then an exit status other than 0, then the
  // caller's fallback. Status 1 with a message gives "the converter ended with status 1: " and the
  // message.
  AnsiString text = !Run.Started ? "the converter could not be started" : Fallback;
  if (Run.Started && Run.ExitCode != 0) text = Format("the converter ended with status %d", Run.ExitCode);
  return Run.Messages.empty() ? text : text + ": " + Run.Messages;
}

// The molfile of Molecule with Title on its first line (StructureText and groups as SDFSave
// writes them); false when it cannot be written as one.
bool MolfileText(TSimpleMolecule& Molecule, const AnsiString& Title, bool Record, AnsiString& Text) {
  Text.clear();
  TextFile f;
  AssignText(f, &Text);
  Rewrite(f);
  const bool written = SDFSave(Molecule, f, Title, "", nullptr, 0, true);
  if (written) {
    Writeln(f, "M  END");
    // The record end is written only for files that hold several molecules; a single molfile does
    // without it.
    if (Record) Writeln(f, "$$$$");
  }
  CloseFile(f);
  return written;
}

// Converts the items of a list in batches through Batch (which answers whether it matched any
// item), one by one through Single where a batch run stops: the converter stops reading at an
// input it cannot read, so the first item left is converted alone and the batch goes on after it.
// A batch that matches nothing leaves every item left to Single.
void ConvertList(size_t Count,
                 const std::function<bool(const std::vector<size_t>&, std::vector<bool>&)>& Batch,
                 const std::function<void(size_t)>& Single) {
  // Take five items where the converter stops at the third: the batch marks items 0 and 1, item 2
  // goes to Single, and the next batch starts with items 3 and 4.
  std::vector<bool> done(Count, false);
  std::vector<size_t> left;
  for (size_t i = 0; i < Count; ++i) left.push_back(i);
  while (!left.empty()) {
    // A single item left is not worth a batch and goes straight to Single.
    const bool any = left.size() > 1 && Batch(left, done);
    std::vector<size_t> rest;
    for (size_t i : left)
      if (!done[i]) rest.push_back(i);
    if (rest.empty()) return;
    if (!any) {
      for (size_t i : rest) Single(i);
      return;
    }
    Single(rest.front());
    // At least the first item left is dropped on each turn, so the loop ends even when a batch
    // matches very little.
    left.assign(rest.begin() + 1, rest.end());
  }
}

// The position a converter's title names among Count items; -1 for none.
int TitlePosition(AnsiString Title, size_t Count) {
  TrimLineBreaks(Title);
  TrimBlanks(Title);
  int32_t position = 0;
  // Titles count from 1 and the result from 0, so "3" gives 2. Text that is no number, a 0 and a
  // number above Count all give -1.
  return TryStrToInt(Title, position) && position >= 1 && static_cast<size_t>(position) <= Count
             ? position - 1
             : -1;
}

// ---- export ----

struct TExportItem {
  AnsiString Molfile;  // the record as the batch file holds it, titled with its position
  AnsiString Title;    // the molecule's own title
  int Number = 0;      // its number in the whole list
  bool Written = false;
  AnsiString Smiles, Failure;
};

void ConvertExportBatch(TComponent* Owner, std::vector<TExportItem>& Items) {
  TTempFiles temp;
  ConvertList(
      Items.size(),
      [&](const std::vector<size_t>& Left, std::vector<bool>& Done) {
        std::string input;
        for (size_t i : Left) {
          // An item that failed before has no usable molfile; it stays open here, and Single
          // returns at once for it.
          if (!Items[i].Failure.empty()) continue;
          const AnsiString& record = Items[i].Molfile;
          // The record's own first line is cut off at its CR and the position put in its place, so
          // item 0 starts with "1". This relies on the first line ending in CR LF.
          input += IntToStr(static_cast<int64_t>(i) + 1) + record.substr(record.find('\r'));
        }
        const AnsiString in = temp.Make(".sdf"), out = temp.Make(".smi");
        if (!WriteWhole(in, input)) throw EInOutError("Cannot write the temporary file " + in);
        // The result of the run is not needed: items without a line in the output stay open and
        // ConvertList takes care of them.
        Convert(Owner, in, out, "sdf", "can");
        bool any = false;
        std::istringstream lines(ReadWhole(out));
        for (std::string line; std::getline(lines, line);) {
          TSmilesLine parts;
          if (!SplitCanonicalLine(line, parts)) continue;
          const int at = TitlePosition(parts.Title, Items.size());
          // A title that names no item, or one that already has its result, is ignored, so the
          // first line for a position counts.
          if (at < 0 || Done[static_cast<size_t>(at)]) continue;
          Items[static_cast<size_t>(at)].Smiles = parts.Smiles;
          Done[static_cast<size_t>(at)] = any = true;
        }
        // The files go after each run, since the TTempFiles object lives until the whole list is
        // done.
        DeleteFile(in);
        DeleteFile(out);
        return any;
      },
      [&](size_t i) {
        TExportItem& item = Items[i];
        if (!item.Failure.empty()) return;
        const AnsiString in = temp.Make(".mol"), out = temp.Make(".txt");
        AnsiString molfile = item.Molfile;
        molfile = molfile.substr(molfile.find('\r'));  // the title line empty
        // The record end belongs to the batch file only and is cut off for a file with one
        // molecule.
        molfile = molfile.substr(0, molfile.rfind("$$$$"));
        if (!WriteWhole(in, molfile)) throw EInOutError("Cannot write the temporary file " + in);
        const TRun run = Convert(Owner, in, out, "mol", "can");
        std::istringstream lines(ReadWhole(out));
        std::string first;
        std::getline(lines, first);
        TSmilesLine parts;
        // All three must hold here: the program ran, ended with 0 and wrote a line that can be
        // split. Otherwise the item gets its reason for the log.
        if (run.Started && run.ExitCode == 0 && SplitCanonicalLine(first, parts))
          item.Smiles = parts.Smiles;
        else
          item.Failure = FailureText(run, "the converter wrote no SMILES");
        DeleteFile(in);
        DeleteFile(out);
      });
}

}  // namespace

AnsiString OpenBabelMessage(int Code, int Failed) {
  if (Code < 0 || Code >= static_cast<int>(OpenBabelErrors.size())) return {};
  return Code == obNotConverted ? Format(OpenBabelErrors[static_cast<size_t>(Code)], Failed)
                                : AnsiString(OpenBabelErrors[static_cast<size_t>(Code)]);
}

bool OpenBabelAvailable() {
  // This is the only place that starts the search; the other functions just test the path and
  // report the converter as not installed when it is empty.
  if (!Search().LookedFor) LocateOpenBabel();
  return !Search().Path.empty();
}

AnsiString OpenBabelPath() {
  return Search().Path;
}

void ForgetOpenBabel() {
  Search() = {};
}

int RunOpenBabel(TComponent* Owner, const AnsiString& InFile, const AnsiString& OutFile,
                 const AnsiString& InFormat, const AnsiString& OutFormat) {
  if (Search().Path.empty()) return obNotInstalled;
  Convert(Owner, InFile, OutFile, InFormat, OutFormat);
  // The code tells that the converter is known, not that it succeeded; a caller has to look at
  // OutFile for the result.
  return obNoError;
}

int ConvertMoleculeWithOpenBabel(TComponent* Owner, const AnsiString& OutFile, const AnsiString& OutFormat,
                                 TSimpleMolecule& Molecule) {
  if (Search().Path.empty()) return obNotInstalled;
  TTempFiles temp;
  AnsiString molfile;
  AnsiString name;
  try {
    name = temp.Make(".mol");
  } catch (const EInOutError&) {
    return obWriteError;
  }
  if (!MolfileText(Molecule, "", false, molfile) || !WriteWhole(name, molfile)) return obWriteError;
  Convert(Owner, name, OutFile, "mol", OutFormat);
  return obNoError;
}

int ExportSmilesWithOpenBabel(TComponent* Owner, const AnsiString& FileName, int Count,
                              const TDisplayRecCancelEvent& OnProgress,
                              const TOpenBabelMoleculeEvent& OnGetMolecule, int* Failed) {
  if (Failed) *Failed = 0;
  if (Search().Path.empty()) return obNotInstalled;
  if (!OnGetMolecule) return obNoCallback;
  std::unique_ptr<TAtomicFile> file;
  try {
    // The target is opened before the first molecule is asked for, so a path that cannot be
    // written ends the export at once.
    file = std::make_unique<TAtomicFile>(FileName);
  } catch (const Exception&) {
    return obWriteError;
  }
  auto molecule = std::make_unique<TSimpleMolecule>();
  bool cancelled = false;
  int failed = 0, result = obNoError;
  std::vector<TExportItem> batch;
  // Converts the collected items, writes the results in list order and logs the rest. The batch is
  // then emptied for the next round.
  const auto flush = [&] {
    ConvertExportBatch(Owner, batch);
    for (const TExportItem& item : batch) {
      // An empty SMILES is the sign of an item that failed, and its Failure text holds the reason.
      if (!item.Smiles.empty()) {
        const AnsiString line = item.Smiles + "\t" + item.Title + "\r\n";
        try {
          file->Stream().WriteBuffer(line.data(), static_cast<int64_t>(line.size()));
        } catch (const Exception&) {
          result = obWriteError;
        }
        continue;
      }
      ++failed;
      StoryAdd(Owner,
               Format("SMILES export: structure %d was not converted (%s)", item.Number, item.Failure));
    }
    batch.clear();
  };
  for (int i = 1; i <= Count && !cancelled; ++i) {
    // The same molecule object serves all items, so atoms and title are cleared first; otherwise a
    // callback that sets no title would pass on the one before.
    molecule->MoleculeZero();
    molecule->SetJCAMPTitle("");
    OnGetMolecule(molecule.get());
    TExportItem item;
    item.Number = i;
    item.Title = molecule->JCAMPTitle();
    if (molecule->FAtom->NAtoms() == 0)
      item.Failure = "no structure";
    else if (!MolfileText(*molecule, "", true, item.Molfile))
      item.Failure = "the structure cannot be written as a molfile";
    batch.push_back(std::move(item));
    if (OnProgress) OnProgress(Owner, Count, i, cancelled);
    // With a batch size of 100, a list of 250 is converted after items 100, 200 and 250. A cancel
    // also converts what has been collected so far.
    if (static_cast<int>(batch.size()) == OpenBabelBatchSize || i == Count || cancelled) flush();
  }
  try {
    file->Commit();
  } catch (const Exception&) {
    result = obWriteError;
  }
  if (Failed) *Failed = failed;
  if (cancelled) return obCancelled;
  // A cancel outranks everything else, and a write error outranks structures that were not
  // converted.
  if (result == obNoError && failed > 0) return obNotConverted;
  return result;
}

namespace {

// ---- import ----

struct TImportItem {
  int Line = 0;  // its line number in the file, from 1
  TSmilesLine Parts;
  AnsiString Molfile;  // the converter's record
  AnsiString Failure;
};

// The converter's molfile records, each ending with its "$$$$" line.
std::vector<AnsiString> SDRecords(const std::string& Text) {
  std::vector<AnsiString> records;
  size_t start = 0;
  while (start < Text.size()) {
    // The mark counts only at the start of a line; the loop below passes over one inside a line,
    // for instance in a title.
    size_t end = Text.find("$$$$", start);
    while (end != std::string::npos && end > 0 && Text[end - 1] != '\n') end = Text.find("$$$$", end + 4);
    if (end == std::string::npos) {
      // Text after the last mark is kept as a record of its own, so that output without a final
      // mark is not lost.
      records.push_back(Text.substr(start));
      break;
    }
    const size_t next = Text.find('\n', end);
    records.push_back(Text.substr(start, end - start));
    start = next == std::string::npos ? Text.size() : next + 1;
  }
  return records;
}

// A SMILES text that holds no blank or tab can share a converter run; the converter would read
// anything after a blank as the title.
bool Batchable(const AnsiString& Smiles) {
  return Smiles.find_first_of(" \t\r") == AnsiString::npos;
}

// The molfiles of the import come with 2D coordinates: a molfile without them cannot say the
// geometry of a double bond or the configuration of a centre in our reading, and a double bond the
// SMILES leaves open must stay open ("either") rather than take whatever geometry a layout draws.
const std::vector<AnsiString> ImportOptions{"--gen2D"};

void ConvertImportBatch(TComponent* Owner, std::vector<TImportItem>& Items) {
  TTempFiles temp;
  ConvertList(
      Items.size(),
      [&](const std::vector<size_t>& Left, std::vector<bool>& Done) {
        std::string input;
        // Items whose SMILES holds blanks are left out and stay open, which later sends them to
        // Single.
        for (size_t i : Left)
          if (Batchable(Items[i].Parts.Smiles))
            input += Items[i].Parts.Smiles + " " + IntToStr(static_cast<int64_t>(i) + 1) + "\n";
        // Without anything to batch the answer is false, and ConvertList converts all open items
        // singly.
        if (input.empty()) return false;
        const AnsiString in = temp.Make(".smi"), out = temp.Make(".sdf");
        if (!WriteWhole(in, input)) throw EInOutError("Cannot write the temporary file " + in);
        Convert(Owner, in, out, "can", "sdf", ImportOptions);
        bool any = false;
        for (const AnsiString& record : SDRecords(ReadWhole(out))) {
          const int at = TitlePosition(record.substr(0, record.find('\n')), Items.size());
          if (at < 0 || Done[static_cast<size_t>(at)]) continue;
          // The position was only a label for this run, so the record goes on with an empty title
          // line; the real title comes from the source line.
          Items[static_cast<size_t>(at)].Molfile = "\n" + record.substr(record.find('\n') + 1);
          Done[static_cast<size_t>(at)] = any = true;
        }
        DeleteFile(in);
        DeleteFile(out);
        return any;
      },
      [&](size_t i) {
        TImportItem& item = Items[i];
        const AnsiString in = temp.Make(".txt"), out = temp.Make(".mol");
        if (!WriteWhole(in, item.Parts.Smiles + "\n"))
          throw EInOutError("Cannot write the temporary file " + in);
        const TRun run = Convert(Owner, in, out, "can", "mol", ImportOptions);
        const AnsiString molfile = ReadWhole(out);
        // The end line is asked for as well, so that a molfile that breaks off is not taken for a
        // result.
        if (run.Started && run.ExitCode == 0 && molfile.find("M  END") != AnsiString::npos)
          item.Molfile = molfile;
        else
          item.Failure = FailureText(run, "the converter made no molecule");
        DeleteFile(in);
        DeleteFile(out);
      });
}

// The molecule of the converter's record, normalised; false when it holds none.
bool ReadConverted(const AnsiString& Molfile, TSimpleMolecule& Molecule, TEditedMolecule& Work) {
  // The text file works on a string it can change, so it gets a copy of the constant molfile.
  AnsiString text = Molfile, name, comment;
  TextFile f;
  AssignText(f, &text);
  Reset(f);
  Molecule.MoleculeZero();
  const bool read = SDFLoad(Molecule, f, name, comment, nullptr, false, nullptr, false);
  CloseFile(f);
  if (!read || Molecule.FAtom->NAtoms() == 0) return false;
  // Hydrogens are removed before formula, connections and rings are worked out, because all of
  // these depend on the atoms that remain.
  Molecule.RemoveExplicitHydrogens();
  Molecule.DetermineFormula();
  Molecule.DefineConn();
  FixNitroCharges(Molecule);
  Molecule.AllAboutCycles();
  GenerateCoordinates(Molecule);
  // A molecule whose indices cannot be calculated counts as failed, the same as one without atoms.
  return Work.CalculateAllIndeces(Molecule);
}

}  // namespace

int ImportSmilesWithOpenBabel(TComponent* Owner, const AnsiString& FileName,
                              const TDisplayRecCancelEvent& OnProgress,
                              const TOpenBabelMoleculeEvent& OnPutMolecule, AnsiString* Messages) {
  if (Messages) Messages->clear();
  if (Search().Path.empty()) return obNotInstalled;
  if (!OnPutMolecule) return obNoCallback;
  if (!FileExists(FileName)) return obNoFile;
  std::vector<AnsiString> lines;
  {
    std::istringstream in(ReadWhole(FileName));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Empty lines are kept too, because the index plus 1 has to stay the line number used in
      // messages and progress.
      lines.push_back(line);
    }
  }
  // The lines in batches; lines without a SMILES are passed over.
  struct TBatch {
    size_t First = 0, Count = 0;
    std::vector<TImportItem> Convertible;
    // Declared last and so destroyed first: a future from std::async waits in its destructor,
    // which keeps Convertible alive while a worker still fills it, even when an exception leaves
    // the function.
    std::future<void> Converted;
  };
  // The vector is filled completely before the first worker starts, since workers hold references
  // to its elements and growth would move them.
  std::vector<TBatch> batches;
  for (size_t first = 0; first < lines.size(); first += OpenBabelBatchSize) {
    TBatch& batch = batches.emplace_back();
    batch.First = first;
    batch.Count = std::min<size_t>(OpenBabelBatchSize, lines.size() - first);
    for (size_t i = first; i < first + batch.Count; ++i) {
      TImportItem item;
      item.Line = static_cast<int>(i) + 1;
      item.Parts = SplitSmilesLine(lines[i]);
      if (item.Parts.Smiles.find_first_not_of(" \t") != AnsiString::npos)
        batch.Convertible.push_back(std::move(item));
    }
  }
  // The converter runs of several batches go on at once in worker threads (their runners have no
  // owner there); the molecules are made and handed on here, in line order.
  const size_t ahead = std::max(1u, std::min(8u, std::thread::hardware_concurrency() / 2));
  size_t launched = 0;
  const auto start = [&batches](size_t k) {
    // The async policy is needed, as a deferred task would never become ready in the timed wait
    // below and the loop would not end.
    batches[k].Converted = std::async(
        std::launch::async, [&batch = batches[k]] { ConvertImportBatch(nullptr, batch.Convertible); });
  };
  auto molecule = std::make_unique<TSimpleMolecule>();
  auto work = std::make_unique<TEditedMolecule>();
  const int total = static_cast<int>(lines.size());
  bool cancelled = false;
  int reached = 0;
  for (size_t k = 0; k < batches.size() && !cancelled; ++k) {
    // With ahead at 3, batches 0 to 2 start at once and batch 3 when the loop reaches batch 1,
    // which limits both processes and results held.
    for (; launched < batches.size() && launched < k + ahead; ++launched) start(launched);
    TBatch& batch = batches[k];
    // The progress window stays live while the converter works.
    while (batch.Converted.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready &&
           !cancelled)
      if (OnProgress) OnProgress(Owner, total, reached, cancelled);
    if (cancelled) break;
    // An exception from the worker, such as a temporary file that cannot be written, is thrown
    // again here on the calling thread.
    batch.Converted.get();
    size_t next = 0;
    for (size_t i = batch.First; i < batch.First + batch.Count; ++i) {
      const int lineNumber = static_cast<int>(i) + 1;
      // Convertible holds its items in line order, so one index moving along with the lines is
      // enough; lines without a SMILES only move the progress.
      if (next < batch.Convertible.size() && batch.Convertible[next].Line == lineNumber) {
        const TImportItem& item = batch.Convertible[next++];
        AnsiString failure = item.Failure;
        if (failure.empty() && !ReadConverted(item.Molfile, *molecule, *work))
          failure = "the converter's molfile holds no structure";
        if (failure.empty()) {
          molecule->SetJCAMPTitle(item.Parts.Title);
          OnPutMolecule(molecule.get());
        } else {
          const AnsiString& source = lines[i];
          // Long lines are cut to 80 characters for the message.
          const AnsiString shown = source.size() > 80 ? source.substr(0, 80) + "..." : source;
          const AnsiString text = Format("Line %d (%s) was not converted: %s", item.Line, shown, failure);
          StoryAdd(Owner, "SMILES import: " + text);
          if (Messages) *Messages += text + "\r\n";
        }
      }
      reached = lineNumber;
      if (OnProgress) OnProgress(Owner, total, lineNumber, cancelled);
      if (cancelled) break;
    }
  }
  // Runs still going end before their temporary files and items go.
  for (TBatch& batch : batches)
    if (batch.Converted.valid()) batch.Converted.wait();
  return cancelled ? obCancelled : obNoError;
}
