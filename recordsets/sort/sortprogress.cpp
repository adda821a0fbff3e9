/*
 * Keeps one set of hooks for the whole program, made empty on first call.
 */
#include "recordsets/sort/sortprogress.h"

TSortProgressHooks& SortProgressHooks() {
  static TSortProgressHooks hooks;
  return hooks;
}
