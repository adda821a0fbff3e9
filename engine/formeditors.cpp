/*
 * Holds the one shared set of editors, built on first call.
 */
#include "engine/formeditors.h"

TFormEditors& FormEditors() {
  static TFormEditors editors;
  return editors;
}
