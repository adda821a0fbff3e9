// Stored values beyond the fixtures: long texts, undefined lengths, pictures through their codecs,
// the older generations of structures and strings, external streams, the auto-increment maximum
// that reading keeps, and rows and structures read again into what an earlier read filled.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpegcodec.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/molecules.h"

namespace {

// Covers what a fixed table of bytes cannot show: values whose written form differs from what was
// set, and state that stays in an entry from one read to the next. The first tests write an entry,
// inspect the bytes and read them back, for long texts, pictures, and structures and strings of
// several generations. The later ones read more than once into the same entry or molecule, and
// check that the maximum follows the rules while rows, atoms and names of the earlier value are
// gone.
TEST(EntryStream, ALongTextIsStoredCutTo65500) {
  auto entry = MakeEntry(ftv::Text);
  entry->FText = std::make_unique<AnsiString>(70000, 'x');
  const std::string bytes = Written(*entry);
  ASSERT_EQ(bytes.size(), 2u + 65500u);
  // DC FF is 65500, the length after the cut, so the length word and the bytes that follow agree.
  EXPECT_EQ(ToHex(bytes.substr(0, 2)), "DC FF");
  auto back = MakeEntry(ftv::Text);
  ASSERT_EQ(ReadFrom(*back, bytes), 65502);
  EXPECT_EQ(back->FText->size(), 65500u);
}

TEST(EntryStream, ABinaryLengthThatIsUndefinedReadsAsEmptyAndIsWrittenAsZero) {
  auto entry = MakeEntry(ftv::Binary);
  // The four bytes are the value 80000001, which is taken as no length. The read uses these 4
  // bytes and looks for no data after them, and FL[0] becomes 0 instead of staying undefined.
  ASSERT_EQ(ReadFrom(*entry, Hex("01 00 00 80")), 4);
  EXPECT_FALSE(entry->FBlock);
  EXPECT_EQ(entry->FL[0], 0);
  EXPECT_EQ(ToHex(Written(*entry)), "00 00 00 00");
  // A length that was never set is written as 0 as well.
  entry->FL[0] = UndefInteger;
  EXPECT_EQ(ToHex(Written(*entry)), "00 00 00 00");
}

// The colour depends on both x and y, so a picture that comes back flipped or shifted does not
// match. With transparent set, column 2 has alpha 0 but keeps its colours, which the
// unpremultiplied ARGB32 format allows. At 24 bits a row of 5 pixels takes 15 bytes, so a bitmap
// file has to pad it to 16.
QImage TestImage(bool transparent) {
  QImage image(5, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      image.setPixel(x, y, qRgba(40 * x, 60 * y, 200, transparent && x == 2 ? 0 : 255));
  return image;
}

TEST(EntryStream, APngIsStoredAsABitmapWithTheSamePixels) {
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    auto png = std::make_unique<TPngImage>();
    png->SetImage(TestImage(transparent));
    auto entry = MakeEntry(ftv::Picture);
    entry->FPicture->TakeGraphic(std::move(png));
    const std::string bytes = Written(*entry);
    EXPECT_EQ(ToHex(bytes.substr(0, 2)), "00 00");
    // The file starts after the 2 bytes of the kind and the 4 of its length.
    const std::string file = bytes.substr(6);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // Offset 28 of a BMP file is the low byte of its bits per pixel: 32 when alpha has to be kept,
    // otherwise 24.
    EXPECT_EQ(static_cast<uint8_t>(file[28]), transparent ? 32 : 24) << "bits per pixel";
    // The stored file keeps every pixel, alpha included.
    EXPECT_TRUE(DecodeBmp(file).convertToFormat(QImage::Format_ARGB32) == TestImage(transparent));
    auto back = MakeEntry(ftv::Picture);
    ASSERT_EQ(ReadFrom(*back, bytes), static_cast<int32_t>(bytes.size()));
    // The stored form does not remember the PNG: what comes back is a TBitmap.
    const auto* bitmap = dynamic_cast<const TBitmap*>(back->FPicture->Graphic());
    ASSERT_TRUE(bitmap);
    // A bitmap draws opaque: its colours are the picture's.
    EXPECT_TRUE(bitmap->Image().convertToFormat(QImage::Format_RGB32) ==
                TestImage(transparent).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(ToHex(Written(*back)), ToHex(bytes));
  }
}

TEST(EntryStream, AJpegIsStoredAsKind4WithTheCodecsBytes) {
  const std::string file = EncodeJpeg(TestImage(false), 75, false);
  ASSERT_FALSE(file.empty());
  auto jpeg = std::make_unique<TJPEGImage>();
  jpeg->LoadFromBytes(file);
  auto entry = MakeEntry(ftv::Picture, 0, false, true);
  entry->FPicture->TakeGraphic(std::move(jpeg));
  const std::string bytes = Written(*entry);
  // The length is copied below in the byte order of the machine, which matches the stored form on
  // a little-endian one.
  const auto length = static_cast<uint32_t>(file.size());
  std::string expected = Hex("04 00");
  // Kind 4, the length, the file as it was loaded, and then an atom count of 0, because this entry
  // takes atoms. Encoding the picture again could change the bytes, so the comparison requires the
  // loaded ones.
  expected += std::string(reinterpret_cast<const char*>(&length), 4) + file + Hex("00 00");
  EXPECT_EQ(ToHex(bytes), ToHex(expected));
  auto back = MakeEntry(ftv::Picture, 0, false, true);
  ASSERT_EQ(ReadFrom(*back, bytes), static_cast<int32_t>(bytes.size()));
  const auto* image = dynamic_cast<const TJPEGImage*>(back->FPicture->Graphic());
  ASSERT_TRUE(image);
  // JPEG loses detail, so the result is compared with a direct decoding of the same file and not
  // with TestImage.
  EXPECT_EQ(image->Image(), DecodeJpeg(file));
}

TEST(EntryStream, StructuresOfEveryGenerationRoundTrip) {
  for (const int32_t generation : {0, 1, 2, 3}) {
    for (const int32_t type : {ftv::Structure, ftv::ChemStructure}) {
      auto entry = MakeEntry(type);
      entry->FOldVersionWrite = generation;
      entry->FMolecule->MoleculeCopy(Ethanol().get());
      const std::string bytes = Written(*entry);
      ASSERT_GT(bytes.size(), 2u) << generation;
      // The data version that each generation writes.
      const char* const version[] = {"09 04", "", "03 04", "08 04"};
      // Generation 1 has no expected version here, so its start is left unchecked and its entry in
      // the table is a placeholder.
      if (generation != 1) {
        EXPECT_EQ(ToHex(bytes.substr(0, 2)), version[generation]);
      }
      auto back = MakeEntry(type);
      // Reading and writing have separate generation settings. Both are set, as the last check
      // writes the value again and expects the bytes of the same generation.
      back->FOldVersionRead = generation;
      back->FOldVersionWrite = generation;
      ASSERT_EQ(ReadFrom(*back, bytes), static_cast<int32_t>(bytes.size())) << generation;
      EXPECT_EQ(back->FMolecule->FAtom->NAtoms(), 3u);
      EXPECT_EQ(back->FMolecule->FBond->NBonds(), 2u);
      EXPECT_EQ(ToHex(Written(*back)), ToHex(bytes)) << "generation " << generation << " type " << type;
    }
  }
}

TEST(EntryStream, StringsOfEveryGenerationRoundTrip) {
  struct Case {
    int32_t generation;
    int columns;
    const char* hex;
  };
  // Single values of generations 1 and 2 are str8; arrays are str16 in every generation.
  const Case cases[] = {{0, 0, "02 00 61 62"}, {1, 0, "02 61 62"},          {2, 0, "02 61 62"},
                        {3, 0, "02 00 61 62"}, {2, 1, "01 00 02 00 61 62"}, {1, 1, "01 00 02 00 61 62"}};
  for (const int32_t type : {ftv::ANSIString, ftv::FileLink})
    for (const Case& c : cases) {
      auto entry = MakeEntry(type, c.columns);
      entry->FOldVersionRead = c.generation;
      entry->FOldVersionWrite = c.generation;
      ASSERT_EQ(ReadFrom(*entry, Hex(c.hex)), static_cast<int32_t>(Hex(c.hex).size())) << c.hex;
      // A single text is in FS, the texts of an array in FStrings, so the place depends on the
      // columns of the case.
      EXPECT_EQ(c.columns == 0 ? entry->FS[0] : entry->FStrings->Strings(0), "ab");
      EXPECT_EQ(ToHex(Written(*entry)), ToHex(Hex(c.hex))) << "generation " << c.generation;
    }
}

TEST(EntryStream, AStructureReadWithoutOpeningKeepsItsCodesAndWeight) {
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(Ethanol().get());
  const std::string bytes = Written(*entry);
  const float weight = entry->FMolecule->MolWeight();
  auto closed = MakeEntry(ftv::Structure);
  // With the last argument false the structure is read without opening it. The entry still fills
  // FR[0] with the weight and FL[0] with the same code that UnC1 returns, and the molecule can
  // still give its InChIKey.
  ASSERT_EQ(ReadFrom(*closed, bytes, false), static_cast<int32_t>(bytes.size()));
  EXPECT_NEAR(closed->FR[0], weight, 1e-3);
  EXPECT_EQ(closed->FL[0], closed->FMolecule->UnC1());
  EXPECT_EQ(closed->FMolecule->inChIKey(), "LFQSCWFLJHTTHZ-UHFFFAOYSA-N");
}

TEST(EntryStream, AnExternalStreamCarriesTheCalculatedValueOnly) {
  // Calculated 2.5, Function (nothing), Text "ab".
  TMemoryStream stream;
  // The three values share one stream, so the reads below must run in this order: 4 bytes for the
  // calculated real, none for the function, and 4 for the text.
  stream.WriteBuffer(Hex("00 00 20 40 | 02 00 61 62").data(), 8);
  stream.SetPosition(0);
  auto calculated = MakeEntry(ftv::Calculated);
  auto function = MakeEntry(ftv::Function);
  auto text = MakeEntry(ftv::Text);
  // In the ordinary form a Calculated field stores nothing; with this flag its value is in the
  // stream.
  for (auto* e : {calculated.get(), function.get(), text.get()}) e->FIsForExternal = true;
  EXPECT_EQ(calculated->LoadFromStream(stream, true, true), 4);
  EXPECT_EQ(function->LoadFromStream(stream, true, true), 0);
  EXPECT_EQ(text->LoadFromStream(stream, true, true), 4);
  EXPECT_EQ(calculated->FR[0], 2.5f);
  EXPECT_EQ(*text->FText, "ab");
}

TEST(EntryStream, ReadingKeepsTheLargestValueForAutoIncrement) {
  auto real = MakeEntry(ftv::Real);
  ASSERT_EQ(ReadFrom(*real, Hex("00 00 A0 40")), 4);  // 5
  // The maximum is kept as text, but the comparison is by number, as the integers below show: 12
  // stays ahead of 3, although "3" sorts after "12".
  EXPECT_EQ(real->FMaxValue, " 5.00000000000E+0000");
  ReadFrom(*real, Hex("00 00 80 3F"));  // 1 is smaller
  EXPECT_EQ(real->FMaxValue, " 5.00000000000E+0000");
  ReadFrom(*real, Hex("05 2C 93 CE"));  // undefined
  EXPECT_EQ(real->FMaxValue, " 5.00000000000E+0000");

  auto list = MakeEntry(ftv::List);
  ReadFrom(*list, Hex("07 00 00 00"));
  // Reading 7 does not move the maximum of a List.
  EXPECT_EQ(list->FMaxValue, "00000000");

  auto integer = MakeEntry(ftv::Integer);
  ReadFrom(*integer, Hex("0C 00 00 00"));
  EXPECT_EQ(integer->FMaxValue, "12");
  ReadFrom(*integer, Hex("03 00 00 00"));
  EXPECT_EQ(integer->FMaxValue, "12");

  auto text = MakeEntry(ftv::ANSIString);
  ReadFrom(*text, Hex("02 00 41 42"));
  EXPECT_EQ(text->FMaxValue, "AB");
  // Strings compare as text, so "AA" does not replace "AB".
  ReadFrom(*text, Hex("02 00 41 41"));
  EXPECT_EQ(text->FMaxValue, "AB");
}

// Reads remember how they last read the largest value; a value set in between counts from then on.
TEST(EntryStream, ALargestValueSetBetweenReadsIsTheOneCompared) {
  auto real = MakeEntry(ftv::Real);
  ReadFrom(*real, Hex("00 00 A0 40"));  // 5
  // The reads had reached 5, so comparing 6 with a remembered 5 would wrongly replace the 7.5 set
  // here.
  real->FMaxValue = "7.5";
  ReadFrom(*real, Hex("00 00 C0 40"));  // 6 is smaller
  EXPECT_EQ(real->FMaxValue, "7.5");
  // Now the set value is the smaller one, so 6 replaces it, in the format that reading writes.
  real->FMaxValue = "2";
  ReadFrom(*real, Hex("00 00 C0 40"));
  EXPECT_EQ(real->FMaxValue, " 6.00000000000E+0000");
  // Text that is no number counts as no maximum, so even 1 takes its place, although 6 was read
  // before.
  real->FMaxValue = "not a number";
  ReadFrom(*real, Hex("00 00 80 3F"));  // 1
  EXPECT_EQ(real->FMaxValue, " 1.00000000000E+0000");

  auto integer = MakeEntry(ftv::Integer);
  ReadFrom(*integer, Hex("0C 00 00 00"));  // 12
  integer->FMaxValue = "40";
  ReadFrom(*integer, Hex("14 00 00 00"));  // 20
  EXPECT_EQ(integer->FMaxValue, "40");
  // 20 was already read once and lost to 40; against 19 the same value wins.
  integer->FMaxValue = "19";
  ReadFrom(*integer, Hex("14 00 00 00"));
  EXPECT_EQ(integer->FMaxValue, "20");
}

// The atom lists a read takes over from the rows it empties must not carry one record's atoms into
// the next.
TEST(EntryStream, RowsReadAgainCarryOnlyTheirOwnAtoms) {
  // Builds the expected bytes with an entry of its own, so nothing of the entry under test goes
  // into them. AddEmptyRow raises FNRow, which then is the number of the new row, and atom lists
  // are filled from position 1.
  const auto written = [](const std::vector<std::vector<uint16_t>>& Rows) {
    auto entry = MakeEntry(ftv::Real, 1, false, true);
    for (const std::vector<uint16_t>& atoms : Rows) {
      entry->AddEmptyRow();
      entry->SetPropValue(entry->FNRow, 1, "", 0.5f * static_cast<float>(entry->FNRow));
      TListar list(static_cast<uint32_t>(atoms.size()));
      for (size_t i = 0; i < atoms.size(); ++i) list.PutData(static_cast<uint32_t>(i + 1), atoms[i]);
      entry->SetAssignment(entry->FNRow, &list);
    }
    return Written(*entry);
  };
  // The row counts go 3, 1, 0, 4: fewer rows than before, none, and then more than any earlier
  // record. The list lengths change as well, so a list that is reused without a reset would show
  // leftover atoms.
  const std::vector<std::vector<std::vector<uint16_t>>> records = {
      {{1}, {2, 3}, {4}}, {{5, 6}}, {}, {{7}, {8}, {9, 10, 11}, {12}}};
  // One entry takes all the records; a new one for each would hide what the test looks for.
  auto back = MakeEntry(ftv::Real, 1, false, true);
  for (const auto& rows : records) {
    const std::string bytes = written(rows);
    ASSERT_EQ(ReadFrom(*back, bytes), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(back->FNRow, rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      // Rows count from 1 here, and a row must have a list even where rows were added after an
      // empty record.
      const TRowAssignment atoms = back->ReturnAssignment(static_cast<int32_t>(r + 1));
      ASSERT_TRUE(atoms);
      std::vector<uint16_t> got;
      for (uint32_t i = 1; i <= atoms->MaxIndex(); ++i) got.push_back(atoms->GetData(i));
      EXPECT_EQ(got, rows[r]) << "row " << r + 1;
    }
    EXPECT_EQ(ToHex(Written(*back)), ToHex(bytes));
  }
}

// Read into a molecule of the caller's that held another structure, a stored structure is the one
// an opened read gives, connected, and an empty one empties it.
TEST(EntryStream, AStructureReadIntoAMoleculeOfItsOwnIsTheOpenedRead) {
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(Ethanol().get());
  const std::string ethanol = Written(*entry);
  // Empties the entry's own molecule as well, so what later appears in target cannot come from
  // there.
  entry->FMolecule->MoleculeZero();
  const std::string empty = Written(*entry);
  auto opened = MakeEntry(ftv::Structure);
  ASSERT_EQ(ReadFrom(*opened, ethanol), static_cast<int32_t>(ethanol.size()));

  TDrawMolecule target;
  // Benzene has more atoms than the 3 of ethanol, and a name, so anything that the read fails to
  // clear remains visible.
  target.MoleculeCopy(Benzene().get());
  target.SetMoleculeName("benzene");
  // Returns the stream position after the read, so the caller can check that exactly the stored
  // structure was used.
  const auto readInto = [&](const std::string& Bytes) {
    TMemoryStream stream;
    stream.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    stream.SetPosition(0);
    entry->ReadStructureInto(stream, target, true);
    return stream.Position();
  };
  ASSERT_EQ(readInto(ethanol), static_cast<int64_t>(ethanol.size()));
  EXPECT_EQ(target.MoleculeName(), "");
  ASSERT_EQ(target.FAtom->NAtoms(), 3u);
  for (uint32_t a = 1; a <= 3; ++a) {
    // Compares atom by atom with the molecule of an opened read, to show that both ways give the
    // same connections.
    EXPECT_EQ(target.FAtom->NA(a), opened->FMolecule->FAtom->NA(a)) << a;
    EXPECT_EQ(target.FAtom->NB(a), opened->FMolecule->FAtom->NB(a)) << a;
  }
  // The target belongs to no entry, so it is copied into a new one to be written and compared byte
  // for byte.
  auto again = MakeEntry(ftv::Structure);
  again->FMolecule->MoleculeCopy(&target);
  EXPECT_EQ(ToHex(Written(*again)), ToHex(ethanol));

  ASSERT_EQ(readInto(empty), static_cast<int64_t>(empty.size()));
  EXPECT_EQ(target.FAtom->NAtoms(), 0u);
  EXPECT_EQ(target.FBond->NBonds(), 0u);
  // Bytes that end inside the atoms are no structure.
  EXPECT_THROW(readInto(ethanol.substr(0, ethanol.size() - 5)), EReadError);
}

}  // namespace
