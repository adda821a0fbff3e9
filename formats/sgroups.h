#pragma once
// Abbreviation groups in molfiles: every abbreviation atom (element code 139 with a GroupID) is
// replaced by the group's full structure from the group library, and, when asked, the lines that
// record the groups and the R-group labels R1..R9 are made: the "G " line pairs and the superatom
// S-group lines "M  STY", "M  SLB", "M  SAL " and "M  SMT ".

class TSimpleMolecule;
class TStringList;

// IsRedraw places and scales each expanded group at its abbreviation atom; IsSemipolarToDouble turns
// the groups' charge-separated bonds into neutral multiple bonds (otherwise an N=O at the group's
// attachment nitrogen becomes N+-O-). SDSave, when given, receives the lines (it is not cleared).
// S-groups are numbered from the last atom to the first; a group the library delivers without atoms
// keeps its number but gets no "M  SAL " and "M  SMT " lines.
void RemoveGroups(TSimpleMolecule& mol, bool IsRedraw, bool IsSemipolarToDouble, TStringList* SDSave);
