/*
 * Links command numbers to image positions and bitmap names; the array's order is the image
 * numbering.
 */
#include "editor/glyphtable.h"

#include <algorithm>
#include <string>

// Inserting or moving a number shifts the image index of the entries behind it. The numbers are
// not sorted (835 stands between 809 and 811), so a binary search would not work.
const std::array<int16_t, 128> GlyphTable = {
    801, 802, 804, 805, 806, 807, 809, 835, 811, 812, 814, 815, 816, 810, 601, 602, 603, 604, 605,
    625, 606, 607, 799, 608, 609, 610, 611, 612, 613, 614, 615, 616, 617, 618, 619, 620, 621, 622,
    623, 624, 626, 632, 633, 634, 635, 636, 637, 638, 627, 628, 629, 630, 631, 639, 640, 641, 642,
    643, 644, 645, 646, 647, 648, 649, 650, 651, 652, 653, 654, 655, 656, 657, 658, 659, 660, 661,
    662, 663, 672, 673, 674, 664, 665, 666, 667, 668, 669, 670, 671, 675, 676, 677, 678, 679, 680,
    681, 682, 683, 684, 685, 686, 687, 688, 689, 817, 818, 819, 798, 821, 822, 824, 825, 826, 690,
    691, 692, 693, 767, 768, 769, 770, 773, 775, 774, 771, 803, 694, 695};

// Command 804 gives 2; 820 is not listed and gives -1.
int GlyphIndex(int Command) {
  const auto found = std::find(GlyphTable.begin(), GlyphTable.end(), Command);
  return found == GlyphTable.end() ? -1 : static_cast<int>(found - GlyphTable.begin());
}

// The table is not consulted, so a number without a glyph gets a name too.
AnsiString GlyphResourceName(int Command) {
  return "GLYPH" + std::to_string(Command);
}
