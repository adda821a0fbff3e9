#pragma once
// Services of the drawing and editing layer that the molecule model calls: the identity data of
// a structure (screens, structure codes, fragment keys), layout clash counting, mirroring a
// fragment at a bond and full coordinate generation. The drawing layer sits above the molecule
// model, so it registers its implementation at start-up (the program's and each test's main);
// the model reaches it only through these calls.

#include <functional>

class TSimpleMolecule;

struct TDrawingServices {
  // Runs a temporary edited molecule's CalculateAllIndeces on Source: rebuilds connections,
  // formula and rings and stores Source's screens, structure codes and fragment keys. False for
  // a molecule without atoms; exceptions of the computation reach the caller.
  std::function<bool(TSimpleMolecule& Source)> CalculateAllIndeces;
  // Pairs of crossing bonds that share no atom, plus (Distance > 0) pairs of atoms closer than
  // twice Distance.
  std::function<int(TSimpleMolecule& Mol, bool StopAtFirst, float Distance)> CountLayoutClashes;
  // Reflects the fragment on one side of Bond across the bond's line.
  std::function<void(TSimpleMolecule& Mol, int Bond)> MirrorFragmentAtBond;
  // New 2D coordinates for the whole molecule; atoms and bonds keep their numbers.
  std::function<void(TSimpleMolecule& Mol)> GenerateCoordinates;
};

// Installs the drawing layer's implementation; replaces any earlier one.
void RegisterDrawingServices(TDrawingServices services);

// The registered services. Raises Exception when none are registered: a program or test that
// needs them and forgot to register is a build fault, not a user error.
const TDrawingServices& DrawingServices();
