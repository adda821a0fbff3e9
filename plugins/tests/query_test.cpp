// The query functions of the nine registries on records put in directly: an index outside the
// records leaves the buffers alone, a DLL name longer than BufSize makes the query false.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "plugins/custdata.h"
#include "plugins/custdialog.h"
#include "plugins/custfind.h"
#include "plugins/custfmt.h"
#include "plugins/custgraf.h"
#include "plugins/custhelp.h"
#include "plugins/custimp.h"
#include "plugins/custserv.h"
#include "plugins/custstr.h"
#include "plugins/tests/testlibraries.h"

namespace {

// Each buffer has one element more than this for the terminating zero. Four buffers suffice
// because the window kind, which has the most texts, needs four.
constexpr int32_t kBufSize = 1000;
using TBuffers = std::array<std::array<char, kBufSize + 1>, 4>;

// Every Query puts the DLL name into the first buffer, whatever the order of the other outputs.
// The tests rely on this when they read buffers[0].
struct TQueryCase {
  const char* Name;
  // Appends one record whose DLL name is the argument.
  std::function<void(const AnsiString&)> Add;
  // Runs the kind's query on the buffers (as many as the kind has texts).
  std::function<bool(int32_t Index, int32_t BufSize, TBuffers&)> Query;
};

// A registry is covered as soon as it has an entry here, since both parameterised tests run once
// for each entry. A record sets just the fields its query needs; the graphic one has a bitmap
// stream because a successful query is expected to return a block.
const TQueryCase kCases[] = {
    {"Data", [](const AnsiString& dll) { CustomDataRegistry->Append({.FDLLName = dll, .FFieldName = "F"}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       TGUID id;
       bool f[5];
       return GetCustomDataInfo(i, n, id, b[0].data(), b[1].data(), b[2].data(), f[0], f[1], f[2], f[3],
                                f[4]);
     }},
    {"Graphic",
     [](const AnsiString& dll) { CustomGraphicRegistry->Append({.FDLLName = dll, .FBitmapStream = "BM"}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       TGUID id;
       int32_t v[4];
       HGLOBAL bitmap = nullptr;
       bool f[2];
       const bool result = GetCustomGraphicInfo(i, n, id, b[0].data(), b[1].data(), b[2].data(), v[0], v[1],
                                                v[2], v[3], bitmap, f[0], f[1]);
       EXPECT_EQ(bitmap != nullptr, result);  // no block to leak when the query fails
       GlobalFree(bitmap);
       return result;
     }},
    {"Service", [](const AnsiString& dll) { CustomServiceRegistry->Append({.FDLLName = dll}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       return GetCustomServiceInfo(i, n, b[0].data(), b[1].data(), b[2].data());
     }},
    {"Search", [](const AnsiString& dll) { CustomSearchRegistry->Append({.FDLLName = dll}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       // This kind has two texts, the fewest of all, so the third and fourth buffers keep their
       // marks.
       int32_t v[4];
       TGUID id;
       return GetCustomSearchInfo(i, n, b[0].data(), b[1].data(), v[0], v[1], v[2], v[3], id);
     }},
    {"Format", [](const AnsiString& dll) { CustomFormatRegistry->Append({.FDLLName = dll}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       int32_t v[6];
       return GetCustomFormatInfo(i, n, b[0].data(), b[1].data(), b[2].data(), v[0], v[1], v[2], v[3], v[4],
                                  v[5]);
     }},
    {"Help", [](const AnsiString& dll) { CustomHelpRegistry->Append({.FDLLName = dll}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       return GetCustomHelpInfo(i, n, b[0].data(), b[1].data(), b[2].data());
     }},
    {"Structure", [](const AnsiString& dll) { CustomStructureRegistry->Append({.FDLLName = dll}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       int32_t type;
       return GetCustomStructureInfo(i, n, b[0].data(), b[1].data(), b[2].data(), type);
     }},
    {"ImportExport", [](const AnsiString& dll) { CustomImportExportRegistry->Append({.FDLLName = dll}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       int32_t type;
       return GetCustomImportExportInfo(i, n, b[0].data(), b[1].data(), b[2].data(), type);
     }},
    {"Window", [](const AnsiString& dll) { CustomWindowRegistry->Append({.FDLLName = dll}); },
     [](int32_t i, int32_t n, TBuffers& b) {
       int32_t v[4];
       bool f[2];
       return GetCustomWindowInfo(i, n, b[0].data(), b[1].data(), b[2].data(), b[3].data(), v[0], v[1], v[2],
                                  v[3], f[0], f[1]);
     }},
};

// The registries are global and each test expects its own records to start at index 1, so they are
// emptied before and after.
class RegistryQuery : public ::testing::TestWithParam<TQueryCase> {
 protected:
  void SetUp() override { ClearPluginRegistries(); }
  void TearDown() override { ClearPluginRegistries(); }

  // The buffers are filled to the last element, without a terminating zero, so one written byte is
  // enough to make them differ from a fresh set.
  static TBuffers Marked() {
    TBuffers buffers;
    for (auto& buffer : buffers) buffer.fill('x');
    return buffers;
  }
};

TEST_P(RegistryQuery, IndexOutsideTheRecordsLeavesTheBuffers) {
  GetParam().Add("/opt/zarn/one.so");
  // With one record, 1 is the sole valid index: 0 lies just below the range, 2 just above it, and
  // -1 stands for negative values.
  for (int32_t index : {0, 2, -1}) {
    TBuffers buffers = Marked();
    EXPECT_FALSE(GetParam().Query(index, kBufSize, buffers)) << index;
    EXPECT_EQ(buffers, Marked()) << index;
  }
}

TEST_P(RegistryQuery, NameOfExactlyBufSizeFitsAndOneLongerFails) {
  // The slash and 999 letters make exactly 1000 characters, whose terminating zero takes the last
  // element of the buffer. The second record, with "b" added, has 1001 and is one too long.
  const AnsiString fits = "/" + std::string(kBufSize - 1, 'a');
  GetParam().Add(fits);
  GetParam().Add(fits + "b");
  TBuffers buffers = Marked();
  ASSERT_TRUE(GetParam().Query(1, kBufSize, buffers));
  // The marks contain no zero, so reading the buffer as text also needs the query to have ended
  // it.
  EXPECT_EQ(std::string(buffers[0].data()), fits);
  buffers = Marked();
  // This failure differs from that of a bad index: the record exists, so the buffers are cleared
  // before the name turns out too long, and the marks are gone.
  EXPECT_FALSE(GetParam().Query(2, kBufSize, buffers));
  EXPECT_STREQ(buffers[0].data(), "");  // filled with zeros, then nothing copied
  EXPECT_STREQ(buffers[1].data(), "");
}

INSTANTIATE_TEST_SUITE_P(Registries, RegistryQuery, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(RegistryCount, IsZeroWithoutARegistry) {
  // Moving the pointer out leaves the global one null, the state in which the count and the query
  // have to answer 0 and false.
  std::unique_ptr<TCustomHelp> registry = std::move(CustomHelpRegistry);
  EXPECT_EQ(CustomHelpCount(), 0);
  // Eight elements go with the size 7 passed below, again one more for the terminating zero.
  char name[8], title[8], file[8];
  EXPECT_FALSE(GetCustomHelpInfo(1, 7, name, title, file));
  // The registry has to go back, because other tests in this program append to it through the
  // global pointer. The checks above are EXPECTs, so a failure does not skip this line.
  CustomHelpRegistry = std::move(registry);
}

}  // namespace
