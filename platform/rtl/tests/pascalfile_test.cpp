/*
 * Tests Pascal-style file variables: untyped record files, text files and text files held in
 * memory. A variable is first assigned a name, then opened by Reset, Rewrite or Append, used, and
 * closed, after which it can be opened again. Errors are raised as EInOutError, or, inside
 * TIOCheckScope(false), kept as a code that IOResult gives once. The look-ahead tests also pin
 * down what the text buffer holds past the read position.
 */
#include "platform/rtl/pascalfile.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/tests/testfiles.h"

namespace {

// FileMode is shared state that Reset consults, so the old value is saved before the change and
// restored on every way out of the block.
struct FileModeScope {
  explicit FileModeScope(int mode) : FSaved(FileMode) { FileMode = mode; }
  ~FileModeScope() { FileMode = FSaved; }
  int FSaved;
};

}  // namespace

TEST(PascalFile, IOResultModeKeepsTheCodeInsteadOfRaising) {
  ScratchDir dir;
  File f;
  AssignFile(f, dir.Path("missing.dat"));
  try {
    Reset(f);
    // Reached just when Reset failed to raise.
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
  EXPECT_EQ(IOResult(), 0);  // raising leaves nothing pending
  {
    TIOCheckScope off(false);
    Reset(f);
    // InOutRes looks at the pending code without clearing it, whereas IOResult clears it.
    EXPECT_EQ(InOutRes(), 2);
    EXPECT_EQ(IOResult(), 2);
    EXPECT_EQ(IOResult(), 0);  // read once, then cleared
    CloseFile(f);
    EXPECT_EQ(IOResult(), 103);  // not open
    TextFile t;
    AssignFile(t, dir.Path("out.txt"));
    Rewrite(t);
    std::string s;
    Readln(t, s);
    EXPECT_EQ(IOResult(), 104);  // not open for input
    CloseFile(t);
    Reset(t);
    Write(t, "x");
    EXPECT_EQ(IOResult(), 105);  // not open for output
    int32_t n = 0;
    WriteFileBytes(dir.Path("num.txt"), "12 abc 4294967296");
    AssignFile(t, dir.Path("num.txt"));
    Reset(t);
    Read(t, n);
    EXPECT_EQ(n, 12);
    // "abc" is not a number.
    Read(t, n);
    EXPECT_EQ(IOResult(), 106);
    Read(t, n);  // does not fit 32 bits
    EXPECT_EQ(IOResult(), 106);
    CloseFile(t);
  }
  // Leaving the scope turns raising back on, so the same CloseFile that gave 103 now throws.
  EXPECT_TRUE(IOChecks());
  EXPECT_THROW(CloseFile(f), EInOutError);
}

TEST(PascalFile, UntypedRecordsReadWriteSeek) {
  ScratchDir dir;
  File f;
  AssignFile(f, dir.Path("rec.dat"));
  // Records of 4 bytes: counts, positions and sizes below are in records, not bytes.
  Rewrite(f, 4);
  const char data[] = "AAAABBBBCCCCDDDD";
  BlockWrite(f, data, 3);
  int32_t written = 0;
  // Writes "DDDD" as the fourth record, using the form that reports how many records were written.
  BlockWrite(f, data + 12, 1, written);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(FileSize(f), 4);
  // Record 1 starts at byte 4. Reading two records gives "BBBBCCCC" and moves the position to 3.
  Seek(f, 1);
  char buf[8] = {};
  BlockRead(f, buf, 2);
  EXPECT_EQ(std::string(buf, 8), "BBBBCCCC");
  EXPECT_EQ(FilePos(f), 3);
  // Cuts the file at the current position, which drops the record "DDDD" and leaves the position
  // at the end.
  Truncate(f);
  EXPECT_EQ(FileSize(f), 3);
  EXPECT_TRUE(Eof(f));
  CloseFile(f);

  // Must be set before the Reset below, because the mode takes effect on opening.
  FileModeScope readOnly(0);
  WriteFileBytes(dir.Path("ten"), "0123456789");
  AssignFile(f, dir.Path("ten"));
  Reset(f, 1);
  int32_t got = -1;
  BlockRead(f, buf, 8, got);
  EXPECT_EQ(got, 8);
  BlockRead(f, buf, 8, got);
  EXPECT_EQ(got, 2);  // a short read is counted, not padded
  EXPECT_TRUE(Eof(f));
  // Four bytes remain and eight are asked for. Without a count argument to report the shortfall,
  // this is an error.
  Seek(f, 6);
  try {
    BlockRead(f, buf, 8);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Read beyond end of file");
  }
  CloseFile(f);
}

TEST(PascalFile, TextLinesEndAtCrLfLfOrCr) {
  ScratchDir dir;
  // "\r\n" is one line end, so "\r\n\r\n" after "four" makes a single empty line. The final "last"
  // has no line end and still counts.
  WriteFileBytes(dir.Path("mixed.txt"), "one\r\ntwo\nthree\rfour\r\n\r\nlast");
  TextFile t;
  AssignFile(t, dir.Path("mixed.txt"));
  Reset(t);
  std::vector<std::string> lines;
  while (!Eof(t)) {
    std::string s;
    Readln(t, s);
    lines.push_back(s);
  }
  CloseFile(t);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "last"}));
}

TEST(PascalFile, TextNumbersCharsAndEoln) {
  ScratchDir dir;
  WriteFileBytes(dir.Path("n.txt"), "  42 -1.5e2\t$1F\r\n  x\r\n   \r\n");
  TextFile t;
  AssignFile(t, dir.Path("n.txt"));
  Reset(t);
  int64_t a = 0, c = 0;
  double b = 0;
  // Blanks and tabs before a number are skipped. "$1F" is hexadecimal, 16 + 15 = 31.
  Read(t, a, b, c);
  EXPECT_EQ(a, 42);
  EXPECT_EQ(b, -150.0);
  EXPECT_EQ(c, 31);
  EXPECT_TRUE(Eoln(t));
  ReadLineEnd(t);
  // SeekEoln skips blanks before it answers and so moves the position: the next character read is
  // "x", not a blank.
  EXPECT_FALSE(SeekEoln(t));
  char ch = 0;
  Read(t, ch);
  EXPECT_EQ(ch, 'x');
  EXPECT_TRUE(SeekEoln(t));
  // SeekEof skips line ends as well as blanks, so the last line, which holds nothing else, is
  // passed over.
  EXPECT_TRUE(SeekEof(t));
  EXPECT_TRUE(Eof(t));
  Read(t, ch);
  // Reading a character at the end of the file gives Ctrl-Z and no error.
  EXPECT_EQ(ch, '\x1A');
  CloseFile(t);
}

TEST(PascalFile, WritelnFormatsAndAppends) {
  ScratchDir dir;
  TextFile t;
  AssignFile(t, dir.Path("w.txt"));
  Rewrite(t);
  // Padded(3, 4) gives "   3", and Padded(2.5, 7, 2) gives "   2.50", two decimals in a width of
  // 7.
  Writeln(t, "n=", 7, ' ', Padded(3, 4), Padded(2.5, 7, 2), ' ', true);
  Writeln(t, Padded("ab", 4), '|', 1.5);
  // A width without decimals keeps the exponent form and fits the digits to it: "-1.230E-0004" is
  // 12 characters. The line is left open, and the empty Writeln after Append ends it.
  Write(t, Padded(-0.000123, 12));
  CloseFile(t);
  Append(t);
  Writeln(t);
  Writeln(t, "more");
  CloseFile(t);
  EXPECT_EQ(ReadFileBytes(dir.Path("w.txt")),
            "n=7    3   2.50 TRUE\r\n"
            "  ab| 1.50000000000000E+0000\r\n"
            "-1.230E-0004\r\n"
            "more\r\n");
}

// The look-ahead: what the buffer holds past the read position, visible without consuming it.
TEST(PascalFile, TextBufferLookAhead) {
  ScratchDir dir;
  std::string content;
  for (int i = 0; i < 200; ++i) content += "line " + std::to_string(i) + "\r\n";
  WriteFileBytes(dir.Path("big.txt"), content);
  TextFile t;
  AssignFile(t, dir.Path("big.txt"));
  SetTextBuf(t, 65500);
  Reset(t);
  std::string s;
  Readln(t, s);
  EXPECT_EQ(s, "line 0");
  EXPECT_EQ(t.BufSize(), 65500);
  EXPECT_EQ(t.Ahead(), std::string_view(content).substr(8));  // the whole rest, unconsumed
  EXPECT_EQ(std::string(t.BufPtr() + t.BufPos(), 6), "line 1");
  Readln(t, s);
  EXPECT_EQ(s, "line 1");

  // With a small buffer the look-ahead ends where the buffer does, and reading goes on across refills.
  TextFile small;
  AssignFile(small, dir.Path("big.txt"));
  SetTextBuf(small, 16);
  Reset(small);
  Readln(small, s);
  EXPECT_EQ(small.Ahead(), "line 1\r\n");
  int count = 1;
  while (!Eof(small)) {
    Readln(small, s);
    ++count;
  }
  EXPECT_EQ(count, 200);
  EXPECT_EQ(s, "line 199");
  // Growing the buffer mid-file keeps the unread bytes.
  Reset(small);
  Readln(small, s);
  SetTextBuf(small, 4096);
  EXPECT_EQ(small.Ahead(), "line 1\r\n");
  Readln(small, s);
  Readln(small, s);
  EXPECT_EQ(s, "line 2");
}

TEST(PascalFile, FillAheadReadsFurtherWithoutConsuming) {
  ScratchDir dir;
  std::string content;
  for (int i = 0; i < 200; ++i) content += "line " + std::to_string(i) + "\r\n";
  WriteFileBytes(dir.Path("big.txt"), content);
  TextFile t;
  AssignFile(t, dir.Path("big.txt"));
  SetTextBuf(t, 16);
  Reset(t);
  std::string s;
  Readln(t, s);
  Readln(t, s);
  EXPECT_EQ(t.Ahead(), "");  // the small buffer is used up
  const std::string_view rest = std::string_view(content).substr(16);
  EXPECT_TRUE(FillAhead(t, 100));  // beyond the buffer's size: it grows
  // At least 100, since a refill may bring in more than was asked for.
  EXPECT_GE(t.Ahead().size(), 100U);
  EXPECT_EQ(t.Ahead(), rest.substr(0, t.Ahead().size()));
  // 1874 bytes are left, far fewer than the 1048576 asked for. False means that the request was
  // not met, yet what there is can be used.
  EXPECT_FALSE(FillAhead(t, 1 << 20));  // the file ends first; everything is held
  EXPECT_EQ(t.Ahead(), rest);
  Readln(t, s);
  EXPECT_EQ(s, "line 2");
  int count = 3;
  while (!Eof(t)) {
    Readln(t, s);
    ++count;
  }
  EXPECT_EQ(count, 200);
  EXPECT_EQ(s, "line 199");
}

TEST(PascalFile, EraseAndRenameClosedFiles) {
  ScratchDir dir;
  WriteFileBytes(dir.Path("a"), "A");
  WriteFileBytes(dir.Path("taken"), "T");
  File f;
  AssignFile(f, dir.Path("a"));
  // Rename does not overwrite an existing file.
  EXPECT_THROW(Rename(f, dir.Path("taken")), EInOutError);
  Rename(f, dir.Path("b"));
  // The variable follows the file to its new name, so Erase removes "b".
  EXPECT_EQ(f.Name(), dir.Path("b"));
  Erase(f);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("b")));
  TextFile t;
  AssignFile(t, dir.Folder());
  EXPECT_THROW(Reset(t), EInOutError);  // a folder is not a text file
}

TEST(PascalFile, IOResultIsKeptPerThread) {
  ScratchDir dir;
  TIOCheckScope off(false);
  File f;
  AssignFile(f, dir.Path("missing"));
  Reset(f);
  int other = -1;
  bool otherChecks = false;
  // IOResult clears what it reads. If the code were shared, the worker would take the 2 and the
  // main thread would find 0.
  std::thread worker([&] {
    otherChecks = IOChecks();
    other = IOResult();
  });
  worker.join();
  EXPECT_TRUE(otherChecks);  // the scope switched checks for this thread only
  EXPECT_EQ(other, 0);
  EXPECT_EQ(IOResult(), 2);
}

TEST(PascalFile, TextFilesInMemoryWriteReadAndAppend) {
  AnsiString text = "old";
  TextFile f;
  // The variable works on text through this pointer, so the string has to stay alive while the
  // file is in use.
  AssignText(f, &text);
  // Rewrite discards the earlier content, so "old" does not come back.
  Rewrite(f);
  SetTextBuf(f, 8);  // a small buffer: the text is flushed in pieces
  Writeln(f, "first line");
  Write(f, "second ", 42);
  CloseFile(f);
  EXPECT_EQ(text, "first line\r\nsecond 42");
  // Goes on behind "42", so the empty Writeln ends that line and does not add another.
  Append(f);
  Writeln(f);
  CloseFile(f);
  EXPECT_EQ(text, "first line\r\nsecond 42\r\n");

  Reset(f);
  AnsiString line;
  Readln(f, line);
  EXPECT_EQ(line, "first line");
  Readln(f, line);
  EXPECT_EQ(line, "second 42");
  // The closing line end does not count as the start of another, empty line.
  EXPECT_TRUE(Eof(f));
  CloseFile(f);
}
