#pragma once
// Hands the molecule model the drawing layer's implementations of the services it declares
// (molecule/drawingservices.h). The program's start-up and the test programs that need the real
// services call it once before any molecule asks for them.

void RegisterDrawingLayerServices();
