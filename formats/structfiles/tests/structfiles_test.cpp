/*
 * Writes molecules to scratch files through the text and binary savers, loads them back and checks
 * what survives. The two byte-for-byte tests go through three generations of a file and compare
 * the last two; the whole-file test compares atom and bond counts instead. Failing loads are
 * observed through a scripted message box presenter.
 */
#include "formats/structfiles/structfiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tests/scratchfolder.h"
#include "drawing/drawmolecule.h"
#include "formats/structfiles/formatnames.h"
#include "formats/structfiles/tests/testenv.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"

namespace {

// The first file, q0, comes from a molfile, so loading it may change details. Only q1 and q2, both
// written from molecules read from a query file, are compared.
TEST(StructureFiles, QueryFileRoundTripsByteForByte) {
  ScratchFolder dir;
  auto m = structtest::FromMolfile(structtest::IonsMolfile);
  // The odd letter case is deliberate: the save must accept it, and the load below uses the usual
  // spelling.
  ASSERT_TRUE(SaveStructureTextFile(dir.Name("q0.qst"), "query STRUCTURE", m.get()));
  // A query file as the program writes it for a molecule it read from one.
  std::unique_ptr<TDrawMolecule> read(LoadStructureTextFile(dir.Name("q0.qst"), "Query structure"));
  ASSERT_NE(read, nullptr);
  ASSERT_TRUE(SaveStructureTextFile(dir.Name("q1.qst"), "Query structure", read.get()));
  const std::string first = structtest::ReadFile(dir.Name("q1.qst"));
  std::unique_ptr<TDrawMolecule> back(LoadStructureTextFile(dir.Name("q1.qst"), "Query structure"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->FAtom->NAtoms(), 7u);
  ASSERT_TRUE(SaveStructureTextFile(dir.Name("q2.qst"), "Query structure", back.get()));
  EXPECT_EQ(structtest::ReadFile(dir.Name("q2.qst")), first);
}

TEST(StructureFiles, TemplateFileRoundTripsByteForByte) {
  ScratchFolder dir;
  auto m = structtest::FromMolfile(structtest::WedgesMolfile);
  // ASSERT_TRUE returns from the enclosing function, so this lambda must return void.
  const auto save = [](TSimpleMolecule& mol, const AnsiString& name) {
    File f;
    AssignFile(f, name);
    Rewrite(f, 1);
    ASSERT_TRUE(mol.SaveToFileEx(f));
    CloseFile(f);
  };
  save(*m, dir.Name("0.tpl"));
  // A template file as the program writes it for a molecule it read from one.
  std::unique_ptr<TDrawMolecule> read(LoadBinaryStructureFile(dir.Name("0.tpl")));
  ASSERT_NE(read, nullptr);
  save(*read, dir.Name("a.tpl"));
  std::unique_ptr<TDrawMolecule> back(LoadBinaryStructureFile(dir.Name("a.tpl")));
  ASSERT_NE(back, nullptr);
  save(*back, dir.Name("b.tpl"));
  EXPECT_EQ(structtest::ReadFile(dir.Name("b.tpl")), structtest::ReadFile(dir.Name("a.tpl")));
}

TEST(StructureFiles, BadFilesGiveNoMoleculeAndTheErrorBox) {
  ScratchFolder dir;
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  const AnsiString junk = dir.Write("junk.hin", "junk\r\n");
  for (const char* format :
       {"HIN (HyperCube Inc.)", "SMD (Standard Molecular Data)", "Query structure", "Templates"})
    EXPECT_EQ(LoadStructureTextFile(junk, format), nullptr) << format;
  EXPECT_EQ(LoadBinaryStructureFile(junk), nullptr);
  EXPECT_EQ(LoadBinaryStructureFile(dir.Name("missing.tpl")), nullptr);
  // Four text loads and two binary loads give one box each, six in all. The saves below run after
  // this count, so it says nothing about their boxes.
  ASSERT_EQ(boxes->Requests().size(), 6u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Bad format of file: " + junk);
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtError);
  auto m = structtest::FromMolfile(structtest::EthanolMolfile);
  EXPECT_FALSE(SaveStructureTextFile(dir.Name("x.tpl"), "Templates", m.get()));
  EXPECT_FALSE(SaveStructureTextFile(dir.Name("none/x.hin"), "HIN (HyperCube Inc.)", m.get()));
}

TEST(StructureFiles, WholeTextFilesRoundTrip) {
  ScratchFolder dir;
  // The name written has no extension, so the format name passed in has to select reader and
  // writer. The expected 7 atoms and 6 bonds are those of the ions molfile's counts line.
  for (int number = bfMol; number <= bfQuery; ++number) {
    auto m = structtest::FromMolfile(structtest::IonsMolfile);
    const AnsiString name = dir.Name("f" + std::to_string(number));
    ASSERT_TRUE(SaveStructureTextFile(name, BuiltInFormatName(number), m.get())) << number;
    std::unique_ptr<TDrawMolecule> back(LoadStructureTextFile(name, BuiltInFormatName(number)));
    ASSERT_NE(back, nullptr) << number;
    EXPECT_EQ(back->FAtom->NAtoms(), 7u) << number;
    EXPECT_EQ(back->FBond->NBonds(), 6u) << number;
  }
}

}  // namespace
