// A data-type plug-in that draws its values as pictures, for the picture box's tests. A value is a
// text "W H R label": the picture's size in hundredths of a millimetre and its resolution (each
// kept as proposed when missing or 0), then a label drawn as a bar chart, one bar per character.
// The tests hold the drawing back: while a gate is closed, drawings on other threads than the one
// that closed it wait until the test lets a number of them pass, so a test sees a slow plug-in
// without sleeping, and the program's own thread still draws at once.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/hostabi.h"

#define TP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

const TGUID kID{0x5A4E0107u, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};

std::mutex gLock;
std::condition_variable gSignal;
bool gHeld = false;
std::thread::id gHolder;
int32_t gPasses = 0;  // drawings the test let through while held
std::atomic<int32_t> gStarted{0}, gFinished{0};
std::string gLastDrawn;

void Put(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An enhanced metafile of WidthMM x HeightMM hundredths of a millimetre, drawn in pixels at 96 per
// inch: a white frame and one coloured bar for each character of the label, as high as the
// character's code allows.
std::vector<uint8_t> Chart(int32_t WidthMM, int32_t HeightMM, const std::string& Label) {
  const auto w = static_cast<uint32_t>(std::max(WidthMM, 100) * 96 / 2540);
  const auto h = static_cast<uint32_t>(std::max(HeightMM, 100) * 96 / 2540);
  std::vector<uint8_t> records;
  auto record = [&records](uint32_t type, std::vector<uint32_t> words) {
    Put(records, type);
    Put(records, static_cast<uint32_t>(8 + 4 * words.size()));
    for (uint32_t word : words) Put(records, word);
  };
  const uint32_t colours[] = {0x00D07020, 0x002090E0, 0x0030B040, 0x004040D0};
  record(39, {1, 0, 0x00FFFFFF, 0});  // EMR_CREATEBRUSHINDIRECT: white
  record(37, {1});                    // EMR_SELECTOBJECT
  record(43, {0, 0, w - 1, h - 1});   // EMR_RECTANGLE
  const auto n = static_cast<uint32_t>(Label.size());
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t left = 2 + i * (w - 4) / n, right = 2 + (i + 1) * (w - 4) / n - 2;
    const uint32_t top = h - 2 - (h - 4) * (static_cast<uint8_t>(Label[i]) % 32 + 1) / 33;
    record(39, {2 + i, 0, colours[i % 4], 0});
    record(37, {2 + i});
    record(43, {left, top, right, h - 2});
  }
  record(14, {0, 16, 20});  // EMR_EOF
  std::vector<uint8_t> out;
  const uint32_t total = 88 + static_cast<uint32_t>(records.size());
  for (uint32_t word : {1u, 88u, 0u, 0u, w - 1, h - 1, 0u, 0u, static_cast<uint32_t>(WidthMM),
                        static_cast<uint32_t>(HeightMM), 0x464D4520u, 0x10000u, total, 2u + n})
    Put(out, word);
  Put(out, 2 + n);  // nHandles (u16) and the reserved u16
  for (uint32_t word : {0u, 0u, 0u, 1024u, 768u, 271u, 203u}) Put(out, word);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

HGLOBAL BlockWith(const std::string& s) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, s.size());
  if (!s.empty()) std::memcpy(GlobalLock(block), s.data(), s.size());
  GlobalUnlock(block);
  return block;
}

std::string Content(HGLOBAL block) {
  if (!block) return {};
  std::string s(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  return s;
}

}  // namespace

TP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kID;
}

TP_EXPORT const char* GetDataDescription() {
  return "Bar chart\r\nReverse bars\r\nRemove bars\r\n";
}

TP_EXPORT HGLOBAL GetMetafile(int32_t DataSize, const void* Data, const void*, int32_t* Width,
                              int32_t* Height, int32_t* Resolution) {
  ++gStarted;
  const std::string value(static_cast<const char*>(Data),
                          Data && DataSize > 0 ? static_cast<size_t>(DataSize) : 0);
  {
    std::unique_lock lock(gLock);
    if (std::this_thread::get_id() != gHolder) {
      gSignal.wait(lock, [] { return !gHeld || gPasses > 0; });
      if (gHeld) --gPasses;
    }
  }
  int32_t w = 0, h = 0, r = 0, used = static_cast<int32_t>(value.size());
  char label[64] = {};
  const int read = std::sscanf(value.c_str(), "%d %d %d %n", &w, &h, &r, &used);
  if (read == 3) std::snprintf(label, sizeof label, "%s", value.c_str() + used);
  if (read == 3 && w > 0) *Width = w;
  if (read == 3 && h > 0) *Height = h;
  if (read == 3 && r > 0) *Resolution = r;
  const std::vector<uint8_t> chart = Chart(*Width, *Height, read == 3 ? label : value);
  {
    std::lock_guard lock(gLock);
    gLastDrawn = value;
  }
  ++gFinished;
  return BlockWith(std::string(chart.begin(), chart.end()));
}

// The edit appends "!" to the value; an empty value becomes "E".
TP_EXPORT ZarnBool EditData(int32_t, HGLOBAL* Data) {
  const std::string value = Content(*Data);
  GlobalFree(*Data);
  *Data = BlockWith(value.empty() ? "E" : value + "!");
  return 1;
}

// Verb 1 reverses the value's characters, verb 2 removes the value.
TP_EXPORT ZarnBool ExecuteVerb(int32_t, HGLOBAL* Data, int32_t Verb) {
  std::string value = Content(*Data);
  GlobalFree(*Data);
  *Data = nullptr;
  if (Verb != 1) return 1;
  value.assign(value.rbegin(), value.rend());
  *Data = BlockWith(value);
  return 1;
}

// Closes the gate (drawings wait) or opens it (every waiting drawing goes on).
TP_EXPORT void TestHold(ZarnBool Held) {
  {
    std::lock_guard lock(gLock);
    gHeld = Held != 0;
    gHolder = std::this_thread::get_id();
    gPasses = 0;
  }
  gSignal.notify_all();
}

// Lets Count drawings pass the closed gate.
TP_EXPORT void TestPass(int32_t Count) {
  {
    std::lock_guard lock(gLock);
    gPasses += Count;
  }
  gSignal.notify_all();
}

// The drawings begun and ended since the library was loaded, and the value drawn last.
TP_EXPORT int32_t TestStarted() {
  return gStarted;
}
TP_EXPORT int32_t TestFinished() {
  return gFinished;
}
TP_EXPORT void TestLastDrawn(char* Buffer, int32_t Size) {
  std::lock_guard lock(gLock);
  std::snprintf(Buffer, static_cast<size_t>(Size), "%s", gLastDrawn.c_str());
}
