// Damaged data files of a source: every batch operation raises an error or ends the file at the damage,
// never reads past what the file holds (AddressSanitizer watches), and never leaves a partial record in
// a database it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/programoptions.h"
#include "platform/rtl/msgbox.h"
#include "recordsets/alternativeids.h"
#include "recordsets/catalogue.h"
#include "recordsets/idlookupfiles.h"
#include "recordsets/mergedatabases.h"
#include "recordsets/supplierdata.h"
#include "recordsets/tests/cataloguefixture.h"

namespace {

namespace fs = std::filesystem;

// Apply edits the file image in place and needs it non-empty, because the damages take r() %
// b.size() or replace the first four bytes. Draws come from the generator passed in, so a seed
// always gives the same damage.
struct TDamage {
  const char* Name;
  std::function<void(std::string& Bytes, std::mt19937& Random)> Apply;
};

// A data file starts with the length word of its first record, which the two length damages
// overwrite: little-endian FF FF FF 7F is 2147483647, and 00 00 00 80 is -2147483648. The explicit
// count 4 matters, since without it the second literal would end at its leading zero byte. Cutting
// short keeps 0 to size - 1 bytes, so at least one is lost and the file may end up empty.
const std::vector<TDamage> kDamages = {
    {"cut short", [](std::string& b, std::mt19937& r) { b.resize(r() % b.size()); }},
    {"a huge length", [](std::string& b, std::mt19937&) { b.replace(0, 4, "\xFF\xFF\xFF\x7F", 4); }},
    {"a negative length", [](std::string& b, std::mt19937&) { b.replace(0, 4, "\x00\x00\x00\x80", 4); }},
    {"bytes flipped",
     [](std::string& b, std::mt19937& r) {
       // At most 12 bytes change, as a position can be drawn twice; the size stays the same.
       for (int i = 0; i < 12; ++i) b[r() % b.size()] = static_cast<char>(r());
     }},
    {"garbage", [](std::string& b, std::mt19937& r) {
       for (char& c : b) c = static_cast<char>(r());
     }}};

class CatalogueDamageTest : public testing::TestWithParam<TDamage> {
 protected:
  void SetUp() override {
    // This option outlives the test, so TearDown clears it again.
    ProgramOptions().SupplierDirectory = folder.Path("out");
    const std::vector<TFieldSpec> fields{{"CompoundID"},
                                         {"AlternativeID"},
                                         {"SupplierName", ftv::ANSIString, 1},
                                         {"SupplierIDs", ftv::ANSIString, 1}};
    for (const char* name : {"src", "dst"}) folder.Create(name, fields);
    folder.Create("imp", {{"supplierName", ftv::Text}});
    // The argument k % 3 + 1 runs 2, 3, 1, 2 and so on from record 1. Both "src" and "dst" use
    // this filler, so Z1 to Z3 occur in both.
    const TFillRecord fill = [](TFullEntryContent& r, int32_t k) {
      r.EntryContent(0)->FMolecule = TTestDatabase::Chain(k % 3 + 1);
      SetText(r, "CompoundID", "Z" + std::to_string(k));
      SetRows(r, "SupplierName", {"a", "b"});
      SetRows(r, "SupplierIDs", {"1", "2"});
    };
    folder.Write("src", 0, 1, 20, fill);
    folder.Write("dst", 0, 1, 3, fill);
    folder.Write("imp", 0, 1, 20, [](TFullEntryContent& r, int32_t k) {
      r.EntryContent(0)->FMolecule = TTestDatabase::Chain(k % 3 + 1);
      r.ContentFromName("supplierName")->FText = std::make_unique<AnsiString>("s" + std::to_string(k));
    });
    std::ofstream(folder.Path("ids.txt")) << "ID\nZ1\nZ2\n";
    std::ofstream(folder.Path("alt.txt")) << "ALT\nA.1\nA.2\n";
    fs::create_directories(folder.Path("out"));
  }
  void TearDown() override { ProgramOptions().SupplierDirectory.clear(); }

  // The full open's offer to repair a damaged file is declined.
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Takes the pointer from boxes and so has to be declared after it, as members are constructed in
  // declaration order.
  TScopedMessageBoxPresenter scope{boxes};
  TCatalogueFolder folder;
};

TEST_P(CatalogueDamageTest, OperationsRaiseOrStopAtTheDamage) {
  // Read once before any damage, so that each seed starts from intact bytes and not from what the
  // previous seed or its operations left.
  const std::string intact = ReadBytes(folder.DataFile("src", 0)),
                    imported = ReadBytes(folder.DataFile("imp", 0));
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::string bytes = intact;
    GetParam().Apply(bytes, random);
    std::ofstream(folder.DataFile("src", 0), std::ios::binary | std::ios::trunc) << bytes;
    bytes = imported;
    // The generator runs on from the damage to "src", so "imp" gets other random draws under the
    // same seed.
    GetParam().Apply(bytes, random);
    std::ofstream(folder.DataFile("imp", 0), std::ios::binary | std::ios::trunc) << bytes;
    // The operations run in this order on the same damaged files, so a later one sees what an
    // earlier one wrote. Opening "src" belongs inside the last lambda, where an error raised by
    // the open itself is caught too.
    const std::vector<std::function<void()>> operations = {
        [&] { BuildFileIDLookupFiles(folder.Path("src"), nullptr); },
        [&] { ImportSupplierData(folder.Path("imp"), folder.Path("out"), nullptr); },
        [&] { AppendDatabaseParts(folder.Path("dst"), folder.Path("src"), nullptr); },
        [&] {
          AssignAlternativeIDs(folder.Path("src"), folder.Path("ids.txt"), folder.Path("alt.txt"), nullptr);
        },
        [&] {
          const auto db = folder.Open("src");
          BuildIDLookupFiles(*db, nullptr);
          WriteSupplierList(*db, nullptr);
        },
    };
    for (const auto& operation : operations) {
      // Each operation has its own try, so an error in one does not skip the rest. Only Exception
      // is accepted: a std::bad_alloc from a huge length, for example, would still fail the test.
      try {
        operation();
      } catch (const Exception&) {
        // A clear error is as good as stopping at the damage.
      }
    }
    // The database appended to holds whole records only.
    int64_t records = 0;
    TRawRecords raw(folder.DataFile("dst", 0));
    const char* record = nullptr;
    size_t size = 0;
    while (raw.Next(record, size)) ++records;
    EXPECT_FALSE(raw.Cut());
    // Only a lower bound holds: the three records from SetUp must survive, while "dst" is not
    // restored between seeds and may grow with each append.
    EXPECT_GE(records, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Damages, CatalogueDamageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<TDamage>& Param) {
                           // GoogleTest allows only letters, digits and underscores in parameter
                           // names, so "cut short" becomes "cut_short".
                           std::string name = Param.param.Name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
