#pragma once
// New 2D coordinates for a whole molecule: each connected fragment is laid out from the layout
// templates and the rule layout, keeping the layout with the fewest clashes, then turned into its
// reading position; the fragments are packed side by side. Double-bond geometry stays as drawn, the
// average bond length stays, and a wedge is turned over where its centre would otherwise invert.
// Nothing but coordinates and those wedge types changes. An exception leaves the molecule as it
// was. Layouts run one at a time (LayoutLock).

class TSimpleMolecule;

void GenerateCoordinates(TSimpleMolecule& Mol);
