#pragma once
// Stereo comparison of two molecules that have the same constitution: every stereocentre and
// stereogenic double bond gets a descriptor, each fragment of the first molecule is mapped onto a
// fragment of the second with the substructure matcher, and the descriptors are compared under the
// mapping, centres whose configuration only counts relative to each other (ring cis/trans) apart.

#include <cstdint>
#include <memory>
#include <vector>

class TEditedMolecule;
class TListar;
class TSimpleMolecule;

// Flags of StereoIdentical.
constexpr int32_t scMirrorIdentical = 1;  // all independent centres inverted counts as identical
constexpr int32_t scStrict = 2;           // a stereo element on one side only is a difference
constexpr int32_t scDoubleBonds = 4;      // E/Z of acyclic double bonds are compared
constexpr int32_t scStoredMarks = 8;      // stored R/S and E/Z marks must agree; makes the flags 14

// Whether the stereo of Molecule2 matches that of Molecule1 as the flags ask, for molecules of any
// size. Neither molecule is changed. Bonds to metals are broken first (the metal takes the
// charge), so a salt drawn with a metal bond compares like its separated ions.
bool StereoIdentical(const TSimpleMolecule& Molecule1, const TSimpleMolecule& Molecule2, int32_t Flags);

// Stored R/S or E/Z marks, wedges, and with flag 4 acyclic double bonds between atoms with two or
// more neighbours each; with flag 8 also either-bonds.
bool HasStereoInformation(const TSimpleMolecule& Molecule, int32_t Flags);

// Per atom in AEnumerator: 0 none, 1 and 2 the two configurations, 3 "either" (flag 8), from 11 a
// wedge code (far atom + 10, + 30,000 for a down wedge) for a centre compared through its wedge.
// Per bond in BEnumerator: 0 none, 1 and 2 the two double-bond configurations.
void PrepareStereoEnumerators(TSimpleMolecule& Molecule, int32_t Flags);

// Groups[b] (sized to at least the bond count) numbers the wedges whose centres only count relative
// to the other centres of their ring system; true when a group was formed.
bool FindRelativeStereoGroups(const TSimpleMolecule& Molecule, TListar& Groups);

// Splits a hydrogen-free copy of Molecule into its fragments (into Fragments, each with its
// descriptors) and returns one prepared query for each, in the same order.
std::vector<std::unique_ptr<TEditedMolecule>> PrepareStereoQueries(
    const TSimpleMolecule& Molecule, int32_t Flags, std::vector<std::unique_ptr<TSimpleMolecule>>& Fragments);

// Compares the descriptors of two fragments under Mapping (Fragment1's atom i is Fragment2's atom
// Mapping[i - 1]); Groups[i] is the relative group of Fragment1's atom i (0 none).
bool CompareStereoUnderMapping(const TSimpleMolecule& Fragment1, TSimpleMolecule& Fragment2,
                               const std::vector<int32_t>& Mapping, int32_t Flags,
                               const std::vector<int32_t>& Groups);

// The descriptor of Centre with the bond from Centre to FarAtom taken as wedge WedgeType (9 or 10),
// neighbours ranked by atom number or, with UseEnumerator, by FragIndex; 0 for another wedge type
// or an atom out of range. Raises Exception "All bad" when no bond runs from Centre to FarAtom.
int DescriptorWithWedge(TSimpleMolecule& Molecule, int Centre, int WedgeType, bool UseEnumerator,
                        int FarAtom);
