// A database is written only while its file set is whole and no one else writes it: a damaged or
// missing file, or another writer (another process, or this one by another name), makes the open
// read-only with a message, and nothing of the set changes; the writer's lock goes with its process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "engine/enginewindows.h"
#include "engine/tests/convertfixture.h"
#include "engine/tests/killharness.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/rewritefixture.h"
#include "engine/tests/structuredatabase.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/filelock.h"
#include "platform/rtl/msgbox.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRecords = 6;
constexpr char kLockFile[] = ".chem.lock";

class FileSetTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
    Make(d, 46000.5, 1, kRecords);
    // The first open writes the address caches and the index: the set as a user has it.
    Open().reset();
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  // The definition of a test database made on Created and Count records from First on in both
  // tables.
  static void Make(TTestDatabase& D, double Created, int32_t First, int32_t Count) {
    D.db.FDBFormContent = std::make_unique<TFullFormContent>();
    D.db.FDBTableContent = std::make_unique<TFullTableContent>();
    D.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    D.db.FCreateDate = Created;
    ASSERT_TRUE(D.db.SaveDBFile("", 11));
    D.WriteFile(0, 0, First, Count, true);
    D.WriteFile(1, 0, First, Count, true);
  }

  // The files of another database, made later than this one's, with 3 records: of the same fields,
  // or with a text field more in the main table and an integer more in the sub-table.
  static std::map<std::string, std::string> ForeignFiles(TTestDatabase& Other, bool OtherFields) {
    if (OtherFields) {
      Other.AddField("Code", ftv::ANSIString, 5004, 0);
      Other.AddField("Mass", ftv::Integer, 5005, 1);
    }
    Make(Other, 46100.25, 40, 3);
    // Opened once, so that it has its address caches and index too.
    std::make_unique<TDBManager>(nullptr, nullptr, Other.db.BaseName(), nullptr, "", false, false).reset();
    return Other.Files();
  }

  std::unique_ptr<TDBManager> Open() {
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  }
  std::map<std::string, std::string> Set() const { return d.Files(); }
  static std::map<std::string, std::string> WithoutCaches(std::map<std::string, std::string> Files) {
    std::erase_if(Files,
                  [](const auto& f) { return f.first.ends_with(".adb") || f.first.ends_with(".idx"); });
    return Files;
  }
  void Restore(const std::map<std::string, std::string>& Files) {
    for (const auto& entry : fs::directory_iterator(d.Folder()))
      if (entry.path().filename() != kLockFile) fs::remove(entry.path());
    for (const auto& [name, bytes] : Files) WriteBytes(d.Folder() + "/" + name, bytes);
  }
  // Every record as "name|count|note|atoms", its sub-table note and its structure included; "-"
  // for a field the open left out.
  static std::string Records(TDBManager& DB) {
    std::string text;
    for (int32_t r = 1; r <= DB.NTotalPhysical(); ++r) {
      if (!DB.ReadEntry(r)) return text + "unreadable " + std::to_string(r);
      const TFullEntryContent& c = *DB.FOneEntry;
      const auto field = [&c](int32_t Field, const std::function<std::string(const TSingleEntry&)>& Value) {
        const TSingleEntry* e = c.EntryContent(static_cast<uint32_t>(Field));
        return e ? Value(*e) : std::string("-");
      };
      const auto firstText = [](const TSingleEntry& e) { return e.FS[0]; };
      text += field(kNameField, firstText) + "|" +
              field(kCountField, [](const TSingleEntry& e) { return std::to_string(e.FL[0]); }) + "|" +
              field(kNoteField, firstText) + "|" +
              field(kStructureField,
                    [](const TSingleEntry& e) {
                      return std::to_string(e.FMolecule ? e.FMolecule->FAtom->NAtoms() : 0u);
                    }) +
              "\n";
    }
    return text;
  }
  // The records that a repair's summary lists for data file Name as standing in empty.
  static std::set<int32_t> ListedRecords(const std::string& Summary, const std::string& Name) {
    std::set<int32_t> records;
    const size_t list = Summary.find("Empty records stand in for the damaged records:");
    if (list == std::string::npos) return records;
    const size_t line = Summary.find("\r\n" + Name + ": ", list);
    if (line == std::string::npos) return records;
    const size_t from = line + 2 + Name.size() + 2, to = Summary.find('\r', from);
    std::istringstream ranges(Summary.substr(from, to == std::string::npos ? to : to - from));
    for (std::string range; std::getline(ranges, range, ',');) {
      const size_t dash = range.find('-');
      const int32_t first = std::stoi(range),
                    last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
      for (int32_t r = first; r <= last; ++r) records.insert(r);
    }
    return records;
  }
  // The set with its structure field unindexed (sound), and the same with that field's
  // "protected" bit set as well (damaged): there its structures read empty, and nothing tells.
  std::pair<std::map<std::string, std::string>, std::map<std::string, std::string>> UnreadableStructure() {
    std::string plain, unindexed, flagged;
    {
      const auto db = Open();
      const auto fieldList = [&db] {
        TMemoryStream fields;
        EXPECT_GE(db->FDBContent->SaveToStream(fields, 0, 11), 0);
        return std::string(static_cast<const char*>(fields.Memory()), static_cast<size_t>(fields.Size()));
      };
      plain = fieldList();
      db->FDBContent->GetItem(kStructureField)->TypeFlag &= static_cast<uint8_t>(~tfIndex);
      unindexed = fieldList();
      db->FDBContent->GetItem(kStructureField)->TypeFlag |= tfProtected;
      flagged = fieldList();
    }
    const auto definition = [&](const std::string& Fields) {
      std::string bytes = Set().at("chem.zov");
      const size_t at = bytes.find(plain);
      EXPECT_NE(at, std::string::npos);
      return bytes.replace(at, plain.size(), Fields);
    };
    auto sound = WithoutCaches(Set());
    sound["chem.zov"] = definition(unindexed);
    auto damaged = sound;
    damaged["chem.zov"] = definition(flagged);
    return {sound, damaged};
  }
  // The seeded series of one-bit changes of a field definition: ZARN_MUTATION_SEED and
  // ZARN_MUTATION_RUNS choose a longer one than CI's.
  struct TMutations {
    uint32_t First = 1, Runs = 24;
  };
  static TMutations Mutations() {
    const char* seedText = std::getenv("ZARN_MUTATION_SEED");
    const char* runsText = std::getenv("ZARN_MUTATION_RUNS");
    TMutations m;
    if (seedText) m.First = static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10));
    if (runsText) m.Runs = static_cast<uint32_t>(std::strtoul(runsText, nullptr, 10));
    return m;
  }
  // Restores Pristine with one bit changed, as seed Seed picks it, in the main definition's field
  // list (three times in four) or anywhere in the sub-table's definition; says which.
  std::string Mutate(const std::map<std::string, std::string>& Pristine, uint32_t Seed) {
    std::string fieldList;
    {
      Restore(Pristine);
      const auto db = Open();
      TMemoryStream fields;
      EXPECT_GE(db->FDBContent->SaveToStream(fields, 0, 11), 0);
      fieldList.assign(static_cast<const char*>(fields.Memory()), static_cast<size_t>(fields.Size()));
    }
    const size_t listAt = Pristine.at("chem.zov").find(fieldList);
    EXPECT_NE(listAt, std::string::npos);
    std::mt19937 random(Seed);
    const std::string name = random() % 4 == 0 ? "chem_1.dbp" : "chem.zov";
    std::string bytes = Pristine.at(name);
    const size_t at = name == "chem.zov" ? listAt + random() % fieldList.size() : random() % bytes.size();
    const int bit = static_cast<int>(random() % 8);
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
    Restore(Pristine);
    WriteBytes(d.Folder() + "/" + name, bytes);
    return "seed " + std::to_string(Seed) + ": " + name + " byte " + std::to_string(at) + " bit " +
           std::to_string(bit);
  }
  std::vector<AnsiString> Boxes() const {
    std::vector<AnsiString> texts;
    for (const TMessageBoxRequest& r : boxes->Requests()) texts.push_back(r.Text);
    return texts;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
};

// Where a case's file comes from when another database's takes its place.
enum class Foreign { None, Twin, OtherFields };

struct DamageCase {
  const char* Name;
  const char* File;  // the file damaged, named in the message
  const char* What;  // what the message says of it; "" where the open offers the repair instead
  std::function<void(const std::string& Path, const std::string& Bytes)> Damage;
  // The damage: the file of that name of another database (Bytes are then that file's).
  Foreign From = Foreign::None;
  // The count and the sub-table's note are indexed too, so that the index files keep their types.
  bool Indexed = false;
};

class DamagedSetTest : public FileSetTest, public testing::WithParamInterface<DamageCase> {
 protected:
  void SetUp() override {
    if (GetParam().Indexed)
      for (const uint32_t field : {kCountField, kNoteField})
        d.db.FDBContent->GetItem(field)->TypeFlag |= tfIndex;
    FileSetTest::SetUp();
  }
};

// The open names the file and either stays read-only, refusing a delete and an append, or does not
// open; every file of the set stays as it was, and the set restored reads back as it was made.
TEST_P(DamagedSetTest, OpensReadOnlyNamingTheFileAndWritesNothing) {
  const DamageCase& c = GetParam();
  const auto pristine = Set();
  const std::string records = Records(*Open());
  ASSERT_EQ(records.substr(0, 18), "record 1-|1|note 1");
  const std::string path = d.Folder() + "/" + c.File;
  if (c.From == Foreign::None) {
    c.Damage(path, pristine.at(c.File));
  } else {
    TTestDatabase other;
    const auto files = ForeignFiles(other, c.From == Foreign::OtherFields);
    ASSERT_TRUE(files.contains(c.File));
    ASSERT_NE(files.at(c.File), pristine.at(c.File));
    c.Damage(path, files.at(c.File));
  }
  const auto damaged = Set();
  // The user declines the repair that the open offers for a damaged data file.
  for (int i = 0; i < 4; ++i) boxes->Answer(mrNo);
  {
    std::unique_ptr<TDBManager> db;
    try {
      db = Open();
    } catch (const Exception&) {
    }
    ASSERT_FALSE(Boxes().empty());
    std::string messages;
    for (const AnsiString& text : Boxes()) messages += text + "\n";
    // The repair question names the database, the other refusals the file and what is wrong.
    EXPECT_TRUE((messages.find(path) != std::string::npos && messages.find(c.What) != std::string::npos) ||
                (*c.What == 0 && messages.find(d.db.BaseName() + ". Repair") != std::string::npos))
        << messages;
    if (db) {
      EXPECT_TRUE(db->FIsReadOnly);
      EXPECT_FALSE(db->FReadOnlyReason.empty());
      TInt32List list;
      list.Add(1);
      if (db->NTotalPhysical() > 0) {
        EXPECT_FALSE(db->DeleteEntries(list));
      }
      // Without the sub-table's fields the buffer holds the main table's only.
      db->FOneEntry->EntryContent(kNameField)->FS[0] = "record 99";
      EXPECT_EQ(db->AppendEntry(true), 0);
    }
  }
  EXPECT_TRUE(Set() == damaged);
  Restore(pristine);
  const auto again = Open();
  EXPECT_FALSE(again->FIsReadOnly);
  EXPECT_EQ(Records(*again), records);
}

void Empty(const std::string& Path, const std::string&) {
  WriteBytes(Path, "");
}
void Replace(const std::string& Path, const std::string& Bytes) {
  WriteBytes(Path, Bytes);
}
void CutInHalf(const std::string& Path, const std::string& Bytes) {
  WriteBytes(Path, Bytes.substr(0, Bytes.size() / 2));
}
void Remove(const std::string& Path, const std::string&) {
  fs::remove(Path);
}
// Changes bits Xor of the type of field Name in a definition: the field's stored record is its name,
// default, minimum and maximum (texts of a 1-byte length), its type flags and array size (a byte
// each), then its type (Int32), and the field list is the last part that names it.
std::function<void(const std::string&, const std::string&)> Retype(const std::string& Name, int32_t Type,
                                                                   int32_t Xor) {
  return [Name, Type, Xor](const std::string& Path, const std::string& Bytes) {
    std::string bytes = Bytes;
    size_t at = bytes.rfind(static_cast<char>(Name.size()) + Name);
    ASSERT_NE(at, std::string::npos);
    at += 1 + Name.size();
    for (int text = 0; text < 3; ++text) at += 1 + static_cast<uint8_t>(bytes[at]);
    at += 2;
    int32_t stored = 0;
    std::memcpy(&stored, &bytes[at], 4);
    ASSERT_EQ(stored, Type);
    stored ^= Xor;
    std::memcpy(&bytes[at], &stored, 4);
    WriteBytes(Path, bytes);
  };
}

// The Indexed cases: one bit gives an indexed field another type of the same stored size, so that
// every record still reads, as other values; the index file keeps the type the field had.
constexpr char kRetyped[] = "another type than the one its records were written with";

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedSetTest,
    testing::Values(
        DamageCase{"SubTableDefinitionEmpty", "chem_1.dbp", "is empty", Empty},
        DamageCase{"SubTableDefinitionCutInHalf", "chem_1.dbp", "is damaged", CutInHalf},
        DamageCase{"SubTableDefinitionMissing", "chem_1.dbp", "is missing", Remove},
        DamageCase{"MainDataFileMissing", "chem.000", "is missing", Remove},
        DamageCase{"MainDataFileEmpty", "chem.000", "", Empty},
        DamageCase{"MainDataFileCut", "chem.000", "", CutInHalf},
        DamageCase{"SubTableDataFileCut", "chem_1.000", "", CutInHalf},
        DamageCase{"DefinitionCut", "chem.zov", "", CutInHalf},
        DamageCase{"SubTableDefinitionOfAnotherDatabase", "chem_1.dbp",
                   "does not hold records of the fields that", Replace, Foreign::OtherFields},
        DamageCase{"MainDataFileOfAnotherDatabase", "chem.000", "does not hold records of the fields that",
                   Replace, Foreign::OtherFields},
        DamageCase{"MainDataFileOfADatabaseOfTheSameFields", "chem.000", "", Replace, Foreign::Twin},
        DamageCase{"IndexedIntegerReadAsListItem", "chem.zov", kRetyped,
                   Retype("Count", ftv::Integer, ftv::Integer ^ ftv::List), Foreign::None, true},
        DamageCase{"IndexedTextLineReadAsDate", "chem_1.dbp", kRetyped,
                   Retype("Note", ftv::ANSIString, ftv::ANSIString ^ ftv::Date), Foreign::None, true},
        DamageCase{"IndexedTextLineReadAsNumberWithUnit", "chem_1.dbp", kRetyped,
                   Retype("Note", ftv::ANSIString, ftv::ANSIString ^ ftv::RealUnits), Foreign::None, true}),
    [](const auto& c) { return std::string(c.param.Name); });

// The fixture databases of the engine tests, each opened twice: the first open writes the address
// caches and index files, the second reads them; neither finds anything damaged, also with every
// field of an indexable type indexed.
TEST_F(FileSetTest, EveryFixtureDatabaseOpensForWritingFromItsCaches) {
  const auto opensSound = [this](const std::string& Base) {
    for (int open = 1; open <= 2; ++open) {
      SCOPED_TRACE(Base + ", open " + std::to_string(open));
      const auto db = std::make_unique<TDBManager>(nullptr, nullptr, Base, nullptr, "", false, false);
      EXPECT_FALSE(db->FIsReadOnly) << db->FReadOnlyReason;
      EXPECT_TRUE(open == 1 || db->FFromFileLoaded);
      EXPECT_GT(db->NTotalPhysical(), 0);
      for (int32_t r = 1; r <= db->NTotalPhysical(); ++r) EXPECT_TRUE(db->ReadEntry(r)) << r;
    }
    EXPECT_TRUE(Boxes().empty());
  };
  opensSound(d.db.BaseName());
  {
    TTestDatabase indexed;
    for (const uint32_t field : {kStructureField, kNameField, kCountField, kNoteField})
      indexed.db.FDBContent->GetItem(field)->TypeFlag |= tfIndex;
    Make(indexed, 46000.5, 1, 30);
    opensSound(indexed.db.BaseName());
  }
  {
    TRewriteDatabase rewrite(RewriteFolder());
    UseNamedForms(rewrite.db);
    rewrite.Build({7, 4});
    ASSERT_TRUE(rewrite.db.SaveDBFile("", 11));
    opensSound(rewrite.db.BaseName());
  }
  {
    TTestDatabase structures;
    const TNciSample sample = NciSample(40);
    WriteStructures(structures, sample.Pointers(), 16).reset();
    opensSound(structures.db.BaseName());
  }
}

// A data file with a run of bytes cut out, at 20 seeded places in either table, and the repair
// agreed to: the repaired database holds every record; every record wholly before the cut is kept,
// and in the main table every one wholly after it, while a record the cut runs through never comes
// back with a neighbour's structure. The summary lists exactly the records that empty ones stand
// in for. The damaged file stays beside it as "BAD_<file>". Records of
// text values alone carry nothing that tells remains from a record (no checksums): the remains of
// a cut can read as whole records there, and those after the cut can slide.
TEST_F(FileSetTest, ACutDataFileKeepsEveryWholeRecord) {
  constexpr int32_t kMany = 12;
  Make(d, 46000.5, 1, kMany);
  Open().reset();
  const auto pristine = Set();
  // Each record's main-table part ("name|count|atoms") and sub-table part (the note).
  const auto parts = [](TDBManager& DB) {
    std::vector<std::pair<std::string, std::string>> read;
    for (int32_t r = 1; r <= DB.NTotalPhysical(); ++r) {
      if (!DB.ReadEntry(r)) break;
      const TFullEntryContent& c = *DB.FOneEntry;
      const TDrawMolecule* m = c.EntryContent(kStructureField)->FMolecule.get();
      read.emplace_back(c.EntryContent(kNameField)->FS[0] + "|" +
                            std::to_string(c.EntryContent(kCountField)->FL[0]) + "|" +
                            std::to_string(m ? m->FAtom->NAtoms() : 0u),
                        c.EntryContent(kNoteField)->FS[0]);
    }
    return read;
  };
  const auto original = parts(*Open());
  ASSERT_EQ(original.size(), static_cast<size_t>(kMany));
  std::vector<int32_t> starts[2];
  for (int32_t t = 0; t < 2; ++t) {
    starts[t] = {0};
    const std::string& bytes = pristine.at(t == 0 ? "chem.000" : "chem_1.000");
    for (size_t at = 0; at < bytes.size();) {
      int32_t length = 0;
      std::memcpy(&length, &bytes[at], 4);
      at += 4 + static_cast<size_t>(length);
      starts[t].push_back(static_cast<int32_t>(at));
    }
  }
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    const int32_t table = static_cast<int32_t>(random() % 2);
    const std::string name = table == 0 ? "chem.000" : "chem_1.000";
    std::string bytes = pristine.at(name);
    const size_t at = random() % bytes.size(), cut = std::min<size_t>(1 + random() % 64, bytes.size() - at);
    bytes.erase(at, cut);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + std::to_string(cut) + " bytes cut from " + name +
                 " at " + std::to_string(at));
    Restore(pristine);
    WriteBytes(d.Folder() + "/" + name, bytes);
    boxes->Answer(mrYes);
    std::string summary;
    try {
      Open();
    } catch (const Exception& e) {
      // The repair closes the window for a reload.
      summary = e.Message();
    }
    // Remains that read as whole records leave the file whole but short: the open pads it at its
    // end as it does a file whose last append was lost, and the records after the cut slide.
    const bool repaired = fs::exists(d.Folder() + "/BAD_" + name);
    if (repaired) {
      EXPECT_EQ(ReadBytes(d.Folder() + "/BAD_" + name), bytes);
    }
    // A cut always costs a record: one at least is listed.
    const std::set<int32_t> listed = ListedRecords(summary, name);
    EXPECT_FALSE(listed.empty()) << summary;
    const auto now = parts(*Open());
    ASSERT_EQ(now.size(), original.size());
    for (int32_t r = 0; r < kMany; ++r) {
      const std::string& got = table == 0 ? now[r].first : now[r].second;
      const std::string& was = table == 0 ? original[r].first : original[r].second;
      const size_t start = static_cast<size_t>(starts[table][r]),
                   end = static_cast<size_t>(starts[table][r + 1]);
      // The summary lists exactly the records that came back as empty stand-ins.
      const bool standIn = table == 0 ? got.starts_with("|") : got.empty();
      EXPECT_EQ(listed.contains(r + 1), standIn) << "record " << r + 1 << ": " << got << "\n" << summary;
      if (standIn) {
        EXPECT_NE(got, was) << "record " << r + 1;
      }
      if (end <= at || (repaired && table == 0 && start >= at + cut)) {
        EXPECT_EQ(got, was) << "record " << r + 1;
      } else if (table == 0) {
        // A record the cut runs through is left out (an empty stand-in), or its structure is its own:
        // where its length still adds up, the values after the structure can hold bytes of the
        // next record, as a changed bit inside a stored value can.
        const auto atoms = [](const std::string& Part) { return Part.substr(Part.rfind('|')); };
        EXPECT_TRUE(standIn || atoms(got) == atoms(was)) << "record " << r + 1 << ": " << got;
      }
      // The other table is untouched.
      EXPECT_EQ(table == 0 ? now[r].second : now[r].first,
                table == 0 ? original[r].second : original[r].first);
    }
  }
}

// The address cache and index of another database are not taken: they disagree with the data files,
// which are read instead, without a word; the data files and definitions stay as they were, and the
// caches written at the close are the database's own again, byte for byte but for the time of their
// writing that each holds.
TEST_F(FileSetTest, TheCachesOfAnotherDatabaseAreNotTaken) {
  const auto pristine = Set();
  const std::string records = Records(*Open());
  TTestDatabase other;
  const auto foreign = ForeignFiles(other, false);
  for (const auto& [name, bytes] : pristine) {
    if (!name.ends_with(".adb") && !name.ends_with(".idx")) continue;
    SCOPED_TRACE(name);
    Restore(pristine);
    ASSERT_TRUE(foreign.contains(name));
    WriteBytes(d.Folder() + "/" + name, foreign.at(name));
    {
      const auto db = Open();
      EXPECT_FALSE(db->FIsReadOnly);
      EXPECT_EQ(Records(*db), records);
    }
    EXPECT_TRUE(Boxes().empty());
    const auto after = Set();
    EXPECT_TRUE(WithoutCaches(after) == WithoutCaches(pristine));
    for (const auto& [cache, was] : pristine) {
      if (!cache.ends_with(".adb") && !cache.ends_with(".idx")) continue;
      ASSERT_TRUE(after.contains(cache)) << cache;
      const std::string& now = after.at(cache);
      // The time of writing: after the magic in the address cache, after magic and version in the
      // index.
      const size_t time = cache.ends_with(".adb") ? 4 : 8;
      EXPECT_EQ(now.size(), was.size()) << cache;
      EXPECT_EQ(now.substr(0, time) + now.substr(time + 8), was.substr(0, time) + was.substr(time + 8))
          << cache;
    }
  }
}

// The "protected" bit of an unindexed structure field set in the definition: the structures no
// longer read (they come out empty), and nothing tells. An edit of the first record's name writes its
// structure, formula and weight back as they are stored: read through the sound definition, every
// record is as it was but for the new name.
TEST_F(FileSetTest, AnEditKeepsTheStoredBytesOfAValueThatDidNotRead) {
  const auto [sound, damaged] = UnreadableStructure();
  Restore(sound);
  const std::string records = Records(*Open());
  ASSERT_EQ(records.substr(0, 18), "record 1-|1|note 1");
  Restore(damaged);
  {
    const auto db = Open();
    ASSERT_FALSE(db->FIsReadOnly);
    db->FIsUpdateEnabled = true;
    ASSERT_TRUE(db->ReadEntry(1));
    EXPECT_EQ(db->FOneEntry->EntryContent(kStructureField)->FMolecule->FAtom->NAtoms(), 0u);
    db->FOneEntry->EntryContent(kNameField)->FS[0] = "renamed";
    ASSERT_TRUE(db->EditEntry(1));
  }
  auto edited = WithoutCaches(Set());
  edited["chem.zov"] = sound.at("chem.zov");
  Restore(edited);
  EXPECT_EQ(Records(*Open()), "renamed" + records.substr(records.find('|')));
}

// One bit of a field definition changed, at seeded positions of the definition file's field list and
// of the sub-table's definition: the open refuses, or opens read-only, or reads every record; an edit
// of the first record's name then changes no other stored value (read back through the pristine
// definitions), and the open never rewrites a definition. CI runs a short series;
// ZARN_MUTATION_SEED and ZARN_MUTATION_RUNS choose a longer one.
TEST_F(FileSetTest, OneBitOfAFieldDefinitionChanged) {
  const auto pristine = Set();
  const std::string records = Records(*Open());
  const std::string renamed = "renamed" + records.substr(records.find('|'));
  const TMutations mutations = Mutations();
  for (uint32_t seed = mutations.First; seed < mutations.First + mutations.Runs; ++seed) {
    SCOPED_TRACE(Mutate(pristine, seed));
    const auto damaged = Set();
    for (int k = 0; k < 8; ++k) boxes->Answer(mrNo);
    bool edited = false;
    try {
      const auto db = Open();
      const std::string read = Records(*db);
      TSingleEntry* value = db->FOneEntry->ContentFromName("Name");
      if (!db->FIsReadOnly && value != nullptr) {
        // A bit that gives a value another type of the same stored size (a text line read as a
        // number with a unit) reads other values without a sign, as a bit inside a stored value
        // does (the format has no checksums): every record is still there.
        EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), kRecords) << read;
        db->FIsUpdateEnabled = true;
        ASSERT_TRUE(db->ReadEntry(1));
        value->FS[0] = "renamed";
        edited = db->EditEntry(1);
      }
    } catch (const Exception&) {
    }
    const auto after = Set();
    EXPECT_EQ(after.at("chem.zov"), damaged.at("chem.zov"));
    EXPECT_EQ(after.at("chem_1.dbp"), damaged.at("chem_1.dbp"));
    if (!edited) {
      EXPECT_TRUE(WithoutCaches(after) == WithoutCaches(damaged));
    }
    // The data files as they are now, read through the pristine definitions.
    auto restored = WithoutCaches(after);
    restored["chem.zov"] = pristine.at("chem.zov");
    restored["chem_1.dbp"] = pristine.at("chem_1.dbp");
    Restore(restored);
    EXPECT_EQ(Records(*Open()), edited ? renamed : records);
  }
}

// An edit of the record just read compares its values with the stored bytes that the read kept;
// with those forgotten it decodes the stored record anew, as every edit did before. Both write the
// same bytes: an edit of a text of each table, and one of the structure alone, on the sound
// definitions; the texts' edit where the structures read empty (the test above); and one of the
// two in turn on each of the one-bit changes above (values that no longer read back as they are
// stored, or read as other types).
TEST_F(FileSetTest, AnEditWritesWhatDecodingTheStoredRecordAnewWrites) {
  const auto pristine = Set();
  const std::vector<std::pair<const char*, std::function<void(TFullEntryContent&)>>> edits = {
      {"texts",
       [](TFullEntryContent& c) {
         c.EntryContent(kNameField)->FS[0] = "renamed";
         c.EntryContent(kNoteField)->FS[0] = "noted";
       }},
      {"structure",
       [](TFullEntryContent& c) { c.EntryContent(kStructureField)->FMolecule = TTestDatabase::Chain(7); }},
  };
  // The set after the edit, the stored bytes kept by the read or forgotten; empty when the open
  // refused or was read-only, or the edit did not write.
  const auto edited = [&](const std::map<std::string, std::string>& Before,
                          const std::function<void(TFullEntryContent&)>& Edit, bool Kept) {
    Restore(Before);
    for (int k = 0; k < 8; ++k) boxes->Answer(mrNo);
    try {
      const auto db = Open();
      if (db->FIsReadOnly || db->FOneEntry->Count() <= kNoteField)
        return std::map<std::string, std::string>{};
      db->FIsUpdateEnabled = true;
      if (!db->ReadEntry(2)) return std::map<std::string, std::string>{};
      // The read kept the record's bytes of both tables (a table it did not read whole keeps none).
      if (Before == pristine) {
        EXPECT_FALSE(db->FReadRecord.Bytes[0].empty() || db->FReadRecord.Bytes[1].empty());
      }
      if (!Kept) db->FReadRecord.File = -1;
      Edit(*db->FOneEntry);
      if (!db->EditEntry(2)) return std::map<std::string, std::string>{};
    } catch (const Exception&) {
      return std::map<std::string, std::string>{};
    }
    return WithoutCaches(Set());
  };
  const auto unreadable = UnreadableStructure().second;
  const TMutations mutations = Mutations();
  for (uint32_t seed = 0; seed < mutations.First + mutations.Runs;
       seed = seed == 0 ? mutations.First : seed + 1) {
    const std::string trace = seed == 0 ? std::string("sound definitions") : Mutate(pristine, seed);
    const auto before = seed == 0 ? pristine : Set();
    if (seed == 0) {
      SCOPED_TRACE("structures that read empty, edit of the texts");
      const auto kept = edited(unreadable, edits[0].second, true);
      EXPECT_FALSE(kept.empty());
      EXPECT_TRUE(kept == edited(unreadable, edits[0].second, false));
    }
    // Both edits on the sound definitions; one of them, in turn, on each changed one.
    for (size_t e = 0; e < edits.size(); ++e) {
      if (seed != 0 && e != seed % edits.size()) continue;
      const auto& [what, edit] = edits[e];
      SCOPED_TRACE(trace + ", edit of the " + what);
      const auto kept = edited(before, edit, true);
      EXPECT_TRUE(kept == edited(before, edit, false));
      if (seed == 0) {
        EXPECT_FALSE(kept.empty());
      }
    }
  }
}

// Another process that writes the database makes a second open read-only with the in-use message
// and cannot replace it (the engines of one program that open it by one name share its lock); once
// the writer is gone (closed, or killed with SIGKILL), the next open writes again.
TEST_F(FileSetTest, OneWriterAtATime) {
  const auto inUse = [this](TDBManager& DB) {
    return DB.FIsReadOnly && DB.FReadOnlyReason.find("in use by another program") != std::string::npos;
  };
  {
    const auto writer = Open();
    ASSERT_FALSE(writer->FIsReadOnly);
    EXPECT_FALSE(Open()->FIsReadOnly);
    EXPECT_TRUE(Boxes().empty());
    // The child, another process, is refused too.
    const TChildEnd child = RunChild(
        nullptr, [&](int32_t) { return inUse(*Open()); }, 1);
    EXPECT_EQ(child.Confirmed, 1);
    // Nor can another process replace the database by a new one of its name.
    const auto files = Set();
    const TChildEnd replacing = RunChild(
        nullptr,
        [&](int32_t) {
          return !OpenOrCreateDatabase(nullptr, nullptr, d.db.BaseName(), "", true, false, nullptr) &&
                 Boxes().size() == 1 &&
                 Boxes().front() == "The database " + d.db.BaseName() +
                                        " is in use by another program or "
                                        "window and cannot be replaced now.";
        },
        1);
    EXPECT_EQ(replacing.Confirmed, 1);
    EXPECT_TRUE(Set() == files);
    // A second window that reaches the files by another name (a linked folder) is refused as
    // another program is.
    const std::string linked = d.Folder() + "/linked";
    fs::create_directory_symlink(d.Folder(), linked);
    EXPECT_TRUE(
        inUse(*std::make_unique<TDBManager>(nullptr, nullptr, linked + "/chem", nullptr, "", false, false)));
    fs::remove(linked);
    EXPECT_EQ(Boxes().size(), 1u);
  }
  EXPECT_FALSE(Open()->FIsReadOnly);
  // A writer killed while it holds the database leaves it free.
  std::unique_ptr<TDBManager> held;
  const TChildEnd killed = RunChild(
      nullptr,
      [&](int32_t k) {
        if (k == 1) held = Open();
        if (k == 2) pause();
        return !held->FIsReadOnly;
      },
      2, 1);
  EXPECT_EQ(killed.Confirmed, 1);
  EXPECT_TRUE(WIFSIGNALED(killed.Status));
  const auto after = Open();
  EXPECT_FALSE(after->FIsReadOnly);
  EXPECT_TRUE(after->FReadOnlyReason.empty());
}

// A definition-only open (batch work) holds the writer's lock only while it reads the definition,
// which it may rewrite: another program may take the lock afterwards, and while another program
// writes, the definition-only open rewrites nothing.
TEST_F(FileSetTest, ADefinitionOnlyOpenHoldsTheLockOnlyWhileItReads) {
  const auto definitionOnly = [this] {
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, true);
  };
  const auto batch = definitionOnly();
  EXPECT_FALSE(batch->FIsReadOnly);
  EXPECT_EQ(RunChild(
                nullptr, [&](int32_t) { return !Open()->FIsReadOnly; }, 1)
                .Confirmed,
            1);
  // While this program writes a database of an older version, another one, the child, that opens
  // its definition is refused the conversion, and no file changes.
  OldDatabase older(10, {3});
  TFileLock writer;
  ASSERT_EQ(writer.Take(older.Folder() + "/" + kLockFile), TFileLock::TResult::Taken);
  const auto files = older.Snapshot();
  const TChildEnd child = RunChild(
      [] {
        EngineWindows().AskOldFormatConversion = [](const AnsiString&, int32_t& Mode) {
          Mode = 0;
          return static_cast<int32_t>(mrYes);
        };
      },
      [&](int32_t) {
        try {
          TDBManager(nullptr, nullptr, older.Base(), nullptr, "", false, true);
        } catch (const Exception&) {
        }
        return Boxes().size() == 1 &&
               Boxes().front().find("read-only and cannot be converted") != std::string::npos;
      },
      1);
  EXPECT_EQ(child.Confirmed, 1);
  EXPECT_TRUE(older.Snapshot() == files);
}

// The lock file is never followed through a link: one planted there makes the open read-only and
// leaves the file it points to alone.
TEST_F(FileSetTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  const std::string target = d.Folder() + "/elsewhere";
  WriteBytes(target, "kept");
  fs::remove(d.Folder() + "/" + kLockFile);
  fs::create_symlink(target, d.Folder() + "/" + kLockFile);
  const auto db = Open();
  EXPECT_TRUE(db->FIsReadOnly);
  EXPECT_NE(db->FReadOnlyReason.find(kLockFile), std::string::npos) << db->FReadOnlyReason;
  EXPECT_EQ(ReadBytes(target), "kept");
}

// A seeded series of damaged file sets: a file of the set has bytes flipped, is cut, has a range
// zeroed, or is replaced by another database's file of that name. Each open runs in a child that
// answers No to the repair and reads every record; it must neither crash nor take over 10 s, and
// no file of the set may change; a damaged cache file leaves the open writable. CI runs a short
// series; ZARN_MUTATION_SEED and ZARN_MUTATION_RUNS choose a longer one.
TEST_F(FileSetTest, DamagedFilesNeitherCrashNorAreWritten) {
  const auto pristine = Set();
  const std::string records = Records(*Open());
  // Another database of the same fields, with other records.
  TTestDatabase other;
  const std::map<std::string, std::string> foreign = ForeignFiles(other, false);

  const char* seedText = std::getenv("ZARN_MUTATION_SEED");
  const char* runsText = std::getenv("ZARN_MUTATION_RUNS");
  const uint32_t first = seedText ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10)) : 1;
  const int32_t runs = runsText ? static_cast<int32_t>(std::strtol(runsText, nullptr, 10)) : 12;
  std::vector<std::string> names;
  for (const auto& [name, bytes] : pristine) names.push_back(name);
  for (int32_t i = 0; i < runs; ++i) {
    const uint32_t seed = first + static_cast<uint32_t>(i);
    std::mt19937 random(seed);
    const std::string name = names[random() % names.size()];
    std::string bytes = pristine.at(name);
    const int kind = static_cast<int>(random() % 4);
    const size_t at = bytes.empty() ? 0 : random() % bytes.size();
    if (kind == 0) {
      for (int k = 0, flips = 1 + static_cast<int>(random() % 4); k < flips && !bytes.empty(); ++k)
        bytes[random() % bytes.size()] ^= static_cast<char>(1 << (random() % 8));
    } else if (kind == 1) {
      bytes.erase(at, 1 + random() % 64);
    } else if (kind == 2) {
      bytes.replace(at, std::min<size_t>(bytes.size() - at, 1 + random() % 32),
                    std::string(1 + random() % 32, '\0'));
    } else {
      const auto swapped = foreign.find(name);
      bytes = swapped != foreign.end() ? swapped->second : std::string();
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + name + " damaged by way " + std::to_string(kind));
    Restore(pristine);
    WriteBytes(d.Folder() + "/" + name, bytes);
    const auto damaged = Set();
    const TChildEnd end = RunChild(
        [&] {
          alarm(10);
          for (int k = 0; k < 8; ++k) boxes->Answer(mrNo);
        },
        [&](int32_t) {
          // A damaged address cache or index is rebuilt: it never makes the open read-only (a
          // record read that disagrees with an index taken may, afterwards).
          const bool cache = name.ends_with(".adb") || name.ends_with(".idx");
          try {
            const auto db = Open();
            if (cache && db->FIsReadOnly) return false;
            Records(*db);
          } catch (const Exception&) {
          }
          return true;
        },
        1);
    EXPECT_TRUE(WIFEXITED(end.Status) && WEXITSTATUS(end.Status) == 0) << "status " << end.Status;
    // The address caches and the index are rebuilt from the data files when they disagree with
    // them; every other file stays as it was, and with sound data files the records do too.
    EXPECT_TRUE(WithoutCaches(Set()) == WithoutCaches(damaged));
    if (name.ends_with(".adb") || name.ends_with(".idx")) {
      for (int k = 0; k < 4; ++k) boxes->Answer(mrNo);
      try {
        EXPECT_EQ(Records(*Open()), records);
      } catch (const Exception& e) {
        // The rejected cache closed the window; the next open rebuilds it.
        EXPECT_EQ(Records(*Open()), records) << e.Message();
      }
    }
  }
}

}  // namespace
