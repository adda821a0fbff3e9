#pragma once
// The common-fragment search: the largest substructures that every structure of a record set
// contains. Every connected fragment of the set's smallest structure is generated, the distinct
// ones are tested as substructure queries against every record, and those contained in a larger
// survivor are dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/editedmolecule.h"
#include "platform/rtl/types.h"

class TSimpleMolecule;

// The structure source of a record set. With a molecule and RecMo -1: the next record's
// structure; with RecMo above 0: that logical record's; true when one was delivered. With a null
// molecule: back to the first record.
using TGetStructureProc = std::function<bool(TSimpleMolecule* SMol, int32_t RecMo)>;
// Shows the current count of the total (below 1: the record count) with a text; true when the
// user has cancelled.
using TFragmentProgressProc = std::function<bool(int32_t Current, int32_t Total, const AnsiString& Text)>;

// A distinct fragment as a prepared substructure query: its offset in the fragment file is kept in
// the molecule's user data, the number of records that contain it in Foccurence.
class TOccurenceMolecule : public TEditedMolecule {
 public:
  int32_t Foccurence = 0;
};

// Orders 28-byte fragment records by their structure codes and weight bits (signed, ascending).
int CompareFragmentKeys(const void* Item1, const void* Item2);

struct TCommonFragmentOptions {
  bool BondEqual = false;     // all bonds equivalent
  bool AtomEqual = false;     // all atoms equivalent
  bool AromaticWhole = true;  // aromatic rings stay whole
  bool HeteroEqual = false;   // N, O and S equivalent (only without atom equivalence)
};

// Fills Result (emptied first) with the common fragments, largest first. False when the user
// cancelled (Result then stays empty). The fragments pass through a private scratch file in the
// temp folder, removed before the return; EFCreateError when it cannot be created, EWriteError when
// it cannot be written, so that a failure is never reported as an empty result.
bool FindCommonFragments(std::vector<std::unique_ptr<TSimpleMolecule>>& Result,
                         const TCommonFragmentOptions& Options, const TFragmentProgressProc& Progress,
                         const TGetStructureProc& GetStructure);
