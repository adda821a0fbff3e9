#pragma once
// The targets registered in the test build, by name.

#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzztarget.h"

std::vector<std::pair<std::string, TFuzzEntry>>& FuzzTargets();
