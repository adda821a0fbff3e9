#pragma once
// The bridge to the Open Babel converter (the `obabel` program): found once per run, run on
// temporary files, one molecule converted to another format, a list of molecules written as
// canonical SMILES lines, and a file of SMILES lines read as molecules. The converter's failures are
// found (a bad exit status, a missing or empty output, an output without the structure asked for):
// a failed structure is never written as a wrong line. Lists go through the converter in batches,
// each structure carrying its position as its title, so that every output line is matched back to
// its structure; the molecules still flow through the callbacks one a line, on the calling thread.

#include <cstdint>
#include <functional>

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TComponent;
class TSimpleMolecule;

// Result codes; their texts are OpenBabelMessage's.
inline constexpr int obNoError = 0, obCancelled = 1, obNotInstalled = 2, obNoFile = 3, obWriteError = 4,
                     obNoCallback = 5, obNotConverted = 6;

// The text of a code; code 6 names Failed, the structures that could not be converted.
AnsiString OpenBabelMessage(int Code, int Failed = 0);

// Looks for the converter on the first call: "ob/obabel" beside the running module, then beside the
// program, then "obabel" on the search path; it counts when the file is executable and "-V" ends
// with 0. Later calls answer the first call's finding.
bool OpenBabelAvailable();
// The converter found; empty before the search or when none was found.
AnsiString OpenBabelPath();
// For tests: the next OpenBabelAvailable looks again.
void ForgetOpenBabel();

// Structures per converter run of the list commands.
inline constexpr int OpenBabelBatchSize = 1000;

// Runs the converter from InFile to OutFile: 0, or 2 without a converter. The converter's exit code
// is not examined (the callers look at its output).
int RunOpenBabel(TComponent* Owner, const AnsiString& InFile, const AnsiString& OutFile,
                 const AnsiString& InFormat, const AnsiString& OutFormat);
// Writes Molecule to a temporary molfile (its title line empty) and converts it to OutFile: 0, 2
// without a converter, 4 when the molfile cannot be written.
int ConvertMoleculeWithOpenBabel(TComponent* Owner, const AnsiString& OutFile, const AnsiString& OutFormat,
                                 TSimpleMolecule& Molecule);

using TOpenBabelMoleculeEvent = std::function<void(TSimpleMolecule* Molecule)>;

// Writes Count structures, each taken from OnGetMolecule, as lines of the converter's canonical
// SMILES followed by a tab and the molecule's JCAMP title. A structure the converter fails on is
// left out, named in the history log with its number and the converter's message, and counted in
// Failed. Results: 0, 1 cancelled (OnProgress after each structure), 2, 4 (the target cannot be
// created: at once), 5 (no OnGetMolecule), 6 (structures left out).
int ExportSmilesWithOpenBabel(TComponent* Owner, const AnsiString& FileName, int Count,
                              const TDisplayRecCancelEvent& OnProgress,
                              const TOpenBabelMoleculeEvent& OnGetMolecule, int* Failed = nullptr);

// Reads every line of FileName (SplitSmilesLine), has the converter make a molecule of its SMILES,
// normalises it (explicit hydrogens removed, formula, connections, nitro charges, rings, new 2D
// coordinates, identity data) and hands it to OnPutMolecule with the line's title as its JCAMP
// title. A line that does not convert is named in Messages (its number and text, CR LF after each)
// and in the history log, and the import goes on; empty lines are passed over. Results: 0, 1
// cancelled (OnProgress after each line), 2, 3 (the file cannot be read), 5 (no OnPutMolecule).
int ImportSmilesWithOpenBabel(TComponent* Owner, const AnsiString& FileName,
                              const TDisplayRecCancelEvent& OnProgress,
                              const TOpenBabelMoleculeEvent& OnPutMolecule, AnsiString* Messages = nullptr);
