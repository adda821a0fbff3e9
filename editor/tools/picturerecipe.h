#pragma once
// Pictures drawn from short text recipes, so that a table can say in one line what each of the
// editor's bitmaps shows. A recipe is a list of steps separated by ";", each a word and its
// arguments separated by blanks; coordinates are pixels of the picture:
//   fill COLOUR                          the whole picture
//   mol SMILES X1 Y1 X2 Y2 [OPTION...]   a structure laid out and drawn by the molecule drawing,
//                                        fitted into the rectangle; options below
//   line X1 Y1 X2 Y2 COLOUR [WIDTH]      a straight line
//   dots X1 Y1 X2 Y2 COLOUR              every second pixel of a line
//   arrow X1 Y1 X2 Y2 COLOUR             a line with a filled head at X2, Y2
//   rect X1 Y1 X2 Y2 PEN BRUSH           a rectangle ("none" leaves the inside)
//   ellipse X1 Y1 X2 Y2 PEN BRUSH        an ellipse in the rectangle
//   arc X1 Y1 X2 Y2 X3 Y3 X4 Y4 COLOUR   an arc of the ellipse in the first rectangle, counter-
//                                        clockwise from the ray to (X3, Y3) to the ray to (X4, Y4)
//   poly PEN BRUSH X1 Y1 X2 Y2 ...       a closed polygon
//   text X Y HEIGHT COLOUR TEXT          TEXT ("_" for a blank) in Arial of HEIGHT pixels, top-left
//                                        at X, Y; "textb" writes it bold, "textc" centres it on X
//   pixel X Y COLOUR                     one pixel
//   light COLOUR lit|dark RIM            a shaded round light filling the picture, with a rim of
//                                        RIM pixels, on the colour of the last "fill"
//   @NAME                                the steps of the named recipe part (PictureParts)
// Structure options: font=N label height in pixels (8); h=on|off|hetero hydrogens (off); stereo=color|symbol|
// off stereo marks; space=small|normal|large double-bond spacing; nostereobonds; bond=K:TYPE with
// TYPE single, double, triple, up, down, either, any, arom, sd, sa, da; charge=A:N; iso=A:N (mass
// number); rl=A:N radical; rot=DEGREES turns the laid-out structure; calcstereo perceives R/S and
// E/Z before drawing.
// Colours: black, white, gray, silver, red, maroon, green, lime, blue, navy, yellow, olive, teal,
// aqua, fuchsia, purple, orange, brown, or a hex value RRGGBB.

#include <map>
#include <string>

#include "platform/graphics/color.h"

class TBitmap;

// The colour of a recipe colour word; EConvertError for an unknown word.
TColor RecipeColor(const std::string& word);
// The named recipe parts that "@NAME" steps use.
const std::map<std::string, std::string>& PictureParts();
// Draws the recipe on the bitmap; EConvertError names the step that fails to parse.
void PaintRecipe(TBitmap& Bitmap, const std::string& Recipe);
