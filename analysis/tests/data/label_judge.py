# Independent judge of the label search's hits, run by propmolcorpus_test.cpp.
# Usage: label_judge.py <match_judge.py> <dir> <structures>
# Runs the substructure judge (which writes <dir>/structures.sdf and <dir>/queries.sdf and prints
# its lines), then prints for each labelled query "label <query name> <labelled atom> <hits>": the
# 1-based numbers among the first <structures> structures where some embedding of the query, all
# embeddings taken, puts the labelled atom on an assigned atom. Atom a (1-based) of structure s
# is assigned when (7 * a + s) % 3 == 0.
import importlib.util
import sys

from rdkit import Chem

# The labelled query atom (1-based, as the query is drawn) of some of the judge's queries.
LABELS = [("carboxyl", 2), ("amide", 3), ("ester", 2), ("amine", 2), ("pyridine", 4),
          ("chlorobenzene", 1), ("ketone", 1), ("nitrile", 2), ("alkene", 2), ("piperidine", 4)]


def main(judge_path, out, count):
    spec = importlib.util.spec_from_file_location("match_judge", judge_path)
    judge = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(judge)
    judge.main(out, 0)
    targets = [judge.neutralise(m) for m in Chem.SDMolSupplier(out + "/structures.sdf", removeHs=False)][:count]
    queries = {q.GetProp("_Name"): q for q in Chem.SDMolSupplier(out + "/queries.sdf")}
    for name, label in LABELS:
        q = queries[name]
        patt, chiral = judge.pattern(Chem.MolToMolBlock(q, kekulize=True))
        # The pattern's atom order is its own: find the pattern atom standing for the label.
        mapping = judge.neutralise(q).GetSubstructMatch(patt)
        target_atom = mapping.index(label - 1)
        hits = []
        for s, m in enumerate(targets, start=1):
            if m is None:
                continue
            matches = m.GetSubstructMatches(patt, uniquify=False, useChirality=chiral, maxMatches=1000000)
            if any((7 * (e[target_atom] + 1) + s) % 3 == 0 for e in matches):
                hits.append(str(s))
        print("label", name, label, " ".join(hits))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
