// A record on the clipboard: the block of a fixture record byte for byte, and the block read back;
// copy and paste between document windows (by name, by the matching dialog with Shift, refused with
// update mode off or without the export right); blocks that do not read append nothing.

#include "transfer/ui/recordclipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "engine/enumerator.h"
#include "engine/tests/scriptedpasswords.h"
#include "forms/ui/navigator.h"
#include "platform/gui/clipbrd.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/recordblock.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

// These are field IDs, to be looked up with ContentFromID, not positions in the record. The
// structure has no constant here and is reached as EntryContent(0).
constexpr int32_t SmilesID = 4, IndexID = 5;
// The stored block that a newly copied one must equal byte for byte.
const std::string Golden = std::string(ZARN_TEST_DATA_DIR) + "/record_block.bin";

// The fixture copies the current record of a document window to the clipboard as one block and
// pastes it into the same or another window, then checks record counts, values, messages and the
// log. Damaged blocks are put on the clipboard directly, without a copy. The clipboard and the
// state of the Shift key outlast a test, so both are reset before and after each one. Every test
// starts with three records in the window.
class RecordClipboardTest : public ImportWindowTest {
 protected:
  void SetUp() override {
    ImportWindowTest::SetUp();
    // Comes before any use of RecordClipboardFormat, which the tests need to read and write the
    // block.
    RegisterRecordClipboardFormat();
    Clipboard()->Clear();
    OpenFilled(3);
    opening = boxes->Requests().size();
    // A mouse move without modifiers tells the program that Shift is up. A paste with Shift opens
    // the matching dialog, so a key left down by another test would change the result.
    gui_test::MouseMove(frame, 1, 1, {});
  }
  void TearDown() override {
    gui_test::MouseMove(frame, 1, 1, {});
    Clipboard()->Clear();
    ImportWindowTest::TearDown();
  }
  // The messages since the window opened.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts = Boxes();
    return {texts.begin() + static_cast<std::ptrdiff_t>(opening), texts.end()};
  }
  size_t opening = 0;
  // The value of field ID in the window's list record Record.
  static std::string Value(TMDIChild& Window, int32_t Record, int32_t ID) {
    TDBManager* engine = Window.Manager();
    // Record counts in the window's list, while ReadEntry takes a physical number, hence the
    // conversion. The read fills the shared FOneEntry, so a record read there before is replaced.
    EXPECT_TRUE(engine->ReadEntry(Window.ENumerator()->LogicalToPhysical(Record)));
    TSingleEntry* value = engine->FOneEntry->ContentFromID(ID);
    // A missing field gives "(none)", which keeps it apart from a field that is there but empty.
    if (!value) return "(none)";
    // The Index field holds its number in FL; other IDs are read as text from FS.
    return ID == IndexID ? std::to_string(value->FL[0]) : std::string(value->FS[0]);
  }
  // The block of the window's current record, as the copy puts it.
  std::string CopiedBlock() {
    CopyToClipboard(*child);
    return Clipboard()->GetAsBytes(RecordClipboardFormat());
  }
  // Pastes Block into Window, put on the clipboard under the format's name.
  static void PasteBlock(TMDIChild& Window, const std::string& Block) {
    Clipboard()->SetAsBytes(RecordClipboardFormat(), Block);
    PasteFromClipboard(Window);
  }
};

TEST_F(RecordClipboardTest, TheBlockIsTheFieldListThenTheRecordByteForByte) {
  child->DBNavigator()->SetCurrentRecord(2);
  const std::string block = CopiedBlock();
  ASSERT_FALSE(block.empty());

  // Written apart, the two streams joined are the block.
  ASSERT_TRUE(db()->ReadEntry(2));
  // The block has no header or separator of its own: the field list comes first and the record
  // follows directly.
  TMemoryStream fields, record;
  ASSERT_GT(db()->FDBContent->SaveToStream(fields, -1, 11), 0);
  ASSERT_GT(db()->FOneEntry->SaveToStream(record, -1), 0);
  const std::string joined = std::string(static_cast<const char*>(fields.Memory()), fields.Size()) +
                             std::string(static_cast<const char*>(record.Memory()), record.Size());
  EXPECT_EQ(block, joined);
  // The count word carries the version bit of a list written for version 11.
  EXPECT_EQ(static_cast<uint8_t>(block[1]) & 0x20, 0x20);

  // In an update run the file is rewritten before it is compared, so that run passes with the new
  // layout. The temporary stream closes at the end of the statement, and the data is on file when
  // it is opened again below.
  if (std::getenv("ZARN_UPDATE_GOLDEN")) std::ofstream(Golden, std::ios::binary) << block;
  std::ifstream in(Golden, std::ios::binary);
  // A file that cannot be opened reads as an empty text, and the comparison then fails.
  const std::string golden((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(block, golden) << "the record block's layout changed";

  TRecordBlock read;
  ASSERT_TRUE(ReadRecordBlock(block, nullptr, read));
  // Equal counts are required before the loop, which uses one index for both lists.
  ASSERT_EQ(read.Fields->Count(), db()->FDBContent->Count());
  for (int32_t i = 0; i < read.Fields->Count(); ++i)
    EXPECT_EQ(read.Fields->GetItem(i)->FieldName, db()->FDBContent->GetItem(i)->FieldName);
  EXPECT_EQ(read.Record->ContentFromID(SmilesID)->FS[0], NCISampleRecord(2).Item("SMILES"));
  EXPECT_EQ(read.Record->ContentFromID(IndexID)->FL[0], 2);
  ASSERT_NE(read.Record->EntryContent(0)->FMolecule, nullptr);
  EXPECT_EQ(read.Record->EntryContent(0)->FMolecule->FAtom->NAtoms(),
            NCIStructure(NCISampleRecord(2))->FAtom->NAtoms());
  // Written again, the record read back gives the same block.
  std::string again;
  // Equal bytes here show that reading loses nothing the block holds.
  ASSERT_TRUE(WriteRecordBlock(*read.Fields, *read.Record, again));
  EXPECT_EQ(again, block);
}

// The pasted record becomes number 4 and the current one. Its Index remains 2, since the value is
// copied with the record and not renumbered.
TEST_F(RecordClipboardTest, CopyAndPasteInOneWindowAppendTheRecordAtTheEnd) {
  child->DBNavigator()->SetCurrentRecord(2);
  CopyToClipboard(*child);
  PasteFromClipboard(*child);
  ASSERT_EQ(child->ENumerator()->Count(), 4);
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 4);
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 4);
  EXPECT_EQ(db()->NTotalPhysical(), 4);
  EXPECT_EQ(Value(*child, 4, SmilesID), NCISampleRecord(2).Item("SMILES"));
  EXPECT_EQ(Value(*child, 4, IndexID), "2");
  const std::string story = Story();
  EXPECT_NE(story.find("data for physical entry No. 2 has been inserted at clipboard"), std::string::npos);
  EXPECT_NE(story.find("paste clipboard content was successfull"), std::string::npos);
  EXPECT_TRUE(Shown().empty());
}

// A database whose text field is named otherwise: "Smiles code" (4) and "Index" (5).
class RecordPasteAcrossTest : public RecordClipboardTest {
 protected:
  void SetUp() override {
    RecordClipboardTest::SetUp();
    // The list holds only pointers to these two local definitions, so they must live until the
    // database has been created.
    TSingleBase smiles, index;
    smiles.FieldName = "Smiles code";
    smiles.FieldType = ftv::ANSIString;
    smiles.ThisID = SmilesID;
    index.FieldName = "Index";
    index.FieldType = ftv::Integer;
    index.ThisID = IndexID;
    TList fields;
    fields.Add(&smiles);
    fields.Add(&index);
    other = new TMDIChild(CreateFixtureDatabase(folder.Path(), "other", fields), 700, 500, false);
    gui_test::ProcessEvents();
    // The new window needs update mode on, or the paste would be refused.
    SwitchUpdate(*other, true);
    // Each test thus begins with record 3 of the first window on the clipboard and an empty second
    // window.
    child->DBNavigator()->SetCurrentRecord(3);
    CopyToClipboard(*child);
  }
  TMDIChild* other = nullptr;
};

// Index has the same name on both sides and arrives as 3. "SMILES" finds no equal name and its
// target stays empty, without a question to the user. The structure needs no name to match and
// arrives too.
TEST_F(RecordPasteAcrossTest, OnlyTheFieldsMatchedByNameArriveWithoutShift) {
  PasteFromClipboard(*other);
  ASSERT_EQ(other->ENumerator()->Count(), 1);
  EXPECT_EQ(Value(*other, 1, IndexID), "3");
  EXPECT_EQ(Value(*other, 1, SmilesID), "");
  EXPECT_EQ(matchings, 0);
  ASSERT_TRUE(other->Manager()->ReadEntry(1));
  EXPECT_EQ(other->Manager()->FOneEntry->EntryContent(0)->FMolecule->FAtom->NAtoms(),
            NCIStructure(NCISampleRecord(3))->FAtom->NAtoms());
}

TEST_F(RecordPasteAcrossTest, WithShiftTheMatchingDialogPairsTheRest) {
  // Starts from the services already registered and replaces only the field matching, so the other
  // dialogs keep working as before.
  TContentDialogServices matching = ContentDialogServices();
  matching.ManualFieldMatch = [this](TFullDBContent& Source, TFullDBContent* Destination,
                                     const AnsiString& From, const AnsiString& To, const AnsiString&,
                                     TInt32List* Match, bool, AnsiString&, AnsiString&, AnsiString&,
                                     bool Display) {
    ++matchings;
    EXPECT_EQ(From, "Clipboard");
    EXPECT_EQ(To, "other");
    EXPECT_TRUE(Display);
    const int32_t source = Source.FindField("SMILES", -1);
    const int32_t target = Destination->FindField("Smiles code", -1);
    EXPECT_GE(source, 0);
    // Match is indexed by the source field and holds the target field. Only SMILES is set here;
    // Index still arrives as 3, so its pair by name was already in the list when the dialog
    // opened.
    if (source >= 0 && source < Match->Count()) Match->setAsLongint(source, target);
    return true;
  };
  RegisterContentDialogServices(std::move(matching));
  // Shift has to be down before the paste starts, as that decides whether the dialog is asked.
  gui_test::MouseMove(frame, 1, 1, {ssShift});
  PasteFromClipboard(*other);
  EXPECT_EQ(matchings, 1);
  ASSERT_EQ(other->ENumerator()->Count(), 1);
  EXPECT_EQ(Value(*other, 1, SmilesID), NCISampleRecord(3).Item("SMILES"));
  EXPECT_EQ(Value(*other, 1, IndexID), "3");
}

// The dialog is reached once and answered with a refusal. Not even the Index field, which matches
// by name, is pasted then, and no physical record is left behind.
TEST_F(RecordPasteAcrossTest, ACancelledMatchingDialogPastesNothing) {
  matchAnswer = false;
  gui_test::MouseMove(frame, 1, 1, {ssShift});
  PasteFromClipboard(*other);
  EXPECT_EQ(matchings, 1);
  EXPECT_EQ(other->ENumerator()->Count(), 0);
  EXPECT_EQ(other->Manager()->NTotalPhysical(), 0);
}

TEST_F(RecordClipboardTest, WithUpdateModeOffThePasteIsRefusedAndLogged) {
  CopyToClipboard(*child);
  SwitchUpdate(*child, false);
  // The refusal is shown in a message box, so its answer has to be waiting before the paste. The
  // same text must also reach the log.
  boxes->Answer(mrOk);
  PasteFromClipboard(*child);
  EXPECT_EQ(db()->NTotalPhysical(), 3);
  EXPECT_EQ(child->ENumerator()->Count(), 3);
  const char* refusal = "Update is forbidden! Please, turn update mode to ON to save changes.";
  ASSERT_EQ(Shown(), std::vector<std::string>{refusal});
  EXPECT_NE(Story().find(refusal), std::string::npos);
}

// The password is set and the export right withdrawn, and no password is scripted. SetUp emptied
// the clipboard, so a missing format proves that the copy put nothing there.
TEST_F(RecordClipboardTest, ARefusedExportRightCopiesNothing) {
  db()->SetPassword(TPasswordKind::Export, "Out");
  db()->FExportAccess = false;
  TScriptedPasswords passwords;
  CopyToClipboard(*child);
  EXPECT_FALSE(Clipboard()->HasFormat(RecordClipboardFormat()));
  EXPECT_EQ(Story().find("has been inserted at clipboard"), std::string::npos);
}

TEST_F(RecordClipboardTest, TruncatedAndRandomBlocksAppendNothing) {
  const std::string block = CopiedBlock();
  ASSERT_GT(block.size(), 100u);
  // Tries every cut from 0 bytes to one byte short of the whole; the whole block is left out
  // because it would rightly append a record.
  for (size_t length = 0; length < block.size(); ++length) {
    PasteBlock(*child, block.substr(0, length));
    ASSERT_EQ(db()->NTotalPhysical(), 3) << "a block cut after " << length << " bytes was pasted";
  }
  // The fixed seed gives the same blocks in each run, so the trial number in a failure message is
  // enough to find the block again. Blocks are 0 to 599 bytes long. Read low byte first, the start
  // given to the even trials is the word 0x2005: a count of 5 with the version bit set.
  std::mt19937 random(151);
  for (int trial = 0; trial < 300; ++trial) {
    std::string noise(random() % 600, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // Half of them start as a field list of a plausible count.
    if (trial % 2 == 0 && noise.size() >= 4) noise.replace(0, 4, std::string("\x05\x20\0\0", 4));
    PasteBlock(*child, noise);
    ASSERT_EQ(db()->NTotalPhysical(), 3) << "random block " << trial << " was pasted";
  }
  // Blocks that do not read are dropped silently, with neither the closing log entry of a paste
  // nor a message box.
  EXPECT_EQ(Story().find("paste clipboard content was"), std::string::npos);
  EXPECT_TRUE(Shown().empty());
}

// Bytes of a sound block changed here and there read or fail, but never read outside it.
TEST_F(RecordClipboardTest, ChangedBytesInASoundBlockNeverCrash) {
  const std::string block = CopiedBlock();
  std::mt19937 random(17);
  for (int trial = 0; trial < 300; ++trial) {
    std::string changed = block;
    // Up to four bytes change in each trial, fewer if a position or a value repeats. The length
    // stays that of the sound block, so counts and lengths inside it may now point past its end.
    for (int k = 0; k < 4; ++k) changed[random() % changed.size()] = static_cast<char>(random());
    TRecordBlock read;
    // The result is ignored because both outcomes are allowed. Nothing is pasted, so the database
    // plays no part, and each trial reads into a new TRecordBlock.
    ReadRecordBlock(changed, nullptr, read);
  }
}

}  // namespace
