#pragma once
// An independent judgement of a drawn structure: RDKit reads its molfile and compares it with the
// structure meant by canonical SMILES, and Open Babel gives the InChIKey of each (Debian's RDKit is
// built without InChI).

#include <sstream>
#include <string>

#include "platform/rtl/process.h"

struct TStructureJudgement {
  int ExitCode = -1;
  std::string Drawn, Meant;        // RDKit's canonical SMILES; "unreadable" when it cannot read it
  std::string DrawnKey, MeantKey;  // Open Babel's InChIKeys
};

inline TStructureJudgement JudgeMolfile(const std::string& Molfile, const std::string& MeantSmiles) {
  static constexpr const char* Script = R"(import subprocess, sys
from rdkit import Chem
block = sys.stdin.read()
mol = Chem.MolFromMolBlock(block)
def key(text, *args):
    return subprocess.run(['obabel', *args, '-oinchikey'], input=text, capture_output=True, text=True,
                          check=True).stdout.split()[0]
print(Chem.MolToSmiles(mol) if mol is not None else 'unreadable', Chem.MolToSmiles(Chem.MolFromSmiles(sys.argv[1])),
      key(block, '-imol'), key(sys.argv[1] + '\n', '-ismi'))
)";
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c", Script, MeantSmiles};
  options.InputText = Molfile;
  options.CaptureOutput = true;
  const TProcessResult result = RunProcess(options);
  TStructureJudgement judged;
  judged.ExitCode = result.ExitCode;
  std::istringstream out(result.Output);
  out >> judged.Drawn >> judged.Meant >> judged.DrawnKey >> judged.MeantKey;
  return judged;
}
