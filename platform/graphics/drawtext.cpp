// Windows' DrawText: lines, word wrapping, alignment, ellipsis and "&" prefixes over a device.

#include <algorithm>

#include "platform/graphics/graphics.h"
#include "platform/rtl/ansi.h"

namespace {

// One output line after the "&" marks are gone. Prefix counts UTF-16 units in Text, so whatever
// shortens or splits Text must adjust it too.
struct TLine {
  std::u16string Text;
  int Prefix = -1;  // index of the underlined character, -1 for none
};

// Removes the "&" marks: "&&" stands for "&", "&x" underlines x.
TLine StripPrefix(const std::u16string& text, bool keep) {
  TLine line;
  if (keep) {
    line.Text = text;
    return line;
  }
  // "Save && E&xit" becomes "Save & Exit" with Prefix 8, the place of the x. When several
  // characters are marked, the last one wins.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') line.Prefix = static_cast<int>(line.Text.size());
    } else if (text[i] == u'&') {
      // A single "&" at the very end marks nothing and is dropped.
      continue;
    }
    line.Text.push_back(text[i]);
  }
  return line;
}

// Replaces each tab by blanks, measuring the text built so far. tabWidth must be above zero, as it
// is a divisor.
std::u16string ExpandTabs(const std::u16string& text, HDC dc, int tabWidth) {
  std::u16string out;
  for (char16_t c : text) {
    if (c != u'\t') {
      out.push_back(c);
      continue;
    }
    // Blanks up to the next tab stop.
    const int32_t w = dc->GetTextExtent(out).cx;
    // At least 1, or the loop below would not end for a font whose blank has no width.
    const int32_t blank = std::max(1, dc->GetTextExtent(u" ").cx);
    // Text that ends exactly on a stop goes on to the next one. With w 50, tabWidth 48 and blanks
    // 4 wide, next is 96 and 12 blanks are added, reaching 98: the stop may be overshot by part of
    // a blank.
    const int32_t next = (w / tabWidth + 1) * tabWidth;
    for (int32_t x = w; x < next; x += blank) out.push_back(u' ');
  }
  return out;
}

// Splits a paragraph into lines no wider than width, breaking after blanks; a word wider than
// the line stands alone on its line.
std::vector<std::u16string> WrapParagraph(const std::u16string& text, HDC dc, int32_t width) {
  std::vector<std::u16string> lines;
  std::u16string current;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != u' ') ++j;
    while (j < text.size() && text[j] == u' ') ++j;
    // A word carries the blanks after it, so joining the words gives back the text unchanged.
    const std::u16string word = text.substr(i, j - i);
    std::u16string candidate = current + word;
    size_t trimmed = candidate.find_last_not_of(u' ');
    // Trailing blanks do not count towards the width. With characters 10 wide and a width of 55,
    // "aa bb cc" breaks into "aa bb" (50) and "cc".
    const std::u16string visible =
        trimmed == std::u16string::npos ? std::u16string() : candidate.substr(0, trimmed + 1);
    // The test for an empty line keeps a word that is too wide from leaving an empty line before
    // it.
    if (!current.empty() && dc->GetTextExtent(visible).cx > width) {
      const size_t end = current.find_last_not_of(u' ');
      lines.push_back(end == std::u16string::npos ? std::u16string() : current.substr(0, end + 1));
      current = word;
    } else {
      current = candidate;
    }
    i = j;
  }
  const size_t end = current.find_last_not_of(u' ');
  // Runs for empty text too, so an empty paragraph still yields one line and keeps its height.
  lines.push_back(end == std::u16string::npos ? std::u16string() : current.substr(0, end + 1));
  return lines;
}

}  // namespace

int32_t DrawText(HDC dc, const AnsiString& text, TRect& rect, uint32_t format) {
  return DrawTextW(dc, AnsiToWide(text), rect, format);
}

// Works in stages: split into paragraphs, strip marks, expand tabs, wrap, shorten, measure, then
// draw. The order matters, since each stage measures the text the one before it left. Returns the
// height, or 0 without a device.
int32_t DrawTextW(HDC dc, const std::u16string& text, TRect& rect, uint32_t format) {
  if (dc == nullptr) return 0;
  const TEXTMETRICW tm = dc->GetTextMetrics();
  const int32_t lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) != 0 ? tm.tmExternalLeading : 0);
  const int32_t width = rect.Right - rect.Left;
  const bool noPrefix = (format & DT_NOPREFIX) != 0;

  // Paragraphs, then lines.
  std::vector<std::u16string> paragraphs;
  // Line breaks are removed, not replaced by blanks: "a\r\nb" becomes "ab".
  if ((format & DT_SINGLELINE) != 0) {
    std::u16string one;
    for (char16_t c : text) {
      if (c != u'\r' && c != u'\n') one.push_back(c);
    }
    paragraphs.push_back(one);
  } else {
    std::u16string cur;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\r' || text[i] == u'\n') {
        paragraphs.push_back(cur);
        cur.clear();
        // A carriage return with its line feed counts as one break.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      } else {
        cur.push_back(text[i]);
      }
    }
    paragraphs.push_back(cur);
  }
  std::vector<TLine> lines;
  // Tab stops lie eight average characters apart; the minimum of 1 keeps ExpandTabs from dividing
  // by zero.
  const int tabWidth = std::max(1, 8 * tm.tmAveCharWidth);
  for (const auto& p : paragraphs) {
    TLine stripped = StripPrefix(p, noPrefix);
    if ((format & DT_EXPANDTABS) != 0) stripped.Text = ExpandTabs(stripped.Text, dc, tabWidth);
    if ((format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0) {
      // Searching on from the end of the previous line tells equal lines apart: in "ab ab" wrapped
      // into two lines, the second is found at 3, so a Prefix of 3 becomes 0 on that line.
      size_t consumed = 0;
      for (auto& l : WrapParagraph(stripped.Text, dc, width)) {
        TLine line{l, -1};
        const size_t at = stripped.Text.find(l, consumed);
        if (stripped.Prefix >= 0 && at != std::u16string::npos &&
            static_cast<size_t>(stripped.Prefix) >= at &&
            static_cast<size_t>(stripped.Prefix) < at + l.size()) {
          line.Prefix = stripped.Prefix - static_cast<int>(at);
        }
        if (at != std::u16string::npos) consumed = at + l.size();
        lines.push_back(line);
      }
    } else {
      lines.push_back(stripped);
    }
  }

  // End ellipsis: lines too wide lose characters at their end for "...".
  if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0) {
    for (auto& l : lines) {
      if (dc->GetTextExtent(l.Text).cx <= width) continue;
      // Characters go one at a time until the rest fits with the dots. If even the dots are too
      // wide, they remain alone.
      std::u16string cut = l.Text;
      while (!cut.empty() && dc->GetTextExtent(cut + u"...").cx > width) cut.pop_back();
      l.Text = cut + u"...";
      // The marked character was cut off; without this a dot would be underlined.
      if (l.Prefix >= static_cast<int>(cut.size())) l.Prefix = -1;
    }
  }

  std::vector<int32_t> widths;
  int32_t widest = 0;
  for (const auto& l : lines) {
    widths.push_back(dc->GetTextExtent(l.Text).cx);
    widest = std::max(widest, widths.back());
  }
  const int32_t total = lineHeight * static_cast<int32_t>(lines.size());

  // Only measures: the right and bottom edges are set from the text, and the function leaves
  // before it draws or changes device state.
  if ((format & DT_CALCRECT) != 0) {
    rect.Right = rect.Left + widest;
    rect.Bottom = rect.Top + total;
    return total;
  }

  int32_t y = rect.Top;
  // Vertical placement applies to single lines only, and centring wins over bottom. For a
  // rectangle from 10 to 50 and a line height of 16, centring gives y = 10 + (40 - 16) / 2 = 22.
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0) {
      y = rect.Top + (rect.Bottom - rect.Top - lineHeight) / 2;
    } else if ((format & DT_BOTTOM) != 0) {
      y = rect.Bottom - lineHeight;
    }
  }
  const int32_t firstY = y;
  // x and y below are the left top corner of each line, so the caller's alignment must not shift
  // them again.
  const uint32_t savedAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
  const uint32_t options = (format & DT_NOCLIP) != 0 ? 0u : uint32_t{ETO_CLIPPED};
  for (size_t i = 0; i < lines.size(); ++i) {
    int32_t x = rect.Left;
    if ((format & DT_CENTER) != 0) {
      x = rect.Left + (width - widths[i]) / 2;
    } else if ((format & DT_RIGHT) != 0) {
      x = rect.Right - widths[i];
    }
    if ((format & DT_PREFIXONLY) == 0)
      dc->ExtTextOut(x, y, options, options != 0 ? &rect : nullptr, lines[i].Text, {});
    if (lines[i].Prefix >= 0 && (format & DT_HIDEPREFIX) == 0) {
      const auto p = static_cast<size_t>(lines[i].Prefix);
      // The underline spans the marked character: from the width of the text before it to the
      // width including it.
      const int32_t x0 = x + dc->GetTextExtent(lines[i].Text.substr(0, p)).cx;
      const int32_t x1 = x + dc->GetTextExtent(lines[i].Text.substr(0, p + 1)).cx;
      // Drawing the underline changes the pen, the position and the raster mode, so all three are
      // put back for the caller.
      const LOGPEN savedPen = dc->Pen();
      const TPoint savedPos = dc->CurrentPosition();
      const int savedRop = dc->SetROP2(R2_COPYPEN);
      dc->SelectPen(LOGPEN{PS_SOLID, {0, 0}, dc->TextColor()});
      dc->MoveTo(x0, y + tm.tmAscent + 1);
      dc->LineTo(x1, y + tm.tmAscent + 1);
      dc->SelectPen(savedPen);
      dc->SetROP2(savedRop);
      dc->MoveTo(savedPos.X, savedPos.Y);
    }
    y += lineHeight;
  }
  dc->SetTextAlign(savedAlign);
  // Here the result reaches from the top of the rectangle to the bottom of the text: 12 + 16 = 28
  // in the centring example above.
  if ((format & DT_SINGLELINE) != 0 && (format & (DT_VCENTER | DT_BOTTOM)) != 0)
    return firstY - rect.Top + total;
  return total;
}
