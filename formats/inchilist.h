#pragma once
// InChI and InChIKey list files: one structure a line, optionally with a name before or after a
// TAB. The caller supplies and receives the molecules through callbacks.

#include <functional>

#include "core/progressevent.h"
#include "molecule/simplemolecule.h"

// Export: fills the molecule with the next structure (and its title). Import: receives each
// molecule read; the same object is reused for every line, so keep a copy.
using TListStructureEvent = std::function<void(TSimpleMolecule* SMol)>;

// Results of ExportInChIList.
constexpr int ilDone = 0;
constexpr int ilCancelled = 1;
constexpr int ilNoLibrary = 2;
constexpr int ilNoInChI = 3;  // a structure without InChI ended a list without titles
constexpr int ilCannotCreate = 4;
constexpr int ilNoSource = 5;

// Writes Count structures as InChIs (AsKey: InChIKeys), with their titles when the first one has
// a title. Without titles the list ends at the first structure that has no InChI (ilNoInChI),
// since a missing line would shift every later one; with titles such structures are left out.
int ExportInChIList(TObject* Sender, const AnsiString& FileName, int Count, bool FixedH,
                    const TDisplayRecCancelEvent& OnProgress, const TListStructureEvent& GetStructure,
                    bool AsKey);

// Reads every line of FileName, hands each structure (or name-only record) to OnStructure and
// collects the messages, one a line (CR LF after each): empty lines, conversion errors (each
// distinct text once) and a cancel. A file that cannot be read raises.
void ImportInChIList(TObject* Sender, const AnsiString& FileName, AnsiString& Messages,
                     const TDisplayRecCancelEvent& OnProgress, const TListStructureEvent& OnStructure);
