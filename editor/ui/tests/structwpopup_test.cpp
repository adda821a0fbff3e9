// The structure window's popup menu with the InChI library: its items, what it offers when it
// opens, and the commands behind it (parsing a text, the InChI, the key and its web search, the
// redraw commands, the information window), judged where possible by Open Babel.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/websearch.h"
#include "editor/ui/sinfo.h"
#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/printdouble.h"
#include "editor/ui/tests/uitest.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "molecule/bondarray.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/menus.h"
#include "platform/rtl/files.h"
#include "platform/rtl/settings.h"

using namespace file_test;
using namespace gui_test;
using namespace print_test;

namespace {

// The tests open the popup of a structure window, or pick an item straight from it, and then read
// back the window's molecule, the text of a dialog or the address handed to the desktop. The
// fixture gives every test its own form and window, but the clipboard, the settings, the print
// double and the desktop opener are shared by the whole process, so they are reset around the
// tests. Dialogs run modally: the answer has to be registered before the pick that opens the
// dialog. Reference keys and InChIs come from running obabel in a shell, so that program must be
// installed.
std::string RunCommand(const std::string& command) {
  // pclose is the deleter, so the pipe is closed on return; if popen fails the pointer is null,
  // nothing is read and the result is an empty string.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  // A line longer than the buffer arrives in several reads and is joined again by appending.
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  // Trailing line ends and blanks are gone by now, \"KEY \\r\\n\" having become \"KEY\", because
  // callers compare the result whole and check its length.
  return out;
}

// Open Babel's InChIKey of a SMILES or InChI text.
std::string OpenBabelKeyOf(const std::string& format, const std::string& text) {
  // The single quotes keep the shell from interpreting the parentheses of a SMILES or the slashes
  // and commas of an InChI; the text itself must therefore hold no single quote. Messages on the
  // error stream are dropped.
  return RunCommand("obabel -i" + format + " -:'" + text + "' -oinchikey 2>/dev/null");
}

// The delimiter is added only where it is lacking, so \"/shots\" and \"/shots/\" both give
// \"/shots/name\".
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

class StructurePopupTest : public StructureWindowTest {
 protected:
  void SetUp() override {
    // The library comes before the window and its menu, since the tests count on the InChI items
    // being in that menu.
    ASSERT_TRUE(LoadInChILibrary());
    StructureWindowTest::SetUp();
    // The clipboard outlives a single test; text left in it would enable Paste, which the offer
    // tests expect to be disabled.
    Clipboard()->Clear();
    window = MakeWindow(10, 10, 300, 250);
    form->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The menu is closed while its window still exists, because the base TearDown deletes the
    // form.
    if (window->PopupMenu()) window->PopupMenu()->ClosePopup();
    UnregisterPrintDouble();
    // The web search test installs an opener that refers to its own local variables, so it must
    // not stay registered after that test.
    SetDesktopOpener({});
    StructureWindowTest::TearDown();
  }
  void ShowCaffeine() {
    auto caffeine = Caffeine();
    // The molecule read here is freed when this method returns; the tests go on with the window's
    // own one. Processing the events lets the window paint, and painting is what fits the drawing
    // to it.
    window->ReadMolecule(caffeine.get());
    ProcessEvents();
  }
  // A right click on empty space: the menu works out its items and opens.
  TMenuItem* OpenMenu() {
    // Both halves of the click are sent to the window itself, as the menu has AutoPopup off and is
    // opened by the window's own mouse handling.
    MouseDown(window, 2, 2, mbRight);
    MouseUp(window, 2, 2, mbRight);
    ProcessEvents();
    return window->PopupMenu()->Items();
  }
  // Captions are compared whole, with their & marks, and the first match wins, so \"-\" would give
  // the first separator.
  TMenuItem* Item(const AnsiString& Caption) {
    TMenuItem* root = window->PopupMenu()->Items();
    for (int32_t i = 0; i < root->Count(); i++)
      if (root->Items(i)->Caption() == Caption) return root->Items(i);
    // The failure is recorded without stopping the test, and the first item is returned so that
    // callers still get a valid pointer.
    ADD_FAILURE() << "no item " << Caption;
    return root->Items(0);
  }
  // Chooses an item whose command asks with an input box; Answer gets the box's text and gives the
  // text to type (empty: cancel).
  void ChooseWithInputBox(const AnsiString& Caption,
                          const std::function<AnsiString(const AnsiString&)>& Answer,
                          AnsiString* Prompt = nullptr) {
    // Registered before the pick, because PickMenuItem does not come back until the input box has
    // been closed.
    OnNextModal([&](TForm* f) {
      TEdit* edit = InputQueryEdit(f);
      ASSERT_NE(edit, nullptr);
      if (Prompt) *Prompt = f->Caption();
      // Answer sees the text the box opened with. For the InChI commands that text is the result
      // itself, so a test can store it and return an empty string to cancel.
      const AnsiString typed = Answer(edit->Text());
      if (typed.empty()) {
        ClickModalButton(f, mrCancel);
        return;
      }
      edit->SetText(typed);
      ClickModalButton(f, mrOk);
    });
    PickMenuItem(Item(Caption));
    ProcessEvents();
  }
  // Looks at the atoms' rounded pixel positions, with both edges counted as inside, and reports
  // only the first atom that falls outside. A molecule without atoms passes.
  bool AllAtomsInside() {
    TEditedMolecule& m = window->Mol();
    for (uint32_t a = 1; a <= m.FAtom->NAtoms(); a++) {
      const TPoint p = window->AtomPoint(a);
      if (p.X < 0 || p.Y < 0 || p.X > window->ClientWidth() || p.Y > window->ClientHeight()) {
        ADD_FAILURE() << "atom " << a << " at " << p.X << ", " << p.Y;
        return false;
      }
    }
    return true;
  }
  TProbeStructureWindow* window = nullptr;
};

TEST_F(StructurePopupTest, TheMenuHasTwentyFiveItemsWithTheInChILibrary) {
  TMenuItem* root = window->PopupMenu()->Items();
  // Fatal on a mismatch, since the loop below indexes the expected list with the menu's own count.
  ASSERT_EQ(root->Count(), 25);
  // The window has to work out which items to offer before the menu opens, so the control must not
  // pop it up by itself.
  EXPECT_FALSE(window->PopupMenu()->AutoPopup());
  const std::vector<std::pair<AnsiString, intptr_t>> expected = {{"&Load...", 1},
                                                                 {"&Save as...", 2},
                                                                 {"Register &format...", 3},
                                                                 {"-", 4},
                                                                 {"&Edit...", 5},
                                                                 {"&Refresh", 6},
                                                                 {"-", 7},
                                                                 {"&Copy", 8},
                                                                 {"P&aste", 9},
                                                                 {"Parse Smile/InChI...", 0},
                                                                 {"-", 10},
                                                                 {"Re&draw", 11},
                                                                 {"Clean &bonds", 12},
                                                                 {"S&tereo", 13},
                                                                 {"-", 14},
                                                                 {"&Options...", 15},
                                                                 {"&Info...", 16},
                                                                 {"C&heck syntax", 17},
                                                                 {"-", 18},
                                                                 {"&Print...", 19},
                                                                 {"-", 0},
                                                                 {"Search in the Internet", 3},
                                                                 {"-", 0},
                                                                 {"InChI...", 1},
                                                                 {"InChI key...", 2}};
  // Position, caption and tag are checked together because tags do not identify an item: 3 belongs
  // both to \"Register &format...\" and to \"Search in the Internet\", and 0 to the parse item and
  // two separators.
  for (int32_t i = 0; i < root->Count(); i++) {
    EXPECT_EQ(root->Items(i)->Caption(), expected[static_cast<size_t>(i)].first) << "position " << i;
    EXPECT_EQ(root->Items(i)->Tag(), expected[static_cast<size_t>(i)].second) << "position " << i;
  }
  EXPECT_EQ(Item("Re&draw")->Hint(), "Make good atomic co-ordinates on picture");
}

// Each Hidden entry is a caption and its position, such as \"-@6\", since the caption of a
// separator alone would not tell which one is meant.
struct OfferCase {
  const char* Name;
  bool EditEnable, OnEdit, Structure;
  std::vector<const char*> Hidden;
};

class Offers : public StructurePopupTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(Offers, FollowTheWindowsSwitches) {
  const OfferCase& c = GetParam();
  if (c.Structure) ShowCaffeine();
  window->SetEditEnable(c.EditEnable);
  // The handler does nothing; that one is assigned is what makes the Edit item available.
  if (c.OnEdit) window->OnEdit = [](TObject*) {};
  // The switches are set before this call, because visibility and enabling are worked out when the
  // menu opens.
  TMenuItem* root = OpenMenu();
  std::vector<AnsiString> hidden;
  // Covers positions 0 to 19, from Load to Print; the five items after them, for the web search
  // and the InChI, are left out of the comparison.
  for (int32_t i = 0; i < 20; i++)
    if (!root->Items(i)->Visible()) hidden.push_back(root->Items(i)->Caption() + "@" + std::to_string(i));
  std::vector<AnsiString> expected(c.Hidden.begin(), c.Hidden.end());
  EXPECT_EQ(hidden, expected);
  EXPECT_EQ(Item("&Save as...")->Enabled(), c.Structure);
  EXPECT_EQ(Item("&Copy")->Enabled(), c.Structure);
  EXPECT_FALSE(Item("P&aste")->Enabled());  // the clipboard is empty
}

// Edit needs both switches: in NoEditing a handler is assigned and the item is still hidden.
// Wherever Edit is hidden the separator at 6 goes too, so that it does not end up next to the one
// at 3.
INSTANTIATE_TEST_SUITE_P(
    StructureWindow, Offers,
    testing::Values(
        OfferCase{"EditingWithAnEditor", true, true, true, {"&Refresh@5"}},
        OfferCase{"EditingWithoutAnEditor", true, false, false, {"&Edit...@4", "&Refresh@5", "-@6"}},
        OfferCase{"NoEditing",
                  false,
                  true,
                  true,
                  {"&Load...@0", "&Edit...@4", "&Refresh@5", "-@6", "P&aste@8", "Parse Smile/InChI...@9"}}),
    [](const testing::TestParamInfo<OfferCase>& tc) { return std::string(tc.param.Name); });

// Print needs a printer and a structure, and the three openings add one condition at a time. The
// menu is closed and opened again after each change, since an open menu keeps the state it was
// opened with.
TEST_F(StructurePopupTest, PrintIsOfferedForAStructureWithAPrinter) {
  TTempDir dir;
  OpenMenu();
  EXPECT_FALSE(Item("&Print...")->Enabled());  // no printer
  window->PopupMenu()->ClosePopup();
  RegisterPrintDouble(dir / "page.pdf");
  OpenMenu();
  EXPECT_FALSE(Item("&Print...")->Enabled());  // nothing to print
  window->PopupMenu()->ClosePopup();
  ShowCaffeine();
  OpenMenu();
  EXPECT_TRUE(Item("&Print...")->Enabled());
  Clipboard()->SetAsText("CCO");
  window->PopupMenu()->ClosePopup();
  OpenMenu();
  EXPECT_TRUE(Item("P&aste")->Enabled());
}

TEST_F(StructurePopupTest, ParsingASmilesStringShowsItWithCoordinates) {
  AnsiString caption;
  ChooseWithInputBox(
      "Parse Smile/InChI...", [](const AnsiString&) { return "c1ccccc1O"; }, &caption);
  EXPECT_EQ(caption, "Update structure");
  TEditedMolecule& m = window->Mol();
  // Six ring carbons and the oxygen; hydrogens are not atoms of their own here. The check is fatal
  // because the loops below read atoms 1 to 7.
  ASSERT_EQ(m.FAtom->NAtoms(), 7u);
  // The typed structure is an edit the window's owner keeps.
  EXPECT_TRUE(window->IsModified());
  // The key does not depend on atom order or coordinates, so this judges the parsed connections
  // apart from the layout.
  AnsiString key = GetStructureKey(m, InChIAtomLimit, false);
  EXPECT_EQ(key, OpenBabelKeyOf("smi", "c1ccccc1O"));
  // Laid out: the atoms stand apart and inside the window.
  for (uint32_t a = 1; a <= 7; a++)
    for (uint32_t b = a + 1; b <= 7; b++)
      EXPECT_GT(std::hypot(m.FAtom->RX(a) - m.FAtom->RX(b), m.FAtom->RY(a) - m.FAtom->RY(b)), 5.0f)
          << a << "-" << b;
  // The distances of the 21 pairs above would also hold for a drawing far outside the window, so
  // the position is checked separately.
  EXPECT_TRUE(AllAtomsInside());
}

TEST_F(StructurePopupTest, ParsingAnInChIShowsItsMolecule) {
  const std::string inchi = "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3";
  ChooseWithInputBox("Parse Smile/InChI...", [&](const AnsiString&) { return inchi; });
  // Two carbons and one oxygen; the six hydrogens of the formula stay implicit.
  ASSERT_EQ(window->Mol().FAtom->NAtoms(), 3u);
  EXPECT_EQ(GetStructureKey(window->Mol(), InChIAtomLimit, false), OpenBabelKeyOf("inchi", inchi));
}

TEST_F(StructurePopupTest, AStringThatParsesAsNeitherWarnsAndChangesNothing) {
  ShowCaffeine();
  AnsiString text;
  ChooseWithInputBox("Parse Smile/InChI...", [&](const AnsiString&) {
    // The warning appears only after the input box is confirmed, so its answer is queued here,
    // while the input box is still open and before OK is clicked.
    AnswerNextMessageBox(mrOk, &text);
    return AnsiString("C1CC(Xx");
  });
  EXPECT_EQ(text, "Can not parse string \"C1CC(Xx\".");
  // Caffeine's 8 carbons, 4 nitrogens and 2 oxygens: the structure shown before is still there.
  EXPECT_EQ(window->Mol().FAtom->NAtoms(), 14u);
  // Cancelling the box does nothing at all.
  ChooseWithInputBox("Parse Smile/InChI...", [](const AnsiString&) { return ""; });
  EXPECT_EQ(window->Mol().FAtom->NAtoms(), 14u);
}

TEST_F(StructurePopupTest, TheInChIAndTheKeyAreThoseOpenBabelGives) {
  ShowCaffeine();
  // The same file the fixture's caffeine is read from, so both sides start from identical input.
  const std::string file = std::string(ZARN_TEST_DATA_DIR) + "/caffeine.mol";
  const std::string babelKey = RunCommand("obabel -imol '" + file + "' -oinchikey 2>/dev/null");
  const std::string babelInChI = RunCommand("obabel -imol '" + file + "' -oinchi 2>/dev/null");
  // An InChIKey has 14 + 1 + 10 + 1 + 1 = 27 characters. Without this check a missing obabel would
  // give an empty reference.
  ASSERT_EQ(babelKey.size(), 27u);
  AnsiString shownKey, shownInChI, keyCaption, inchiCaption;
  ChooseWithInputBox(
      "InChI key...",
      [&](const AnsiString& t) {
        shownKey = t;
        return AnsiString();
      },
      &keyCaption);
  ChooseWithInputBox(
      "InChI...",
      [&](const AnsiString& t) {
        shownInChI = t;
        return AnsiString();
      },
      &inchiCaption);
  EXPECT_EQ(shownKey, babelKey);
  EXPECT_EQ(shownInChI, babelInChI);
  EXPECT_EQ(keyCaption, "InChI key");
  EXPECT_EQ(inchiCaption, "InChI");
}

TEST_F(StructurePopupTest, AStructureOverTheAtomLimitShowsTheFallbackKey) {
  TSimpleMolecule huge;
  std::vector<AtomSpec> atoms;
  // Lays the atoms on a grid 50 wide, so the last one, i = 2000, lies at (0, 40). The count has to
  // stay above InChIAtomLimit, or the ordinary key would be shown.
  for (int i = 0; i < 2001; i++)
    atoms.push_back({6, 4, static_cast<float>(i % 50), static_cast<float>(i / 50)});
  FillFrom(huge, atoms, std::vector<BondSpec>{});
  window->ReadMolecule(&huge);
  ASSERT_EQ(window->Mol().FAtom->NAtoms(), 2001u);
  AnsiString shown;
  ChooseWithInputBox("InChI key...", [&](const AnsiString& t) {
    shown = t;
    return AnsiString();
  });
  // Three words of eight hexadecimal digits and a final 0.
  ASSERT_EQ(shown.size(), 27u);
  // Digits fill 0 to 7, 9 to 16 and 18 to 25, with dashes at 8 and 17, and the final 0 follows at
  // 26 without a dash. An ordinary InChIKey has its dashes at 14 and 25, so the two forms cannot
  // be confused.
  for (size_t i = 0; i < 26; i++)
    EXPECT_TRUE(i == 8 || i == 17 ? shown[i] == '-'
                                  : std::isxdigit(static_cast<unsigned char>(shown[i])) != 0)
        << shown;
  EXPECT_EQ(shown[26], '0');
  // A copy must give the same key, which shows that the fallback follows from the molecule and not
  // from the window holding it.
  TSimpleMolecule copy;
  copy.MoleculeCopy(&window->Mol());
  EXPECT_EQ(shown, GetStructureKey(copy, InChIAtomLimit, false));
}

TEST_F(StructurePopupTest, InChICommandsOnAnEmptyStructureRaiseCompoundAbsent) {
  try {
    // The handler is called directly instead of through the menu, so that the exception reaches
    // the catch below.
    window->getInChI(Item("InChI key..."));
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Compound absent");
  }
}

TEST_F(StructurePopupTest, TheWebSearchOpensTheQuotedKeyAtTheSearchAddress) {
  ShowCaffeine();
  std::vector<AnsiString> opened;
  // Records the address instead of starting a browser; returning true reports it as opened.
  SetDesktopOpener([&](const AnsiString& url) {
    opened.push_back(url);
    return true;
  });
  // An address left in the settings would be used in place of the default and change the expected
  // text.
  TRegistry(KEY_ALL_ACCESS).DeleteKey(WebSearchKey);
  PickMenuItem(Item("Search in the Internet"));
  const std::string key = RunCommand("obabel -imol '" + std::string(ZARN_TEST_DATA_DIR) +
                                     "/caffeine.mol' -oinchikey 2>/dev/null");
  ASSERT_EQ(opened.size(), 1u);
  // %22 is the encoded double quote, so the key is searched as an exact phrase; it appears in both
  // q and oq.
  EXPECT_EQ(opened[0], "https://www.google.com#newwindow=1&output=search&sclient=psy-ab&q=%22" + key +
                           "%22&oq=%22" + key + "%22");
  // The first search wrote the default address into the settings.
  TRegistry settings(KEY_READ);
  ASSERT_TRUE(settings.OpenKeyReadOnly(WebSearchKey));
  EXPECT_EQ(settings.ReadString("Address"), DefaultWebSearchAddress);

  // An address of another scheme opens nothing and says why.
  {
    TRegistry write;
    ASSERT_TRUE(write.OpenKey(WebSearchKey, true));
    write.WriteString("Address", "file:///etc/passwd");
  }
  AnsiString refusal;
  AnswerNextMessageBox(mrOk, &refusal);
  PickMenuItem(Item("Search in the Internet"));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_NE(refusal.find("http or https"), AnsiString::npos) << refusal;
  // Removes the file address again, so that later searches start from the default.
  TRegistry(KEY_ALL_ACCESS).DeleteKey(WebSearchKey);
}

TEST_F(StructurePopupTest, RedrawCleanBondsAndStereoChangeAndRefitTheDrawing) {
  // A stereocentre drawn with a wedge; one bond leans a little off the horizontal, one is long.
  auto m = Make({{6, 4, 0, 0}, {6, 4, 1, 0.05f}, {7, 3, 1.5f, 1.6f}, {8, 2, 1.55f, -0.85f}},
                {{1, 2}, {2, 3, btWedgeUp}, {2, 4}});
  TEditedMolecule& w = window->Mol();
  // Bond lengths are compared as ratios because fitting rescales the drawing. As built, bond 1 is
  // about 1.00 long, bond 2 is sqrt(0.5² + 1.55²) = 1.63 and bond 3 is 1.05.
  auto length = [&](uint32_t b) {
    const uint16_t a1 = w.FBond->AT(b, 1), a2 = w.FBond->AT(b, 2);
    return std::hypot(w.FAtom->RX(a1) - w.FAtom->RX(a2), w.FAtom->RY(a1) - w.FAtom->RY(a2));
  };
  // Each command is run on a drawing moved out of the window: its re-fit brings it back.
  auto run = [&](const char* command) {
    // 1000 units is far beyond the 300 by 250 window, so the atoms can be inside afterwards only
    // if the command fitted the drawing again.
    for (uint32_t a = 1; a <= w.FAtom->NAtoms(); a++) {
      w.FAtom->SetRX(a, w.FAtom->RX(a) + 1000);
      w.FAtom->SetRY(a, w.FAtom->RY(a) + 1000);
    }
    PickMenuItem(Item(command));
    // The fit waits for the next paint; without it RefitPending would still be true.
    ProcessEvents();
    EXPECT_FALSE(window->RefitPending()) << command;
    EXPECT_TRUE(AllAtomsInside()) << command;
  };
  window->ReadMolecule(m.get());
  ProcessEvents();
  // Makes sure the lean is visible after scaling, so that the flat bond found after the command is
  // the command's work.
  ASSERT_GT(std::fabs(w.FAtom->RY(1) - w.FAtom->RY(2)), 2.0f);
  run("Clean &bonds");
  EXPECT_LT(std::fabs(w.FAtom->RY(1) - w.FAtom->RY(2)), 0.5f);

  ASSERT_GT(length(2) / length(1), 1.3f);
  run("Re&draw");
  EXPECT_NEAR(length(2) / length(1), 1.0f, 0.05f);
  EXPECT_NEAR(length(3) / length(1), 1.0f, 0.05f);

  // Redraw has replaced the coordinates, so the original drawing with its wedge is read again
  // before the stereo command.
  window->ReadMolecule(m.get());
  ProcessEvents();
  ASSERT_EQ(w.FAtom->AStereo(2), 0);
  run("S&tereo");
  EXPECT_NE(w.FAtom->AStereo(2), 0);
}

TEST_F(StructurePopupTest, InfoShowsTheStructureInformationWindow) {
  ShowCaffeine();
  // Kept only to show that a dialog appeared; it is not to be used once the dialog has closed.
  TForm* shown = nullptr;
  OnNextModal([&](TForm* f) {
    shown = f;
    EXPECT_NE(dynamic_cast<TStrInfo*>(f), nullptr);
    f->SetModalResult(mrCancel);
  });
  PickMenuItem(Item("&Info..."));
  EXPECT_NE(shown, nullptr);
}

TEST_F(StructurePopupTest, ScreenshotOfTheWindowWithItsMenuOpen) {
  // A registered printer and an edit handler are there so that Print and Edit are offered in the
  // picture.
  RegisterPrintDouble(TempFolder() + "popup_shot.pdf");
  ShowCaffeine();
  window->OnEdit = [](TObject*) {};
  OpenMenu();
  QMenu* menu = window->PopupMenu()->Shown();
  ASSERT_NE(menu, nullptr);
  QApplication::processEvents();
  // The menu is a window of its own and does not appear in the form's picture, so both are grabbed
  // and then put together.
  const QImage back = Grab(form);
  const QImage popup = menu->grab().toImage();
  const TPoint origin = form->ClientOrigin();
  // The menu's position is in screen coordinates; subtracting the form's client origin turns it
  // into a position in the form's picture.
  const QPoint at = menu->pos() - QPoint(origin.X, origin.Y);
  // The picture grows where the menu reaches past the form: a form 500 wide with a menu 200 wide
  // at x = 350 needs 550.
  QImage shot(std::max(back.width(), at.x() + popup.width()),
              std::max(back.height(), at.y() + popup.height()), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and the corners that neither picture covers would show
  // them.
  shot.fill(Qt::white);
  QPainter painter(&shot);
  painter.drawImage(0, 0, back);
  painter.drawImage(at, popup);
  painter.end();
  EXPECT_TRUE(shot.save(QString::fromStdString(ShotPath("structure_window_popup.png")), "PNG"));
}

}  // namespace
