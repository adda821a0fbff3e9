/*
 * Fills one table with the drawing layer's functions and moves it into the registry of the
 * molecule model.
 */
#include "drawing/layerservices.h"

#include "drawing/editedmolecule.h"
#include "drawing/generatecoordinates.h"
#include "drawing/layoutclashes.h"
#include "drawing/overlaps.h"
#include "molecule/drawingservices.h"

void RegisterDrawingLayerServices() {
  TDrawingServices services;
  services.CalculateAllIndeces = [](TSimpleMolecule& Source) {
    // A member function needs an object, so a fresh scratch molecule serves each call.
    TEditedMolecule work;
    return work.CalculateAllIndeces(Source);
  };
  services.CountLayoutClashes = CountLayoutClashes;
  services.MirrorFragmentAtBond = MirrorFragmentAtBond;
  services.GenerateCoordinates = GenerateCoordinates;
  RegisterDrawingServices(std::move(services));
}
