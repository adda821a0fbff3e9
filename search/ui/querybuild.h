#pragma once
// What building a query from the query form gives the search run for one database: the search
// objects, one for each worker thread and all made from the same values, and how the driver must
// run them.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/stringlist.h"
#include "search/histogramrow.h"
#include "search/searchobject.h"

class TSearchControl;

struct TBuiltQuery {
  // Empty when the query is not valid for the database.
  std::vector<std::unique_ptr<TSearchObject>> Objects;
  // With no objects: the database lacks a unit or list item the query names (the query itself may
  // be sound for other databases).
  bool NotInDatabase = false;
  // Read every record whole before it is tested.
  bool TestOpen = false;
  // Collect the likeness values and order the hits by them (sorting by matching).
  bool IsAccumulate = false;
  // The chosen field's position in the field list; -1 for none.
  int32_t FieldPosition = -1;
  // The search plug-in chosen for the field, else nil.
  TSearchControl* SearchPlugin = nullptr;
  // The histogram lists of a label search that asks for a histogram, else nil.
  std::unique_ptr<std::vector<THistogramRow>> HistoData;
  std::unique_ptr<TStringList> HistoStrings;
};
