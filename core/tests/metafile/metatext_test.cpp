#include "core/metatext.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/undef.h"
#include "platform/graphics/emfformat.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/process.h"

namespace {

// A text record of the recording with the font it was written in.
struct TTextRun {
  std::string Text;
  int32_t X = 0, Y = 0;
  int32_t FontHeight = 0;
  bool Italic = false;
};

uint32_t U32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
int32_t I32(const std::string& b, size_t at) {
  return static_cast<int32_t>(U32(b, at));
}

// Walks the records of an Enhanced Metafile and collects its texts, its fills and the record count.
struct TRecording {
  std::vector<TTextRun> Texts;
  int Fills = 0;
  explicit TRecording(const std::string& emf) {
    std::map<uint32_t, std::pair<int32_t, bool>> fonts;
    std::pair<int32_t, bool> current{0, false};
    for (size_t at = 0; at + 8 <= emf.size();) {
      const uint32_t type = U32(emf, at), size = U32(emf, at + 4);
      if (size < 8) break;
      if (type == EMR_EXTCREATEFONTINDIRECTW)
        fonts[U32(emf, at + 8)] = {I32(emf, at + 12), emf[at + 32] != 0};
      if (type == EMR_SELECTOBJECT && fonts.count(U32(emf, at + 8))) current = fonts[U32(emf, at + 8)];
      if (type == EMR_BITBLT || type == EMR_RECTANGLE || type == EMR_FILLPATH || type == EMR_POLYGON ||
          type == EMR_POLYGON16)
        ++Fills;
      if (type == EMR_EXTTEXTOUTW) {
        TTextRun run;
        run.X = I32(emf, at + 36);
        run.Y = I32(emf, at + 40);
        const uint32_t count = U32(emf, at + 44), offset = U32(emf, at + 48);
        for (uint32_t i = 0; i < count; ++i) run.Text += emf[at + offset + 2 * i];
        run.FontHeight = current.first;
        run.Italic = current.second;
        Texts.push_back(run);
      }
      at += size;
    }
  }
  const TTextRun* Find(const std::string& text) const {
    for (const auto& t : Texts)
      if (t.Text == text) return &t;
    return nullptr;
  }
};

// A letter page recorded in 0.01 mm units with y downwards, as printed pages are.
class TPage {
 public:
  TPage() {
    FMetafile.SetWidth(816);
    FMetafile.SetHeight(1056);
    FCanvas = std::make_unique<TMetafileCanvas>(&FMetafile, nullptr);
    HDC dc = FCanvas->Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 21590, 27940);
    SetViewportExtEx(dc, 816, 1056);
    FCanvas->Font()->SetName("Arial");
  }
  TCanvas* Canvas() { return FCanvas.get(); }
  // Ends the recording and gives its bytes.
  const std::string& Finish() {
    FCanvas.reset();
    return FMetafile.Data();
  }

 private:
  TMetafile FMetafile;
  std::unique_ptr<TMetafileCanvas> FCanvas;
};

int32_t Draw(TCanvas* canvas, const AnsiString& caption, float l, float t, float r, float b,
             TStringList* strings, int32_t columns = 1, uint8_t captionAlign = 0, uint8_t textAlign = 0,
             int32_t maxHeight = 10000) {
  return DrawTextTableInRect(canvas, caption, "Arial", l, t, r, b, captionAlign, textAlign, strings, columns,
                             maxHeight, false, false, false);
}

}  // namespace

TEST(MetafileText, InchBoxesBecomeNormalisedCanvasRectangles) {
  EXPECT_EQ(InchRectToMetric(2, 1, 1, 3), (TRect{2540, 2540, 5080, 7620}));
  EXPECT_EQ(InchRectToMetric(-1, -0.5f, 0.25f, 0), (TRect{-2540, -1270, 635, 0}));
  EXPECT_EQ(InchRectToMetric(0, 0, 12.79f, 1).Right, 32487);
  const TRect bad{-32501, -32501, -32501, -32501};
  EXPECT_EQ(InchRectToMetric(0, 0, 12.8f, 1), bad);  // 32512 units
  EXPECT_EQ(InchRectToMetric(0, -13, 1, 1), bad);
  EXPECT_EQ(InchRectToMetric(UndefReal, 0, 1, 1), bad);
}

TEST(MetafileText, RejectedCallsAnswerTheirCodeAndDrawNothing) {
  TPage empty;
  const std::string nothing = empty.Finish();

  struct TCase {
    const char* name;
    int strings;
    int32_t columns;
    float right;
    float top;
    const char* caption;
    int32_t expected;
  };
  const TCase cases[] = {
      {"box 13 inches out", 1, 1, 13, 0, "C", dtrBadBox},
      {"undefined top", 1, 1, 2, UndefReal, "C", dtrBadBox},
      {"no width", 1, 1, 1, 0, "C", dtrBadBox},
      {"7 strings in 2 columns", 7, 2, 3, 0, "C", dtrNotMultiple},
      {"1 string in 2 columns", 1, 2, 3, 0, "C", dtrFewerThanColumns},
      {"nothing to draw", 0, 1, 3, 0, "", dtrCapped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPage page;
    TStringList list;
    for (int i = 0; i < c.strings; ++i) list.Add("v" + std::to_string(i));
    EXPECT_EQ(DrawTextTableInRect(page.Canvas(), c.caption, "Arial", 1, c.top, c.right, 2, 0, 0, &list,
                                  c.columns, 1000, false, false, false),
              c.expected);
    EXPECT_EQ(page.Finish(), nothing);  // not even the white background
  }

  TPage page;
  EXPECT_EQ(Draw(page.Canvas(), "C", 0, 0, 1, 1, nullptr), dtrNoStrings);
  TCanvas noDevice;
  TStringList list;
  list.Add("v");
  EXPECT_EQ(Draw(&noDevice, "C", 0, 0, 1, 1, &list), dtrNoHandle);
}

TEST(MetafileText, ShortValueStandsBehindItsItalicCaption) {
  TPage page;
  page.Canvas()->Font()->SetColor(clRed);
  page.Canvas()->Font()->SetStyle({fsBold});
  TStringList list;
  list.Add("CH4");
  EXPECT_EQ(Draw(page.Canvas(), "Formula", 1, 1, 4, 1.5f, &list), dtrFitted);
  EXPECT_EQ(page.Canvas()->Font()->Color(), clBlack);
  EXPECT_EQ(page.Canvas()->Font()->Style(), TFontStyles{fsBold});
  const int32_t height = page.Canvas()->Font()->Height();
  const TRecording rec(page.Finish());
  ASSERT_EQ(rec.Texts.size(), 2u);
  const TTextRun* caption = rec.Find("Formula:");
  const TTextRun* value = rec.Find("CH4");
  ASSERT_TRUE(caption && value);
  EXPECT_TRUE(caption->Italic);
  EXPECT_FALSE(value->Italic);
  EXPECT_EQ(std::abs(value->FontHeight), height);
  EXPECT_EQ(std::abs(caption->FontHeight), static_cast<int32_t>(std::nearbyint(0.75 * height)));
  EXPECT_EQ(caption->X, 2540);
  EXPECT_GT(value->X, caption->X);
  EXPECT_EQ(value->Y, 2540);
  EXPECT_GT(caption->Y, value->Y);  // centred on the taller value line
  EXPECT_GE(rec.Fills, 1);          // the white background
}

TEST(MetafileText, LongValueWrapsAtBlanksInANarrowBox) {
  const std::string value =
      "Add 5 ml of HCl to the mix, let it sit for 2 h at 0 C, add ice and dry it in air for a day";
  TPage page;
  TStringList list;
  list.Add(value);
  // The caption centred on its own line: it never stands inline.
  EXPECT_EQ(Draw(page.Canvas(), "Procedure", 1, 1, 2.2f, 3, &list, 1, 2), dtrFitted);
  ASSERT_GT(list.Count(), 2);
  // Short words: every line break finds a blank near the end of the line.
  std::string joined;
  for (int32_t i = 0; i < list.Count(); ++i) joined += (i ? " " : "") + list[i];
  EXPECT_EQ(joined, value);
  const TRecording rec(page.Finish());
  ASSERT_EQ(rec.Texts.size(), static_cast<size_t>(list.Count()) + 1);
  EXPECT_EQ(rec.Texts[0].Text, "Procedure");
  EXPECT_TRUE(rec.Texts[0].Italic);
  for (size_t i = 1; i < rec.Texts.size(); ++i) {
    EXPECT_GE(rec.Texts[i].X, 2540);
    EXPECT_GT(rec.Texts[i].Y, rec.Texts[i - 1].Y);
    EXPECT_LT(rec.Texts[i].Y, 3 * 2540);
  }
}

TEST(MetafileText, ManyShortRowsFillSeveralPanelsOneAfterAnother) {
  TPage page;
  TStringList list;
  for (int i = 0; i < 40; ++i) {
    list.Add("C" + std::to_string(i + 1));
    list.Add(std::to_string(10 + i));
  }
  EXPECT_EQ(Draw(page.Canvas(), "Shifts", 0.5f, 1, 7.5f, 2, &list, 2), dtrFitted);
  const TRecording rec(page.Finish());
  ASSERT_EQ(rec.Texts.size(), 81u);
  std::set<int32_t> panelLefts;
  const TTextRun& first = rec.Texts[1];
  int32_t rows = 0;
  for (size_t i = 1; i < rec.Texts.size(); i += 2) {
    const TTextRun& name = rec.Texts[i];
    const TTextRun& shift = rec.Texts[i + 1];
    EXPECT_EQ(shift.Y, name.Y);
    EXPECT_GT(shift.X, name.X);
    EXPECT_GE(name.X, 1270);
    EXPECT_LE(name.Y, 2 * 2540);
    panelLefts.insert(name.X);
    if (name.X == first.X) ++rows;
  }
  ASSERT_GT(panelLefts.size(), 1u);
  // The first panel holds the first rows from the top down, then the next panel starts at the top.
  const TTextRun& nextPanel = rec.Texts[1 + 2 * rows];
  EXPECT_GT(nextPanel.X, first.X);
  EXPECT_EQ(nextPanel.Y, first.Y);
  EXPECT_EQ(nextPanel.Text, "C" + std::to_string(rows + 1));
  EXPECT_GT(rec.Texts[2 * rows - 1].Y, first.Y);
}

TEST(MetafileText, FontHeightIsCappedAtTheLargestAllowed) {
  TPage page;
  TStringList list;
  list.Add("12.5");
  EXPECT_EQ(Draw(page.Canvas(), "", 0, 0, 8, 8, &list, 1, 0, 0, 300), dtrCapped);
  const TRecording rec(page.Finish());
  ASSERT_EQ(rec.Texts.size(), 1u);
  EXPECT_EQ(std::abs(rec.Texts[0].FontHeight), 300);
}

TEST(MetafileText, CaptionWithoutValuesIsDrawnAlone) {
  TPage page;
  TStringList list;
  EXPECT_EQ(Draw(page.Canvas(), "Structure", 1, 1, 3, 3, &list, 0, 1), dtrCaptionOnly);
  const TRecording rec(page.Finish());
  ASSERT_EQ(rec.Texts.size(), 1u);
  EXPECT_TRUE(rec.Texts[0].Italic);
  EXPECT_LT(rec.Texts[0].X, 3 * 2540);
  EXPECT_GT(rec.Texts[0].X, 2540);  // right-aligned
  EXPECT_EQ(rec.Texts[0].Y, 2540);
}

// An independent reader (LibreOffice) opens the page the layout drew.
TEST(MetafileText, LibreOfficeReadsTheDrawnPage) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  TPage page;
  TStringList table;
  for (int i = 0; i < 12; ++i) table.Add("row " + std::to_string(i));
  ASSERT_EQ(Draw(page.Canvas(), "Values", 0.5f, 0.5f, 6, 3, &table), dtrFitted);
  const auto dir = std::filesystem::temp_directory_path() / ("zarn_metatext_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto emf = dir / "page.emf";
  std::ofstream(emf, std::ios::binary) << page.Finish();
  TProcessOptions run;
  run.Program = "soffice";
  run.Arguments = {"-env:UserInstallation=file://" + (dir / "profile").string(),
                   "--headless",
                   "--convert-to",
                   "png",
                   "--outdir",
                   dir.string(),
                   emf.string()};
  run.CaptureOutput = run.CaptureError = true;
  ASSERT_EQ(RunProcess(run).ExitCode, 0);
  QImage png((dir / "page.png").string().c_str());
  ASSERT_FALSE(png.isNull());
  bool dark = false;
  for (int y = 0; y < png.height() && !dark; ++y)
    for (int x = 0; x < png.width() && !dark; ++x) dark = qGray(png.pixel(x, y)) < 64;
  EXPECT_TRUE(dark);  // the text is there
  std::filesystem::remove_all(dir);
}

// Spread over the height, right-aligned: the four short values go into two panels of two rows,
// each row half the box apart; within a panel the values end at one edge, the last panel's at the
// box's right edge.
TEST(MetafileText, FilledHeightSpreadsRowsEvenly) {
  TPage page;
  TStringList list;
  for (const char* v : {"1.5", "22.75", "300", "4"}) list.Add(v);
  EXPECT_EQ(
      DrawTextTableInRect(page.Canvas(), "", "Arial", 1, 1, 3, 2, 0, 1, &list, 1, 10000, true, true, false),
      dtrFitted);
  std::vector<int32_t> widths;
  for (int32_t i = 0; i < list.Count(); ++i) widths.push_back(page.Canvas()->TextWidth(list[i]));
  const TRecording rec(page.Finish());
  ASSERT_EQ(rec.Texts.size(), 4u);
  std::vector<int32_t> ends;
  for (size_t i = 0; i < 4; ++i) ends.push_back(rec.Texts[i].X + widths[i]);
  EXPECT_EQ(rec.Fills, 0);  // no background
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rec.Texts[i].Y, 2540 + static_cast<int32_t>(i % 2) * 1270);
  EXPECT_EQ(ends[0], ends[1]);
  EXPECT_LT(ends[1], ends[2]);
  EXPECT_EQ(ends[2], 3 * 2540);
  EXPECT_EQ(ends[3], 3 * 2540);
}
