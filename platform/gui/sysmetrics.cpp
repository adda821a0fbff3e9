/*
 * Answers metric queries from two sources: screen sizes are read from the global Screen at the
 * time of the call, and everything else comes from a constant table.
 */
#include "platform/gui/sysmetrics.h"

#include "platform/gui/application.h"

namespace {

struct TMetric {
  int32_t Index;
  int32_t Value;
};

constexpr TMetric kFixed[] = {
    {SM_CYCAPTION, 23}, {SM_CXBORDER, 1},   {SM_CYBORDER, 1},   {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3}, {SM_CXFRAME, 4},    {SM_CYFRAME, 4},    {SM_CXSIZE, 36},
    {SM_CYSIZE, 22},    {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17},
};

int32_t Fixed(int32_t index) {
  for (const TMetric& m : kFixed)
    if (m.Index == index) return m.Value;
  return 0;
}

}  // namespace

int32_t GetSystemMetrics(int32_t Index) {
  switch (Index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return Screen ? Screen->Width() : 0;
    case SM_CYSCREEN:
      return Screen ? Screen->Height() : 0;
    case SM_CYFULLSCREEN:
      // A screen 1024 high gives 1024 - 23 = 1001; before Screen exists the answer is 0.
      return Screen ? Screen->Height() - Fixed(SM_CYCAPTION) : 0;
    default:
      return Fixed(Index);
  }
}
