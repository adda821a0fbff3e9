#include "drawing/layerservices.h"

#include "drawing/editedmolecule.h"
#include "molecule/drawingservices.h"

void RegisterDrawingLayerServices() {
  TDrawingServices services;
  services.CalculateAllIndeces = [](TSimpleMolecule& Source) {
    TEditedMolecule work;
    return work.CalculateAllIndeces(Source);
  };
  RegisterDrawingServices(std::move(services));
}
