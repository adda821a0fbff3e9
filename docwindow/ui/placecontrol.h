#pragma once
// Moving and sizing a data control of a form page; its small buttons keep their place at its right
// edge.

#include <cstdint>

class TDataControl;

void PlaceDataControl(TDataControl* Control, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
