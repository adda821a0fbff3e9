// The molecule record in streams and files: special form, variant form, file readers with their
// result codes (also through the read-ahead buffer), either-form structure files, topology file.

#include "molecule/molstream.h"

#include <gtest/gtest.h>

#include <random>

#include "molecule/molrecord.h"
#include "molecule/tests/recordfixtures.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/tests/testfiles.h"
#include "platform/rtl/variant.h"

namespace {

std::string Bytes(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// Sets the version on the molecule itself and leaves it there, so a later save of the same
// molecule still uses the version passed last.
std::string RecordBytes(TSimpleMolecule& m, int version) {
  m.SetDataVersion(static_cast<uint16_t>(version));
  TMemoryStream s;
  m.SaveToStreamEx(s);
  return Bytes(s);
}

// Writes the older form and, unlike RecordBytes, leaves the data version of the molecule alone.
std::string OldRecordBytes(TSimpleMolecule& m) {
  TMemoryStream s;
  m.SaveToStream(s);
  return Bytes(s);
}

// Reads a file with LoadFromFileEx / LoadFromFile, directly or through a read-ahead buffer.
int ReadFile(TSimpleMolecule& m, const std::string& path, bool current, bool buffered, bool open = true) {
  File f;
  AssignFile(f, path);
  // A record size of 1 makes the file count in bytes, so results can be compared with string
  // sizes.
  Reset(f, 1);
  // Both marks start at 0, which stands for an empty read-ahead buffer. They live only for this
  // call, so the helper reads one record from the start of the file; a null buffer selects direct
  // reading.
  uint16_t pos = 0, len = 0;
  auto buffer = std::make_unique<TDescrType>();
  TDescrType* b = buffered ? buffer.get() : nullptr;
  const int result =
      current ? m.LoadFromFileEx(f, pos, len, b, open, true) : m.LoadFromFile(f, pos, len, b, open, true);
  CloseFile(f);
  return result;
}

TEST(MoleculeStream, EmptyMoleculeForms) {
  RecordMolecule m;
  TMemoryStream s;
  EXPECT_EQ(m.SaveToStreamEx(s), 2);
  // With no atoms and bonds the special form is the 2-byte record plus 8 bytes for the two
  // numbers, 10 in all. It is appended to the first save, hence 12 bytes in the stream.
  EXPECT_EQ(m.SaveToStreamSpecialEx(s, 0, 0), 10);
  EXPECT_EQ(s.Size(), 12);
  const Variant v = m.MoleculeToVariant();
  ASSERT_EQ(VarType(v), varArray | varByte);
  EXPECT_EQ(VarArrayLowBound(v, 1), 1);
  EXPECT_EQ(VarArrayHighBound(v, 1), 13);

  auto full = MakePlain();
  full->VariantToMolecule(v);
  EXPECT_EQ(full->FAtom->NAtoms(), 0u);
  full = MakePlain();
  // An unassigned variant empties the molecule, whereas a variant of the wrong shape leaves it as
  // it was; VariantsOfAnotherShapeChangeNothing covers that other case.
  full->SetStructure(Variant());
  EXPECT_EQ(full->FAtom->NAtoms(), 0u);
}

TEST(MoleculeStream, SpecialFormCarriesEnumeratorsAndQueryFlags) {
  auto m = MakeQuery();
  for (uint32_t i = 1; i <= 5; ++i) m->FAtom->SetAEnumerator(i, static_cast<uint16_t>(100 + i));
  TMemoryStream s;
  const int n = m->SaveToStreamSpecialEx(s, 7, -9);
  // Beyond the plain record come 8 bytes for the two numbers, 3 for each of the 5 atoms and 2 for
  // each of the 5 bonds: 33 bytes more.
  EXPECT_EQ(n, static_cast<int>(RecordBytes(*m, 1033).size()) + 8 + 3 * 5 + 2 * 5);
  EXPECT_EQ(s.Size(), n);
  // Saving leaves the position at the end, so the stream must be rewound before the load.
  s.SetPosition(0);
  RecordMolecule back;
  int32_t L1 = 0, L2 = 0;
  EXPECT_EQ(back.LoadFromStreamSpecialEx(s, L1, L2), n);
  EXPECT_EQ(L1, 7);
  EXPECT_EQ(L2, -9);
  EXPECT_EQ(back.FAtom->AEnumerator(3), 103);
  EXPECT_EQ(back.FAtom->Special(2), asAtomList);
  EXPECT_EQ(back.FBond->TB(4), btDoubleOrAromatic);
  EXPECT_EQ(back.FBond->Special(3), 4);

  // The old form; the special items restore what the old record cannot hold.
  TMemoryStream old;
  const int k = m->SaveToStreamSpecial(old, 1, 2);
  old.SetPosition(0);
  EXPECT_EQ(back.LoadFromStreamSpecial(old, L1, L2), k);
  EXPECT_EQ(back.FBond->TB(2), btSingleOrDouble);
  EXPECT_EQ(back.FAtom->Special(3), asExactSubstitution | asUnsaturated);
}

TEST(MoleculeStream, VariantCarriesLabelsListsGroupsAndBracketsAtAnyVersion) {
  auto m = MakeQuery();
  m->FAtom->SetANum(1, "alpha");
  // Eleven characters go in and the first ten are expected back.
  m->FAtom->SetANum(3, "12345678901");
  SetAtom(*m, 5, [](TSingleAtom& a) {
    a.NA = naGroup;
    a.GroupID = 4242;
  });
  m->FAtom->SetRC(3, true);
  m->FAtom->SetRL(4, 2);
  m->FBrackets->ReDim(1);
  TSingleBracket br{};
  // The bracket is put into its blank state before single fields are set, so the fields not named
  // here hold defined values when it is copied into the table.
  TBracketArray::BracketZero(br);
  br.BTYPE = 2;
  br.BOND1[0] = 1;
  m->FBrackets->SetData(1, br);
  // An older version is chosen on purpose: labels, lists, the group and the bracket must still
  // arrive through the variant.
  m->SetDataVersion(1027);
  const Variant v = m->Structure();

  RecordMolecule back;
  back.SetStructure(v);
  ASSERT_EQ(back.FAtom->NAtoms(), 5u);
  EXPECT_EQ(back.FAtom->ANum(1), "alpha");
  EXPECT_EQ(back.FAtom->ANum(3), "1234567890");
  EXPECT_EQ(back.FAtom->Special(2), asAtomList);
  EXPECT_EQ(back.FAtom->Data(2).AList[1], 8);
  EXPECT_EQ(back.FAtom->Data(4).AList[29], 30);
  EXPECT_EQ(back.FAtom->NA(5), naGroup);
  EXPECT_EQ(back.FAtom->Data(5).GroupID, 4242);
  // Making the variant must not leave another version behind on the source molecule.
  EXPECT_EQ(m->DataVersion(), 1027);
  EXPECT_TRUE(back.FAtom->RC(3));
  EXPECT_EQ(back.FAtom->RL(4), 2);
  ASSERT_EQ(back.FBrackets->MaxIndex(), 1u);
  EXPECT_EQ(back.FBrackets->BT(1), 2);
  EXPECT_EQ(back.FBond->TB(3), btAny);  // from the special items
}

TEST(MoleculeStream, VariantsOfAnotherShapeChangeNothing) {
  auto m = MakePlain();
  const Variant good = m->MoleculeToVariant();
  const int32_t n = VarArrayHighBound(good, 1);
  std::vector<Variant> shapes;
  // Each shape breaks one condition: a lower bound of 0 with the same number of elements, a second
  // dimension, elements that are not bytes, and no array at all.
  shapes.push_back(VarArrayCreate({0, n - 1}, varByte));
  shapes.push_back(VarArrayCreate({1, n, 1, 1}, varByte));
  shapes.push_back(VarArrayCreate({1, n}, varVariant));
  shapes.push_back(Variant(int32_t{5}));
  for (const Variant& v : shapes) {
    RecordMolecule target;
    // The target holds one atom while the good variant comes from a four-atom molecule, so both a
    // partial load and an emptied table would change the count.
    Fill(target, {{8, 2}}, {});
    target.VariantToMolecule(v);
    EXPECT_EQ(target.FAtom->NAtoms(), 1u);
  }
  // Every cut of a good variant reads without harm.
  Variant copy = good;
  const auto* bytes = static_cast<const uint8_t*>(VarArrayLock(copy));
  // The bytes are copied while the array is locked, because the pointer must not be used after the
  // unlock.
  std::vector<uint8_t> all(bytes, bytes + n);
  VarArrayUnlock(copy);
  // Wraps the bytes in a 1-based byte array, the shape the reader accepts, and loads it into a new
  // molecule. There is nothing to compare afterwards: the load has to return or throw EInOutError,
  // and any other exception fails the test. Empty input gives the bounds 1 to 0 and skips the
  // copy.
  auto load = [](const std::vector<uint8_t>& input) {
    Variant v = VarArrayCreate({1, static_cast<int32_t>(input.size())}, varByte);
    if (!input.empty()) {
      std::memcpy(VarArrayLock(v), input.data(), input.size());
      VarArrayUnlock(v);
    }
    RecordMolecule target;
    try {
      target.VariantToMolecule(v);
    } catch (const EInOutError&) {  // "Old structure format"
    }
  };
  for (int32_t cut = 0; cut < n; ++cut) load(std::vector<uint8_t>(all.begin(), all.begin() + cut));
  // Damaged bytes, as an automation caller may hand them over.
  std::mt19937 random(17);
  for (int k = 0; k < 300; ++k) {
    // Each round starts from the good bytes again, so damage does not add up; at most four bytes
    // differ.
    auto bad = all;
    for (int hit = 0; hit < 4; ++hit) bad[random() % bad.size()] = static_cast<uint8_t>(random());
    load(bad);
  }
}

TEST(MoleculeFile, SaveAndLoadBothFormsDirectAndBuffered) {
  ScratchDir dir;
  for (const RecordFixture& fixture : RecordFixtures()) {
    auto m = fixture.Make();
    // SaveToFileEx runs before RecordBytes has set version 1033 on the molecule, so this fixture
    // gets the version beforehand and both sides are written alike.
    if (std::string(fixture.Name) == "groups") m->SetDataVersion(1033);
    for (bool current : {true, false}) {
      const std::string path = dir.Path(std::string(fixture.Name) + (current ? ".cur" : ".old"));
      File f;
      AssignFile(f, path);
      Rewrite(f, 1);
      EXPECT_TRUE(current ? m->SaveToFileEx(f) : m->SaveToFile(f));
      // The file is closed before its bytes are read back, so that everything written has reached
      // it.
      CloseFile(f);
      const std::string expected = current ? RecordBytes(*m, 1033) : OldRecordBytes(*m);
      EXPECT_EQ(ReadFileBytes(path), expected);
      for (bool buffered : {false, true}) {
        RecordMolecule back;
        EXPECT_EQ(ReadFile(back, path, current, buffered), static_cast<int>(expected.size())) << fixture.Name;
        back.SetMolWeight(m->MolWeight());  // the formula pass put its own weight in
        // Saving the loaded molecule again and comparing bytes covers every field the record
        // holds, not just the ones a test would name.
        EXPECT_EQ(current ? RecordBytes(back, 1033) : OldRecordBytes(back), expected) << fixture.Name;
      }
    }
  }
}

TEST(MoleculeFile, FileReaderDetails) {
  ScratchDir dir;
  auto m = MakeKeys();
  const std::string r1033 = RecordBytes(*m, 1033);
  WriteFileBytes(dir.Path("k"), r1033);
  RecordMolecule back;
  EXPECT_EQ(ReadFile(back, dir.Path("k"), true, false), static_cast<int>(r1033.size()));
  EXPECT_EQ(back.nFrag(), 3);

  // Without IsOpen the tables stay as they were and the whole record is still counted.
  RecordMolecule other;
  Fill(other, {{8, 2}, {8, 2}, {8, 2}}, {});
  // The file holds two atoms and the target three, so a count of 3 shows the tables were left
  // alone. The fragment code below does come from the file: the fields ahead of the tables are
  // read even when IsOpen is false.
  EXPECT_EQ(ReadFile(other, dir.Path("k"), true, false, false), static_cast<int>(r1033.size()));
  EXPECT_EQ(other.FAtom->NAtoms(), 3u);
  EXPECT_EQ(other.getFragCode(2), "GGGGGGGGGGGGGG-HHHHHHHHHH-I");

  // The file reader clears screens that an older record does not hold; the stream reader keeps them.
  WriteFileBytes(dir.Path("o"), RecordBytes(*m, 1027));
  // The value 99 is a marker. It must turn to 0 after the file reader and survive the stream
  // reader, both given the same 1027 record.
  back.SetScreens(4, 99);
  ReadFile(back, dir.Path("o"), true, true);
  EXPECT_EQ(back.Screens(4), 0u);
  back.SetScreens(4, 99);
  TStringStream s(RecordBytes(*m, 1027));
  back.LoadFromStreamEx(s, true, true);
  EXPECT_EQ(back.Screens(4), 99u);

  // The file reader never applies the protect code.
  m->SetProtectCode(0x55);
  WriteFileBytes(dir.Path("p"), RecordBytes(*m, 1033));
  // Giving the reader the matching code makes no difference. The masked number 0x55 ^ 1 is 84, far
  // beyond the two atoms of this molecule.
  back.SetProtectCode(0x55);
  ReadFile(back, dir.Path("p"), true, false);
  EXPECT_EQ(back.FAtom->NAtoms(), 0u);  // the masked bond names atom 0x55 ^ 1: the molecule is emptied
}

// One expected result: the form of the record, the number of bytes kept from its start, and the
// code the reader must return.
struct CutCase {
  bool current;
  size_t cut;
  int code;
};

TEST(MoleculeFile, TruncatedFilesGiveResultCodes) {
  ScratchDir dir;
  auto plain = MakePlain();  // 4 atoms, 3 bonds
  const std::string old = OldRecordBytes(*plain);
  auto brackets = MakeBrackets();
  brackets->FAtom->SetSpecial(1, asExactSubstitution);  // query blocks too
  const std::string cur = RecordBytes(*brackets, 1033);
  // The sum is 65, so a cut at 64 still reports the atom count as missing. Each atom takes seven
  // bytes: cut after three of them the code is mrAtom, after six mrElement. If the fixture gains
  // fields ahead of the atoms, this sum must follow.
  const size_t atoms = 2 + 27 + 4 + 20 + 2 + 2 + 5 + 3;  // first atom of the current record
  const CutCase cases[] = {
      {false, 1, mrAtomCount},
      {false, 3, mrBondCount},
      {false, 4, mrChiral},
      {false, 6, mrCarbonCount},
      {false, 10, mrUnC1},
      {false, 14, mrUnC2},
      {false, 17, mrAtom},
      {false, 21, mrElement},
      {false, old.size() - 1, mrBond},
      {true, 1, mrAtomCount},
      {true, 40, mrAtomCount},
      {true, atoms - 1, mrAtomCount},
      {true, atoms + 3, mrAtom},
      {true, atoms + 6, mrElement},
      {true, atoms + 7 * 4 + 1, mrElement},
      {true, atoms + 7 * 4 + 8 + 2, mrBond},
      {true, cur.size() - 24 - 1, mrElement},
      {true, cur.size() - 1, mrEnd},
  };
  // Direct and buffered reading must report the same code for the same cut, so the buffer may not
  // blur where the data ran out.
  for (const CutCase& c : cases) {
    const std::string& all = c.current ? cur : old;
    WriteFileBytes(dir.Path("cut"), all.substr(0, c.cut));
    for (bool buffered : {false, true}) {
      RecordMolecule back;
      EXPECT_EQ(ReadFile(back, dir.Path("cut"), c.current, buffered), c.code)
          << (c.current ? "current " : "old ") << c.cut << (buffered ? " buffered" : "");
    }
  }
  // Every cut, through every file reader.
  for (const std::string* all : {&cur, &old})
    for (size_t cut = 0; cut < all->size(); ++cut) {
      // Each cut is shorter than the full record, starting with an empty file, so no reader may
      // report a complete load.
      WriteFileBytes(dir.Path("cut"), all->substr(0, cut));
      for (bool buffered : {false, true}) {
        RecordMolecule back;
        EXPECT_LT(ReadFile(back, dir.Path("cut"), all == &cur, buffered), 0) << cut;
      }
      const int h = FileOpen(dir.Path("cut"), fmOpenRead);
      RecordMolecule back;
      if (all == &old) {
        EXPECT_LT(back.LoadFromShareFile(h, true, true), 0);
      } else {
        int handle = h;
        // This reader has no result codes for a short file: it returns the number of bytes it
        // found, which equals the cut. A caller has to compare that number with the expected size
        // to notice the loss.
        EXPECT_EQ(back.LoadFastFromShareFile(handle, true), static_cast<int>(cut));
      }
      FileClose(h);
    }
}

TEST(MoleculeFile, BufferedReaderTakesRecordAfterRecord) {
  ScratchDir dir;
  std::string all;
  std::vector<std::string> records;
  for (const RecordFixture& fixture : RecordFixtures()) {
    records.push_back(RecordBytes(*fixture.Make(), 1033));
    all += records.back();
  }
  WriteFileBytes(dir.Path("set"), all);
  File f;
  AssignFile(f, dir.Path("set"));
  Reset(f, 1);
  // The marks and the buffer are declared outside the loop because they carry over from call to
  // call. Bytes already read ahead belong to the next record; starting with fresh marks would lose
  // them.
  uint16_t pos = 0, len = 0;
  auto buffer = std::make_unique<TDescrType>();
  for (const std::string& r : records) {
    RecordMolecule m;
    // The last argument is false here, unlike in ReadFile, and the saved bytes match without
    // putting the molecular weight back.
    ASSERT_EQ(m.LoadFromFileEx(f, pos, len, buffer.get(), true, false), static_cast<int>(r.size()));
    EXPECT_EQ(RecordBytes(m, 1033), r);
  }
  RecordMolecule m;
  // After the last record nothing is left for even the atom count, so the end of the set shows as
  // mrAtomCount.
  EXPECT_EQ(m.LoadFromFileEx(f, pos, len, buffer.get(), true, false), mrAtomCount);
  CloseFile(f);
}

TEST(MoleculeFile, HeaderOnlyReadingStopsAtTheAtomCount) {
  ScratchDir dir;
  auto m = MakeKeys();
  const std::string r = RecordBytes(*m, 1033);
  WriteFileBytes(dir.Path("h"), r);
  int h = FileOpen(dir.Path("h"), fmOpenRead);
  RecordMolecule back;
  Fill(back, {{8, 2}}, {});
  const int n = back.LoadFastFromShareFile(h, false);
  // The header is 162 bytes here; the 81 are three fragment codes of 27 characters each.
  EXPECT_EQ(n, 2 + 27 + 4 + 20 + 2 + 81 + 2 + 24);
  // A seek by 0 from the current position only reports it. The handle must stand right behind the
  // header, so the reader may not read ahead.
  EXPECT_EQ(FileSeek(h, 0, 1), n);
  EXPECT_EQ(back.Key(), m->Key());
  // The atom put in by Fill is still there: the header fields were replaced, the tables were not.
  EXPECT_EQ(back.FAtom->NAtoms(), 1u);
  // The full load starts at the current position, so the handle goes back to the start first.
  FileSeek(h, 0, 0);
  EXPECT_EQ(back.LoadFastFromShareFile(h, true), static_cast<int>(r.size()));
  EXPECT_EQ(back.FAtom->NAtoms(), 2u);
  EXPECT_EQ(back.FAtom->NB(1), 1);
  FileClose(h);
}

TEST(MoleculeFile, EitherFormFilesAreToldByContent) {
  ScratchDir dir;
  auto m = MakeCharged();
  // Both forms get the same extension, so only the content can tell them apart.
  WriteFileBytes(dir.Path("cur.tpl"), RecordBytes(*m, 1033));
  WriteFileBytes(dir.Path("old.tpl"), OldRecordBytes(*m));
  WriteFileBytes(dir.Path("text.tpl"), "CCO\nsome text that is not a structure\n");
  // A valid record followed by two more bytes is refused: the record has to fill the file exactly.
  WriteFileBytes(dir.Path("two.tpl"), RecordBytes(*m, 1033) + "xx");
  for (const char* name : {"cur.tpl", "old.tpl"}) {
    RecordMolecule back;
    EXPECT_GT(LoadStructureFile(back, dir.Path(name)), 0) << name;
    EXPECT_EQ(back.FAtom->NAtoms(), 6u) << name;
    EXPECT_EQ(back.FAtom->NA(6), naDeuterium) << name;
  }
  for (const char* name : {"text.tpl", "two.tpl", "missing.tpl"}) {
    RecordMolecule back;
    // Text, surplus bytes and a missing file are all reported through the result, zero or
    // negative, and not by an exception.
    EXPECT_LE(LoadStructureFile(back, dir.Path(name)), 0) << name;
  }
  EXPECT_EQ(TemplatesFileName(), "Templates");
  EXPECT_EQ(TemplatesFileExt(), "tpl");
}

TEST(MoleculeFile, TopologyFile) {
  ScratchDir dir;
  auto m = Make({{6, 4, 1.5f, -2}, {8, 2, 0, 0.25f}}, {{1, 2}});
  File f;
  AssignFile(f, dir.Path("t"));
  Rewrite(f, 1);
  m->SaveTopologyToFile(f);
  CloseFile(f);
  // The expected file is built by hand: atom count and bond count, x and y of each atom as
  // singles, then the two 1-based atom numbers of the bond. That is 4 + 16 + 4 = 24 bytes, with no
  // version or header fields.
  TMemoryStream s;
  s.WriteUInt16(2);
  s.WriteUInt16(1);
  for (float v : {1.5f, -2.0f, 0.0f, 0.25f}) s.WriteSingle(v);
  s.WriteUInt16(1);
  s.WriteUInt16(2);
  EXPECT_EQ(ReadFileBytes(dir.Path("t")), Bytes(s));
}

}  // namespace
