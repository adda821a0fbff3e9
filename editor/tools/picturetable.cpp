/*
 * Holds the recipes of the editor's pictures and turns them into one list of entries and, on
 * request, into images. EditorPictures builds the list on its first call from the row tables, the
 * editor's GlyphTable and a few naming rules, then returns the same list each time. DrawPicture
 * paints a single entry on a new bitmap through PaintRecipe, which in turn calls back to
 * PictureParts here whenever a recipe has an "@" step. Recipes stay plain text until they are
 * drawn: a missing glyph row stops the building of the list, while a mistake inside a recipe shows
 * only when its picture is drawn.
 */
#include "editor/tools/picturetable.h"

#include "editor/glyphtable.h"
#include "editor/tools/picturerecipe.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/exception.h"

namespace {

// Serves two tables that are used differently. Glyph rows are looked up by Command and carry a
// button name as Caption; option rows all have Command 0 and are taken in order, with Caption as
// the name of the picture.
struct TRow {
  int Command;
  const char* Caption;
  // Not checked when the list is built. After a change, draw the picture to find a misspelt word
  // or a missing argument.
  const char* Recipe;
};

// The glyph of every command of the editor's pages, by command number with the name of its tool
// button. Glyphs are 20 x 20 on the transparent colour; structures are drawn by the molecule
// drawing, everything else with the canvas.
const TRow Glyphs[] = {
    // File
    {801, "SpeedFileNew", "fill olive; @page; @spark"},
    {802, "SpeedFileOpen", "fill olive; @folder"},
    {804, "SpeedFileSave", "fill olive; @disk"},
    {805, "SpeedFileSaveAs", "fill olive; @disk; @pencil"},
    {806, "SpeedPrint", "fill olive; @printer"},
    {807, "SpeedFilePrinterSetup", "fill olive; @printer; @settings"},
    // Edit
    {809, "SpeedEditUndoAction", "fill olive; @undo"},
    {835, "SpeedEditRedo", "fill olive; @redo"},
    {811, "SpeedEditCommand", "fill olive; @undo; textb 11 9 9 maroon Cmd"},
    {812, "SpeedEditCut", "fill olive; @scissors"},
    {814, "SpeedEditCopy", "fill olive; @copy"},
    {815, "SpeedEditPaste", "fill olive; @paste"},
    {816, "SpeedEditSyntax", "fill olive; mol CC(=O)O 0 0 14 14 font=7 h=off; @tick"},
    {810, "SpeedEditUndoIcon", "fill olive; textbc 10 2 15 black H; line 3 17 17 3 red 2"},
    // Templates
    {601, "Ring", "fill olive; mol C1CCCCC1 1 1 19 19"},
    {602, "StereoRing", "fill olive; mol C1CCC(C)CC1 1 1 19 19 bond=4:up"},
    {603, "CondencedRings", "fill olive; mol C1CCC2CCCCC2C1 0 2 20 18"},
    {604, "ChainIons", "fill olive; mol CCCC 1 1 19 10; textb 1 10 9 red +; textb 11 9 9 blue -"},
    {605, "Groups", "fill olive; textb 1 4 10 navy COOH"},
    {625, "AtomAmin", "fill olive; textbc 10 0 9 navy Ala; textbc 10 10 9 maroon Gly"},
    {606, "UserDefine", "fill olive; @page; mol C1CCCCC1 5 7 15 17"},
    {607, "ScreenTemplates",
     "fill olive; rect 0 1 20 19 navy white; mol C1CCCCC1 4 4 16 16; line 1 2 18 2 navy 2"},
    {799, "GlossaryTemplates",
     "fill olive; rect 3 1 17 19 black navy; line 5 1 5 19 white; textb 7 4 9 yellow Gl"},
    // Draw
    {608, "Normal", "fill olive; mol CC 2 2 18 18 rot=-45; @cursor"},
    {609, "Continous", "fill olive; mol CCCC 0 2 20 18; @cursor"},
    {610, "RubberBend",
     "fill olive; line 3 16 16 3 black; dots 3 16 17 12 gray; dots 3 16 12 17 gray; ellipse 1 14 5 18 black "
     "black"},
    {611, "Grid", "fill olive; @compass"},
    {612, "DrawCycle", "fill olive; mol C1CCCCCCC1 1 1 19 19; textbc 10 5 9 blue n"},
    {613, "DrawChain", "fill olive; mol CCCCCC 0 4 20 16"},
    // Atoms
    {614, "AtomC", "fill olive; textbc 10 2 16 black C"},
    {615, "AtomH", "fill olive; textbc 10 2 16 black H"},
    {616, "AtomN", "fill olive; textbc 10 2 16 blue N"},
    {617, "AtomO", "fill olive; textbc 10 2 16 red O"},
    {618, "AtomP", "fill olive; textbc 10 2 16 purple P"},
    {619, "AtomSulp", "fill olive; textbc 10 2 16 brown S"},
    {620, "AtomCl", "fill olive; textbc 10 3 13 green Cl"},
    {621, "AtomBr", "fill olive; textbc 10 3 13 maroon Br"},
    {622, "AtomF", "fill olive; textbc 10 2 16 teal F"},
    {623, "AtomSi", "fill olive; textbc 10 3 13 gray Si"},
    {624, "AtomD", "fill olive; textbc 10 2 16 navy D"},
    {626, "AtomPeriodic", "fill olive; @periodic"},
    // Bonds
    {632, "BondSingle", "fill olive; mol CC 2 2 18 18 rot=-45"},
    {633, "BondDouble", "fill olive; mol C=C 2 2 18 18 rot=-45"},
    {634, "BondTriple", "fill olive; mol C#C 2 2 18 18 rot=-45"},
    {635, "BondUp", "fill olive; mol CC 2 2 18 18 rot=-45 bond=1:up"},
    {636, "BondDown", "fill olive; mol CC 2 2 18 18 rot=-45 bond=1:down"},
    {637, "BondEither", "fill olive; mol CC 2 2 18 18 rot=-45 bond=1:either"},
    {638, "BondCoordinational", "fill olive; arrow 3 16 16 3 black"},
    // Query atoms and bonds
    {627, "AtomAny", "fill olive; textbc 10 2 16 navy A"},
    {628, "AtomHetero", "fill olive; textbc 10 2 16 navy Q"},
    {629, "AtomExactlyCoordianted", "fill olive; mol CC(C)C 1 1 19 19; ellipse 6 7 14 15 red none"},
    {630, "AtomHalogen", "fill olive; textbc 10 2 16 navy X"},
    {631, "AtomMetall", "fill olive; textbc 10 2 16 navy M"},
    {639, "BondAny", "fill olive; mol CC 2 2 18 18 rot=-45 bond=1:any"},
    {640, "BondAromatic",
     "fill olive; mol C1CCCCC1 1 1 19 19 bond=1:arom bond=2:arom bond=3:arom bond=4:arom bond=5:arom "
     "bond=6:arom"},
    {641, "BondSD", "fill olive; mol CC 2 2 18 18 rot=-45 bond=1:sd"},
    {642, "BondChain", "fill olive; mol CCCC 1 1 19 9; textbc 10 10 8 navy chain"},
    {643, "BondRing", "fill olive; mol C1CCCCC1 5 0 15 10; textbc 10 10 8 navy ring"},
    {644, "BondCisTrans", "fill olive; mol CC=CC 1 1 19 9; textbc 10 10 8 navy c/t"},
    // Stereo
    {645, "StereoRS",
     "fill olive; mol CC(C)C 0 0 10 10 bond=1:up; textb 2 10 9 fuchsia R; textb 8 10 9 black /; textb 12 10 "
     "9 green S; textb 13 0 10 blue ?"},
    {646, "StereoZE",
     "fill olive; mol CC=CC 0 1 12 9; textb 2 10 9 fuchsia E; textb 8 10 9 black /; textb 12 10 9 green Z; "
     "textb 13 0 10 blue ?"},
    {647, "StereoR", "fill olive; mol CC(C)C 0 1 11 12 bond=1:up; textbc 15 6 13 fuchsia R"},
    {648, "StereoS", "fill olive; mol CC(C)C 0 1 11 12 bond=1:up; textbc 15 6 13 green S"},
    {649, "StereoRorS", "fill olive; textb 0 1 11 fuchsia R; textb 7 5 10 black /; textb 11 8 11 green S"},
    {650, "StereoE", "fill olive; mol CC=CC 0 1 12 9; textbc 15 7 13 fuchsia E"},
    {651, "StereoZ", "fill olive; mol CC=CC 0 1 12 9; textbc 15 7 13 green Z"},
    {652, "StereoZorE", "fill olive; textb 0 1 11 fuchsia E; textb 7 5 10 black /; textb 11 8 11 green Z"},
    {653, "StereoAuto",
     "fill olive; textb 0 1 9 fuchsia R; textb 8 1 9 green S; textb 0 10 9 fuchsia E; textb 8 10 9 green Z; "
     "@spark"},
    // Size
    {654, "ResizeLarger", "fill olive; @magnifier; line 4 7 10 7 black; line 7 4 7 10 black"},
    {655, "ResizeSmaller", "fill olive; @magnifier; line 4 7 10 7 black"},
    {656, "ResizeBondEnlarge",
     "fill olive; mol CC 4 6 16 6 font=7; arrow 8 14 1 14 red; arrow 12 14 19 14 red"},
    {657, "ResizeBondReduce",
     "fill olive; mol CC 4 6 16 6 font=7; arrow 1 14 8 14 red; arrow 19 14 12 14 red"},
    {658, "ResizeLikeBond", "fill olive; line 2 5 18 5 black; line 2 14 18 14 black; textb 7 6 8 red ="},
    {659, "ResizeFullScreen",
     "fill olive; rect 1 1 20 19 navy none; mol C1CCCCC1 5 4 16 15; line 2 2 5 5 red; line 2 2 5 2 red; line "
     "2 2 2 5 red; line 18 17 15 14 red; line 18 17 15 17 red; line 18 17 18 14 red"},
    // Move
    {660, "MoveAtom", "fill olive; mol CC(C)C 0 0 14 14 font=7; @move; ellipse 8 5 14 11 red none"},
    {661, "MoveBond", "fill olive; mol CCC 0 0 14 14 font=7 bond=1:double; @move"},
    {662, "MoveGroup", "fill olive; mol CC(C)(C)C 0 0 14 14 font=7; rect 0 0 9 9 red none; @move"},
    {663, "MoveMolecule", "fill olive; mol C1CCCCC1 0 0 14 14 font=7; @move"},
    {672, "MirrorX",
     "fill olive; mol CC(C)C 1 3 9 17 rot=20; dots 10 1 10 19 red; mol CC(C)C 11 3 19 17 rot=160"},
    {673, "MirrorY",
     "fill olive; mol CC(C)C 3 1 17 9 rot=110; dots 1 10 19 10 red; mol CC(C)C 3 11 17 19 rot=-110"},
    {674, "MirrorExchangeGroups",
     "fill olive; mol CC(N)O 0 0 20 12 font=7 h=off; arc 3 6 17 20 3 13 17 13 red; arrow 16 12 17 9 red; "
     "arrow 4 12 3 9 red"},
    {695, "ShortReflectGroups",
     "fill olive; mol C1CCCCC1 0 0 11 11 font=7; line 10 1 10 19 red; mol C1CCCCC1 9 9 20 20 font=7"},
    // Rotate
    {664, "RotateHorizontal", "fill olive; mol CC 2 2 18 18 rot=-30; arrow 2 17 18 17 red"},
    {665, "RorateVertical", "fill olive; mol CC 1 2 13 18 rot=-60; arrow 17 18 17 2 red"},
    {666, "RotateGroup", "fill olive; mol CC(C)(C)C 1 1 15 15 font=7; rect 1 1 9 9 red none; @rotate"},
    {667, "RotateMolecule", "fill olive; mol C1CCCCC1 2 2 15 15; @rotate"},
    {668, "RotateFlipGroup",
     "fill olive; mol CC(C)C 1 1 19 12 font=7; arc 4 8 16 20 16 14 4 14 red; arrow 5 12 3 9 red"},
    {669, "FlipSmall",
     "fill olive; mol CCC(C)C 0 0 20 12 font=7; arc 10 8 20 20 20 14 10 14 red; arrow 11 12 10 9 red"},
    {670, "RotateZ", "fill olive; mol CCCC 0 4 20 14 font=7; ellipse 1 2 19 17 red none; textb 13 0 8 red z"},
    {671, "RotateClearZ", "fill olive; textb 3 1 16 red z; line 2 3 17 17 black 2"},
    // Delete
    {675, "DeleteAtom", "fill olive; textbc 8 0 13 black C; @delete"},
    {676, "DeleteBond", "fill olive; mol CC 1 1 14 14 rot=-45 font=7; @delete"},
    {677, "DeleteGroup", "fill olive; mol CC(C)(C)C 0 0 14 14 font=7; rect 0 0 8 8 red none; @delete"},
    {678, "DeleteFragment", "fill olive; mol C1CCCCC1 0 0 14 14 font=7; @delete"},
    {679, "DeleteUnconnected", "fill olive; mol CC.C 0 0 18 14 font=7; ellipse 12 2 18 8 red none; @delete"},
    // Attributes
    {680, "AttributesChargePlus", "fill olive; textb 1 3 13 black N; textb 11 -1 13 red +"},
    {681, "AttributesChargeMinus", "fill olive; textb 1 3 13 black O; textb 12 -2 13 red -"},
    {682, "AttributesRadical", "fill olive; textb 1 3 13 black C; ellipse 12 3 16 7 red red"},
    {683, "AttributesIsotopePlus", "fill olive; textb 7 5 13 black C; textb 0 0 8 red 13"},
    {684, "AttributesIsotopeEasy", "fill olive; textb 7 5 13 black C; textb 0 0 8 blue 11"},
    {685, "AttributesValence", "fill olive; textb 0 3 13 black S; textb 8 5 9 red (IV)"},
    {803, "SecondRadical",
     "fill olive; textb 1 3 13 black C; ellipse 12 1 16 5 red red; ellipse 12 9 16 13 red red"},
    // Redraw
    {686, "RedrawStructure", "fill olive; mol C1CCC2CCCCC2C1 0 0 20 14 font=7; @spark2"},
    {687, "RedrawMolecule", "fill olive; mol C1CCCCC1 1 1 13 13; rect 0 0 15 15 red none; @spark2"},
    {688, "RedrawGroup", "fill olive; mol CC(C)(C)C 0 0 16 16 font=7; rect 0 0 9 9 red none; @spark2"},
    {689, "RedrawBond", "fill olive; line 2 4 17 6 gray; line 2 14 17 14 black 2; arrow 10 6 10 12 red"},
    // Options
    {817, "SpeedOptionsEditor", "fill olive; mol C1CCCCC1 0 0 12 12 font=7; @settings2"},
    {818, "SpeedOptionsSpeedbar",
     "fill olive; rect 5 0 14 20 black silver; rect 6 1 13 6 gray white; rect 6 7 13 12 gray white; rect 6 "
     "13 13 18 gray white"},
    {819, "SpeedOptionsFormats", "fill olive; @page; textb 4 6 7 navy MOL; textb 4 12 7 red SDF"},
    {798, "SpeedFastTemplates",
     "fill olive; mol C1CCCCC1 0 0 13 13 font=7; poly black yellow 13 1 9 10 13 10 10 19 18 7 14 7 17 1"},
    // Help
    {821, "SpeedHelpIndex", "fill olive; @book; textbc 10 4 11 white ?"},
    {822, "SpeedHelpKeyboard",
     "fill olive; rect 0 5 20 16 black silver; rect 2 7 5 10 black white; rect 6 7 9 10 black white; rect 10 "
     "7 13 10 black white; rect 14 7 17 10 black white; rect 4 11 15 14 black white; textb 13 -2 9 blue ?"},
    {824, "SpeedHelpCommands",
     "fill olive; @page; line 5 7 10 7 black; line 5 10 10 10 black; line 5 13 10 13 black; textb 10 5 12 "
     "blue ?"},
    {825, "SpeedHelpOnHelp", "fill olive; @book; textbc 7 4 11 white ?; textb 12 0 10 blue ?"},
    {826, "SpeedHelpAbout", "fill olive; ellipse 1 1 19 19 navy aqua; textbc 10 2 15 navy i"},
    // Query atoms (continued)
    {690, "QueryAtomList", "fill olive; textb 0 4 10 navy [N,O]"},
    {691, "QueryAtomNotList", "fill olive; textb 0 0 8 red not; textb 0 8 9 navy [N,O]"},
    {692, "QueryAtomNonSaturated",
     "fill olive; mol C=CC 1 3 19 17; ellipse 0 8 9 17 red none; textb 12 11 8 red u"},
    {693, "BondDoubleAromatic", "fill olive; mol CC 2 2 18 18 rot=-45 bond=1:da"},
    {694, "QueryAtomSaturated",
     "fill olive; mol CCC 1 3 19 17; ellipse 0 8 9 17 navy none; textb 12 11 8 navy s"},
    // Special
    {767, "ShortSpeedPodlozka",
     "fill olive; rect 0 12 20 19 black gray; mol CC 3 1 17 11 font=7; line 10 8 10 12 black"},
    {768, "ShortSpeedMarkush", "fill olive; mol CC 0 8 8 18 font=7; textb 9 2 13 navy R"},
    {769, "ShortSpeedReactionCenter",
     "fill olive; mol CC(C)C 1 1 19 19; line 6 8 14 12 red 2; line 6 12 14 8 red 2"},
    {770, "ShortSpeedPolymerAtom", "fill olive; textb 1 3 13 navy Pol"},
    {773, "ShortSpeedRandom", "fill olive; mol CCC 4 6 16 14 font=7; @brackets"},
    {775, "ShortSpeedDeleteBrackets", "fill olive; @brackets; @delete"},
    {774, "ShortSpeedHeadtoTail", "fill olive; @brackets; @pencil"},
    {771, "ShortSpeedGroup", "fill olive; rect 1 4 19 16 navy white; textb 2 5 9 navy Ph"},
};

// The pictures of the display-option items, 64 x 14 (the combo's items are 16 high). Each shows a
// small structure with the option it names applied; the search modes show a query structure
// beside a structure it finds ("=") or does not find (a struck "=").
const TRow Options[] = {
    {0, "SHOW", "fill white; mol CCO 8 4 56 10 h=on"},
    {0, "HIDE", "fill white; mol CCO 8 4 56 10 h=off"},
    {0, "HETERO", "fill white; mol CCO 8 4 56 10 h=hetero"},
    {0, "SMALL", "fill white; mol C=CC=C 4 2 60 12 space=small"},
    {0, "NORMAL", "fill white; mol C=CC=C 4 2 60 12 space=normal"},
    {0, "LARGE", "fill white; mol C=CC=C 4 2 60 12 space=large"},
    {0, "COLOR", "fill white; mol CC[C@@H](C)CCC 2 3 50 11 calcstereo stereo=color"},
    {0, "SYMBOL", "fill white; mol CC[C@@H](C)CCC 2 3 50 11 calcstereo stereo=symbol"},
    {0, "NONE", "fill white; mol CC[C@@H](C)CCC 2 3 50 11 calcstereo stereo=off"},
    {0, "CH_YES", "fill white; mol CC[O-] 8 4 52 10"},
    {0, "CH_NO", "fill white; mol CCO 8 4 52 10"},
    {0, "IS_YES", "fill white; mol CC[18OH] 8 4 52 10"},
    {0, "IS_NO", "fill white; mol CCO 8 4 52 10"},
    {0, "EXACT", "fill white; mol CC 2 7 24 7 bond=1:up; @same; mol CC 40 7 62 7 bond=1:up"},
    {0, "IGNORE", "fill white; mol CC 2 7 24 7 bond=1:up; @same; mol CC 40 7 62 7"},
    {0, "REPLACE", "fill white; mol CC 2 7 24 7 bond=1:up; @same; mol CC 40 7 62 7 bond=1:down"},
    {0, "UNIQUE", "fill white; @semipolar; @differs; mol N=O 40 7 60 7"},
    {0, "ASDOUBLE", "fill white; @semipolar; @same; mol N=O 40 7 60 7"},
};

// One row gives four pictures: lit and dark, each in a small size with a thick rim and a larger
// size with a thin one.
struct TLightColor {
  const char* Name;  // as the light bitmaps are named
  // Six hex digits with red first, as RecipeColor reads them: "ff2020" is red 255, green 32 and
  // blue 32.
  const char* Colour;
};
// The generator uses picture names as file names, so changing the spelling of a Name here renames
// its PNG files. WHITE is also compared by its text in EditorPictures, where its thin dark light
// gets a name of its own.
const TLightColor LightColors[] = {{"RED", "ff2020"},    {"BLUE", "2040ff"},     {"GREEN", "10c010"},
                                   {"YELLOW", "ffe000"}, {"MANGENTA", "ff20ff"}, {"GRAY", "a0a0a0"},
                                   {"CYAN", "00e8ff"},   {"WHITE", "ffffff"}};

}  // namespace

// Keys are written without the "@", which PaintSteps strips before looking them up. Coordinates in
// a part are pixels of the whole picture and are not shifted, so a part lands in the same place
// wherever it is used; that is why a mark needed in two corners has two entries, such as "spark"
// and "spark2". No part has a "fill", so each paints over what the calling recipe has drawn, and
// the structure in "semipolar" takes the background colour of the caller.
const std::map<std::string, std::string>& PictureParts() {
  static const std::map<std::string, std::string> parts = {
      {"page", "poly black white 3 1 12 1 16 5 16 18 3 18; line 12 1 12 5 black; line 12 5 16 5 black"},
      {"spark", "line 14 3 19 3 orange; line 16 0 16 6 orange; line 14 1 18 5 orange; line 18 1 14 5 orange"},
      {"spark2",
       "line 12 16 19 16 orange; line 15 13 15 19 orange; line 13 14 17 18 orange; line 17 14 13 18 orange"},
      {"folder", "poly black yellow 1 5 6 5 8 7 16 7 16 17 1 17; poly black orange 4 10 19 10 16 17 1 17"},
      {"disk",
       "rect 2 2 18 18 black navy; rect 5 2 15 9 black white; rect 6 12 14 18 black silver; "
       "rect 11 13 13 17 navy navy"},
      {"pencil", "line 9 18 18 9 black 3; line 10 17 17 10 yellow; pixel 9 18 black"},
      {"printer",
       "rect 5 1 15 8 black white; rect 1 8 19 15 black silver; rect 5 13 15 19 black white; "
       "pixel 16 10 lime"},
      {"settings",
       "rect 11 0 19 8 black yellow; line 13 2 17 2 black; line 13 4 17 4 black; line 13 6 17 6 black"},
      {"settings2",
       "rect 9 9 19 19 black silver; line 11 12 17 12 black; rect 13 10 15 14 black white; "
       "line 11 16 17 16 black; rect 14 14 16 18 black white"},
      {"undo", "arc 4 4 17 17 17 10 4 10 navy 2; poly navy navy 0 9 8 9 4 14"},
      {"redo", "arc 2 4 15 17 15 10 2 10 navy 2; poly navy navy 11 9 19 9 15 14"},
      {"scissors",
       "ellipse 2 12 8 18 black none; ellipse 11 12 17 18 black none; line 6 13 14 1 black; "
       "line 13 13 5 1 black"},
      {"copy", "poly black white 2 1 9 1 12 4 12 13 2 13; poly black white 7 6 14 6 17 9 17 18 7 18"},
      {"paste",
       "rect 2 3 14 18 black brown; rect 5 1 11 5 black silver; poly black white 8 7 15 7 18 10 18 19 8 19"},
      {"tick", "line 9 14 12 17 green 2; line 12 17 18 8 green 2"},
      {"cursor", "poly black white 12 9 12 19 14 17 16 20 17 19 15 16 18 16"},
      {"compass",
       "ellipse 2 2 18 18 gray none; line 10 2 10 18 gray; line 2 10 18 10 gray; line 4 4 16 16 gray; "
       "line 16 4 4 16 gray; line 10 10 16 4 black 2; ellipse 8 8 12 12 black black"},
      {"periodic",
       "rect 0 3 4 7 black red; rect 16 3 20 7 black yellow; rect 0 6 4 10 black red; "
       "rect 3 6 7 10 black aqua; rect 10 6 14 10 black lime; rect 13 6 17 10 black lime; "
       "rect 16 6 20 10 black yellow; rect 0 9 4 13 black red; rect 3 9 7 13 black aqua; "
       "rect 6 9 10 13 black white; rect 9 9 13 13 black white; rect 12 9 16 13 black lime; "
       "rect 16 9 20 13 black yellow; rect 0 12 20 16 black white"},
      {"magnifier", "ellipse 1 1 14 14 black white; line 12 12 18 18 black 3"},
      {"move",
       "line 10 15 19 15 red; line 15 10 15 19 red; poly red red 15 9 13 11 17 11; poly red red 15 19 13 17 "
       "17 17; poly red red 9 15 11 13 11 17; poly red red 19 15 17 13 17 17"},
      {"rotate", "arc 9 9 20 20 20 14 14 9 red; arc 9 9 20 20 14 9 9 14 red; poly red red 7 12 11 12 9 16"},
      {"delete", "line 10 10 18 18 red 2; line 18 10 10 18 red 2"},
      {"brackets",
       "line 2 2 2 17 black; line 2 2 4 2 black; line 2 17 4 17 black; line 17 2 17 17 black; "
       "line 15 2 17 2 black; line 15 17 17 17 black; text 18 13 6 black n"},
      {"book", "rect 2 1 18 19 black navy; line 4 1 4 19 white"},
      {"same", "textbc 32 0 12 black ="},
      {"differs", "textbc 32 0 12 black =; line 29 11 35 2 red"},
      {"semipolar", "mol [NH3+][O-] 4 7 24 7 h=on"},
  };
  // The one static map is returned by reference, and PaintSteps depends on that: it compares an
  // iterator from one call with the end from another, which is valid only within the same map.
  return parts;
}

// The order of the list is glyphs, speed-bar pictures, options, then lights, and the generator
// writes its files and resource lines in that order. A new kind of picture needs its own loop
// here.
const std::vector<TPictureEntry>& EditorPictures() {
  // The lambda runs once, on the first call. If it throws, the static stays uninitialised and the
  // next call builds the list again from the start.
  static const std::vector<TPictureEntry> all = [] {
    std::vector<TPictureEntry> list;
    // Finds a row by searching the table from the top, so with two rows for one command the first
    // wins. The pointer leads into the constant table and stays valid.
    auto glyph = [](int command) -> const TRow* {
      for (const TRow& r : Glyphs)
        if (r.Command == command) return &r;
      // The two callers treat this differently: for a glyph a missing row is an error, for the
      // speed bar it means a numbered key.
      return nullptr;
    };
    // GlyphTable decides which glyphs exist, not the rows above. A row whose command is not in
    // GlyphTable yields no glyph entry, though one numbered 801 to 835 still yields a speed-bar
    // picture.
    for (const int16_t command : GlyphTable) {
      const TRow* r = glyph(command);
      // Stops the whole list instead of leaving a gap, so a command added to GlyphTable without a
      // row here is noticed on the first run of the generator, which prints this message and
      // returns 1.
      if (r == nullptr) throw EConvertError("no glyph for command " + std::to_string(command));
      // The size of 20 by 20 is the frame in which the glyph recipes place their coordinates.
      // Changing it would crop or leave space around the drawings, not scale them.
      list.push_back(
          {GlyphResourceName(command), TPictureKind::Glyph, command, r->Caption, 20, 20, r->Recipe});
    }
    // Both ends are included, which makes 35 pictures, M801 to M835, with no number left out.
    for (int command = 801; command <= 835; command++) {
      const AnsiString name = "M" + std::to_string(command);
      // Uses the same row as the glyph, so a command in this range that GlyphTable also lists gets
      // two entries with one recipe, told apart by kind and name.
      if (const TRow* r = glyph(command)) {
        list.push_back({name, TPictureKind::SpeedBar, command, r->Caption, 20, 20, r->Recipe});
      } else {
        // No editor command carries this number: a plain numbered key.
        const std::string number = std::to_string(command);
        // Command 808 has no row, for example, and gets "fill olive; rect 1 3 19 17 gray silver;
        // textbc 10 5 9 black 808". The caption is empty because there is no tool name to show.
        list.push_back({name, TPictureKind::SpeedBar, command, "", 20, 20,
                        "fill olive; rect 1 3 19 17 gray silver; textbc 10 5 9 black " + number});
      }
    }
    // The caption serves as name and caption alike, so option captions must differ from each other
    // and from the other picture names, or one PNG file would overwrite another.
    for (const TRow& r : Options)
      list.push_back({r.Caption, TPictureKind::Option, 0, r.Caption, 64, 14, r.Recipe});
    // Sixteen thick-rimmed lights come first, then sixteen thin-rimmed ones. Within each group the
    // colours follow the table, with lit before dark.
    for (const bool heavy : {true, false})
      for (const TLightColor& c : LightColors)
        for (const bool dark : {false, true}) {
          // This plain name is kept by the thin lit light alone: RED stays "RED", while the other
          // three variants are renamed below.
          AnsiString name = c.Name;
          // For RED the thick-rimmed names are "RED_LITE" and "DARK_RED_LITE", and the thin dark
          // one is "DARK_RED". The exception for WHITE holds only for the thin rim: its dark light
          // is "BLACK" there but "DARK_WHITE_LITE" here.
          if (heavy)
            name = (dark ? "DARK_" : "") + name + "_LITE";
          else if (dark)
            name = AnsiString(c.Name) == "WHITE" ? "BLACK" : "DARK_" + name;
          // Both sizes are odd, so the centre of the circle falls on the middle of a pixel (15 / 2
          // is 7.5, the middle of pixel 7) and the outline comes out even on all sides.
          const int size = heavy ? 15 : 17;
          // The thick dark RED light becomes "fill olive; light ff2020 dark 2" and the thin lit
          // one "fill olive; light ff2020 lit 1". The fill has to come first, as it sets the
          // colour that "light" puts around the circle. The blanks around the state word keep the
          // arguments apart.
          list.push_back({name, TPictureKind::Light, 0, name, size, size,
                          "fill olive; light " + std::string(c.Colour) + (dark ? " dark " : " lit ") +
                              (heavy ? "2" : "1")});
        }
    return list;
  }();
  // The list is not changed after it is built, so references to its entries stay good until the
  // program ends.
  return all;
}

// Each call starts from a bitmap of its own, so nothing drawn for one entry reaches the next. An
// EConvertError from the recipe passes through to the caller, and no image is returned.
QImage DrawPicture(const TPictureEntry& Entry) {
  TBitmap bitmap;
  // Full colour is needed for the lights, whose shading and blended edges produce many shades
  // between the named colours.
  bitmap.SetPixelFormat(pf32bit);
  // The size must be set before painting: "fill" covers the width and height it finds, and "light"
  // takes the smaller of the two as its diameter.
  bitmap.SetSize(Entry.Width, Entry.Height);
  PaintRecipe(bitmap, Entry.Recipe);
  // This format has no alpha channel, so the olive ground of the glyphs is saved as an ordinary
  // opaque colour. Whoever shows the picture has to treat that colour as transparent.
  return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}
