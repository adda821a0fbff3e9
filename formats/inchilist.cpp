/*
 * Writes and reads text lists of InChIs, one molecule object serving every line. Export pulls each
 * structure from the callback, converts it through inchikey and writes a line to a file that is
 * committed at the end. Import splits each line into identifier and name, rebuilds the structure,
 * prepares it for use and pushes it to the callback, gathering messages on the way. Neither loads
 * the library: the caller must have done so, or both return early.
 */
#include "formats/inchilist.h"

#include <memory>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/inchistructure.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {
constexpr int sNotInChIString = 3603;
constexpr int sCancelledByUser = 3604;

bool StartsWithInChI(const AnsiString& s) {
  // Ignores case and looks at the prefix alone; whether the rest is a valid InChI is left to
  // StructureFromInChI.
  return s.size() >= 5 && SameText(s.substr(0, 5), "InChI");
}
}  // namespace

int ExportInChIList(TObject* Sender, const AnsiString& FileName, int Count, bool FixedH,
                    const TDisplayRecCancelEvent& OnProgress, const TListStructureEvent& GetStructure,
                    bool AsKey) {
  if (!InChILibraryLoaded()) return ilNoLibrary;
  if (!GetStructure) return ilNoSource;
  std::unique_ptr<TAtomicFile> file;
  try {
    file = std::make_unique<TAtomicFile>(FileName);
  } catch (const Exception&) {
    return ilCannotCreate;
  }
  auto mol = std::make_unique<TSimpleMolecule>();
  bool cancelled = false, titles = false;
  int result = ilDone;
  for (int i = 0; !cancelled && i < Count; ++i) {
    GetStructure(mol.get());
    // The first structure decides the layout for the whole list; a later one without a title then
    // still gets its TAB, with nothing before it.
    if (i == 0) titles = !mol->JCAMPTitle().empty();
    AnsiString s;
    if (AsKey)
      GetInChIKey(*mol, s, FixedH);
    else
      GetInChIString(*mol, s, FixedH);
    if (!s.empty()) {
      if (titles) s = mol->JCAMPTitle() + "\t" + s;
      s += "\r\n";
      file->Stream().WriteBuffer(s.data(), static_cast<int64_t>(s.size()));
    } else if (!titles) {
      // If the third of ten structures fails, the file keeps two lines.
      result = ilNoInChI;
      break;
    }
    if (OnProgress) OnProgress(Sender, Count, i + 1, cancelled);
  }
  // Also reached after a cancel or a missing InChI, so the lines written so far are kept; an
  // exception from a callback or conversion skips it.
  file->Commit();
  return cancelled ? ilCancelled : result;
}

void ImportInChIList(TObject* Sender, const AnsiString& FileName, AnsiString& Messages,
                     const TDisplayRecCancelEvent& OnProgress, const TListStructureEvent& OnStructure) {
  // Set in advance for the early return; the collected messages replace it at the end.
  Messages = InChINotLoadedText();
  if (!InChILibraryLoaded()) return;
  TStringList lines;
  lines.LoadFromFile(FileName);
  TStringList messages;
  auto mol = std::make_unique<TSimpleMolecule>();
  bool cancelled = false;
  const int total = lines.Count();
  for (int n = 1; n <= total; ++n) {
    const AnsiString& line = lines[n - 1];
    const size_t tab = line.find('\t');
    const AnsiString before = tab == AnsiString::npos ? line : line.substr(0, tab);
    const AnsiString after = tab == AnsiString::npos ? AnsiString() : line.substr(tab + 1);
    AnsiString inchi, name;
    if (StartsWithInChI(before)) {
      inchi = before;
      name = after;
    } else if (StartsWithInChI(after)) {
      inchi = after;
      name = before;
    } else {
      // No InChI on either side: the first non-empty part becomes the name of a record without
      // atoms, so a TAB followed by "Aspirin" gives "Aspirin".
      name = before.empty() ? after : before;
    }
    if (line.empty()) {
      messages.Add(Format(GetResString(sNotInChIString), n));
    } else {
      // Clears the previous line's structure, which a name-only line would otherwise hand on.
      mol->MoleculeZero();
      AnsiString error;
      if (!inchi.empty()) {
        try {
          StructureFromInChI(inchi, *mol, error);
        } catch (const std::exception& e) {
          // An exception becomes an ordinary message, so one bad line does not end the import.
          error = e.what();
        }
      }
      // A named line is kept even when its InChI failed, but the failure is reported.
      if (!error.empty() && messages.IndexOf(error) < 0) messages.Add(error);
      if (error.empty() || !name.empty()) {
        mol->correctNitro();
        mol->AllAboutCycles();
        DrawingServices().CalculateAllIndeces(*mol);
        mol->SetJCAMPTitle(name);
        OnStructure(mol.get());
      }
    }
    // Called for empty lines too, so n reaches total. A cancel takes effect after the current
    // line, whose molecule has already been handed over.
    if (OnProgress) OnProgress(Sender, total, n, cancelled);
    if (cancelled) {
      messages.Add(GetResString(sCancelledByUser));
      break;
    }
  }
  Messages = messages.Text();
}
