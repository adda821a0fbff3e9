// The ".vfm" text file of one view form: the form's pages and elements followed by the field
// description of its database, and the import that puts the elements on the fields of another
// database by name and type.
#include <algorithm>

#include "core/int32list.h"
#include "core/numbercolumns.h"
#include "core/story.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "plugins/customgraphics.h"
#include "schema/dbcontent.h"
#include "schema/viewform.h"

namespace {

constexpr char kHeader[] = "#View_form";
constexpr int32_t kReadBuffer = 4097;
// The field ID of an element whose field the target database lacks.
constexpr int32_t kUnmatchedField = 65535;

// A failure the user sees: a history line and an error box.
void Report(const AnsiString& text) {
  StoryAdd(nullptr, text);
  MessageDlg(text, mtError, {mbOK});
}

bool IsTrue(const AnsiString& word) {
  return !word.empty() && (word[0] == 'T' || word[0] == 't');
}

// Splits at the first blank: the text before it and the rest (either may be empty).
void SplitWord(const AnsiString& text, AnsiString& word, AnsiString& rest) {
  const size_t blank = text.find(' ');
  word = blank == AnsiString::npos ? text : text.substr(0, blank);
  rest = blank == AnsiString::npos ? AnsiString() : text.substr(blank + 1);
}

// "fit ruler descendent": a missing word is false, except that the ruler stays on without a rest.
void ReadFlags(const AnsiString& line, TSingleForm& element) {
  AnsiString first, rest, second, third;
  SplitWord(Trim(line), first, rest);
  rest = Trim(rest);
  SplitWord(rest, second, third);
  element.FFitPage = IsTrue(Trim(first));
  if (!rest.empty()) element.FHasRuler = IsTrue(Trim(second));
  element.FIsDescendent = IsTrue(Trim(third));
}

void ReadPicture(TextFile& f, TSingleForm& element) {
  AnsiString text;
  Readln(f, text);
  TGUID id{};
  const bool parsed = TryStringToGUID(Trim(text), id);
  element.FPictureID = id;
  // A line that is no GUID names no plug-in either.
  if (!parsed || CustomGraphicDLLName(id).empty()) {
    Report(Format("Custom graphics DLL with CLSID %s was not found", text));
    element.FPictureStyle = 0;
  }
}

}  // namespace

bool TFormDescription::SaveToTextFile(const TFullDBContent* DBContent, const AnsiString& FileName) const {
  if (!DBContent) return false;
  const AnsiString failure = Format("Can not create file: %s.", FileName);
  // The new file replaces the old one only once it is complete.
  std::unique_ptr<TAtomicFile> target;
  try {
    target = std::make_unique<TAtomicFile>(FileName);
  } catch (const Exception&) {
    Report(failure);
    return false;
  }
  TIOCheckScope checks(false);
  TextFile f;
  AssignFile(f, target->TempFileName());
  Rewrite(f);
  if (IOResult() != 0) {
    Report(failure);
    return false;
  }
  Writeln(f, kHeader);
  TNumberColumns(f).Number(PageCount(), 5).Text(" ").Number(DataCount(), 5).Text(" " + FFormName);
  WriteLineEnd(f);
  for (const AnsiString& page : FPages) Writeln(f, page);
  for (const TSingleForm& e : FFormData) {
    const int32_t style = std::min(e.FPictureStyle, PluginPictureStyle);
    TNumberColumns(f)
        .Number(e.FFieldID, 10)
        .Number(e.FRealStyle, 5)
        .Number(style, 5)
        .Number(e.FPageNumber, 5)
        .Number(e.FHistoStep, 5)
        .Number(e.X, 5)
        .Number(e.Y, 5)
        .Number(e.W, 5)
        .Number(e.H, 5);
    Writeln(f, Padded(e.FFitPage, 10), Padded(e.FHasRuler, 10), Padded(e.FIsDescendent, 10));
    if (style == PluginPictureStyle) Writeln(f, GUIDToString(e.FPictureID));
  }
  bool result = IOResult() == 0 && DBContent->SaveAsText(f);
  CloseFile(f);
  if (IOResult() != 0) result = false;
  if (!result) return false;
  try {
    target->Commit();
  } catch (const Exception&) {
    return false;
  }
  return true;
}

std::unique_ptr<TFormDescription> TFormDescription::CreateFromTextFile(const AnsiString& FileName) {
  if (!FileExists(FileName)) throw EFormContent(Format("File %s does not exists!", FileName));
  TIOCheckScope checks(false);
  TextFile f;
  AssignFile(f, FileName);
  SetTextBuf(f, kReadBuffer);
  Reset(f);
  const int error = IOResult();
  if (f.Mode() != fmInput || error != 0) throw EFormContent(Format("Can not open file %s.", FileName));

  bool found = false;
  while (!Eof(f) && InOutRes() == 0) {
    AnsiString line;
    Readln(f, line);
    if (line.starts_with(kHeader)) {
      found = true;
      break;
    }
  }
  if (!found) {
    CloseFile(f);
    IOResult();
    throw EFormContent(Format("File %s does not contain view form.", FileName));
  }

  auto form = std::make_unique<TFormDescription>();
  int32_t pages = 0, elements = 0;
  AnsiString name;
  Read(f, pages, elements);
  Readln(f, name);
  form->FFormName = Trim(name);
  // The counts come from the file: reading also stops where the file ends.
  if (InOutRes() == 0) {
    for (int32_t i = 0; i < pages && !Eof(f); ++i) {
      AnsiString page;
      Readln(f, page);
      form->FPages.push_back(Trim(page));
    }
    for (int32_t i = 0; i < elements && InOutRes() == 0 && !SeekEof(f); ++i) {
      TSingleForm e;
      AnsiString flags;
      Read(f, e.FFieldID, e.FRealStyle, e.FPictureStyle, e.FPageNumber, e.FHistoStep, e.X, e.Y, e.W, e.H);
      Readln(f, flags);
      if (e.FPictureStyle == PluginPictureStyle) ReadPicture(f, e);
      ReadFlags(flags, e);
      form->FFormData.push_back(e);
    }
  }
  CloseFile(f);
  IOResult();
  return form;
}

TFormDescription* TFullFormContent::LoadFromTextFile(const TFullDBContent* CurrentContent,
                                                     const AnsiString& FileName) {
  std::unique_ptr<TFullDBContent> fileContent = TFullDBContent::CreateFromFile(FileName);
  std::unique_ptr<TFormDescription> form = TFormDescription::CreateFromTextFile(FileName);
  if (!CurrentContent) return nullptr;
  TInt32List matches;
  fileContent->AutoFieldMatch(*CurrentContent, matches, false);
  for (uint32_t n = 1; n <= form->DataCount(); ++n) {
    TSingleForm e = form->GetData(n);
    int32_t destination = -1;
    for (int32_t i = 0; i < fileContent->Count() && i < matches.Count(); ++i) {
      const TSingleBase* field = fileContent->GetItem(i);
      if (field && field->ThisID == e.FFieldID) {
        destination = matches.AsLongint(i);
        break;
      }
    }
    const TSingleBase* target = destination >= 0 ? CurrentContent->GetItem(destination) : nullptr;
    e.FFieldID = target ? target->ThisID : kUnmatchedField;
    form->SetData(n, e);
  }
  form->RemoveUndefined(CurrentContent);
  AnsiString name = form->FormName();
  const auto taken = [this](const AnsiString& candidate) {
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& other) {
      return other && AnsiSameText(other->FormName(), candidate);
    });
  };
  while (taken(name)) name += "_1";
  form->SetFormName(name);
  Add(form.get());
  return FItems.back().get();
}
