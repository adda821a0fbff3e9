#pragma once
// The clean-up of wedge and wavy bonds after a layout or over stored structures.

class TSimpleMolecule;

// Moves wedges onto hydrogen or chain bonds of their centres, makes single the wedges at centres
// whose four neighbours fall into at most two classes and the wavy bonds that sit at no
// stereogenic double bond. The change is kept only when the structure's InChIKey stays the same
// (or a wedge at a non-stereocentre went); without a key to compare it is undone. True when bond
// types or directions were changed and kept.
bool CorrectWedgeBonds(TSimpleMolecule& Mol);
