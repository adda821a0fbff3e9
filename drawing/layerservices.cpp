#include "drawing/layerservices.h"

#include "drawing/editedmolecule.h"
#include "drawing/generatecoordinates.h"
#include "molecule/drawingservices.h"

void RegisterDrawingLayerServices() {
  TDrawingServices services;
  services.CalculateAllIndeces = [](TSimpleMolecule& Source) {
    TEditedMolecule work;
    return work.CalculateAllIndeces(Source);
  };
  services.GenerateCoordinates = [](TSimpleMolecule& Mol) { GenerateCoordinates(Mol); };
  RegisterDrawingServices(std::move(services));
}
