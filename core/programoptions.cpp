#include "core/programoptions.h"

TProgramOptions& ProgramOptions() {
  static TProgramOptions options;
  return options;
}
