/*
 * Round trips through the shared clipboard object: registered byte formats, text, bitmaps and
 * metafiles are put on it and read back. The tests share that one clipboard, so each puts its own
 * content there before reading.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/metafile.h"
#include "platform/gui/clipbrd.h"

namespace {

TEST(Clipboard, NamedFormatsReturnTheirExactBytes) {
  uint32_t format = RegisterClipboardFormat("DATABASE_RECORD");
  // Windows gives registered formats numbers from 0xC000 up, clear of the predefined ones such as
  // CF_TEXT.
  EXPECT_GE(format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("database_record"), format);  // names compare without case
  EXPECT_NE(RegisterClipboardFormat("MDL_MOL"), format);
  EXPECT_EQ(GetClipboardFormatName(format), "DATABASE_RECORD");

  // The length is explicit because the data starts with a zero byte; without it the string would
  // be empty.
  std::string bytes("\x00\x01\xFF\xFE record\r\n\x80", 14);
  Clipboard()->SetAsBytes(format, bytes);
  EXPECT_TRUE(Clipboard()->HasFormat(format));
  EXPECT_EQ(Clipboard()->GetAsBytes(format), bytes);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));  // setting outside Open replaces everything
}

TEST(Clipboard, OpenCloseGathersSeveralFormats) {
  uint32_t mol = RegisterClipboardFormat("MDL_MOL");
  // Between Open and Close the second format joins the first instead of replacing it, hence the
  // count of 2 below.
  Clipboard()->Open();
  Clipboard()->SetAsText("C1=CC=CC=C1 caf\xE9");
  Clipboard()->SetAsBytes(mol, "molfile bytes");
  Clipboard()->Close();
  EXPECT_EQ(Clipboard()->AsText(), "C1=CC=CC=C1 caf\xE9");
  EXPECT_EQ(Clipboard()->GetAsBytes(mol), "molfile bytes");
  EXPECT_EQ(Clipboard()->FormatCount(), 2);
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasFormat(mol));
  EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST(Clipboard, PicturesGoAsImagesAndMetafileBytes) {
  TBitmap bitmap;
  bitmap.SetSize(4, 3);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 4, 3));
  Clipboard()->Assign(&bitmap);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap back;
  ASSERT_TRUE(Clipboard()->AssignTo(&back));
  EXPECT_EQ(back.Width(), 4);
  EXPECT_EQ(QColor(back.Image().pixel(1, 1)), QColor(255, 0, 0));

  TMetafile metafile;
  metafile.SetMMWidth(1000);
  metafile.SetMMHeight(500);
  {
    // The inner block destroys the canvas before the metafile is assigned and compared.
    TMetafileCanvas canvas(&metafile, nullptr);
    canvas.Rectangle(10, 10, 100, 50);
  }
  Clipboard()->Assign(&metafile);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  TMetafile copy;
  ASSERT_TRUE(Clipboard()->AssignTo(&copy));
  EXPECT_EQ(copy.SaveToBytes(), metafile.SaveToBytes());
}

}  // namespace
