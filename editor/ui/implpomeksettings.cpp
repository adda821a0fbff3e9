// The editor window's settings: read once at construction and written back at destruction, every
// value as text (reals with eight decimals and a period); a missing or unreadable value keeps what
// the canvas molecule holds.
#include <algorithm>
#include <cstdint>

#include "editor/ui/implpomekinternal.h"
#include "editor/ui/structed.h"
#include "platform/graphics/fonts.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/sysutils.h"

namespace {

// Moves the editor's options between the registry and the live objects, one subkey for each group
// of values. TSection opens a subkey for the length of a scope and converts each value from and to
// text. Reading passes the current value in and replaces it only when a stored one parses, so the
// defaults are whatever the form and molecule already hold. Lists are stored as a count with
// entries numbered from 1. The names used for reading and writing must stay the same, or a setting
// silently falls back to its default.
const AnsiString SettingsKey = "Software\\Norvane\\AXPomek\\";

// Opens one subkey in the constructor and closes it in the destructor. The sections of a method
// share one TRegistry, so each needs its own braces: the key must be closed before the next
// section opens.
class TSection {
 public:
  TSection(TRegistry& Reg, const AnsiString& Name, bool Write) : FReg(Reg) {
    // Writing creates a missing key. Reading does not: FOpen stays false and every read then
    // leaves its value alone.
    FOpen = Write ? FReg.OpenKey(SettingsKey + Name, true) : FReg.OpenKeyReadOnly(SettingsKey + Name);
  }
  ~TSection() { FReg.CloseKey(); }
  TSection(const TSection&) = delete;
  TSection& operator=(const TSection&) = delete;

  // The text is parsed into a local first, so a failed parse cannot disturb Value. The result is
  // then cast to the type of the field.
  template <class T>
  void Int(const char* Name, T& Value) {
    int32_t v = 0;
    if (Text(Name, [&](const AnsiString& s) { return TryStrToInt(s, v); })) Value = static_cast<T>(v);
  }
  // Flags are stored as numbers: 0 is false and any other number is true, which matches the 1 or 0
  // that PutInt writes for a bool.
  void Bool(const char* Name, bool& Value) {
    int32_t v = 0;
    if (Text(Name, [&](const AnsiString& s) { return TryStrToInt(s, v); })) Value = v != 0;
  }
  void Real(const char* Name, float& Value) {
    double v = 0;
    if (Text(Name, [&](const AnsiString& s) { return TryStrToFloat(s, v); })) Value = static_cast<float>(v);
  }
  // Any stored text is accepted, so only a missing section or name keeps the old value.
  void Str(const char* Name, AnsiString& Value) {
    Text(Name, [&](const AnsiString& s) {
      Value = s;
      return true;
    });
  }
  void PutInt(const char* Name, int64_t Value) { FReg.WriteString(Name, IntToStr(Value)); }
  // Fixed notation with eight decimals: 0.25 is stored as 0.25000000.
  void PutReal(const char* Name, double Value) { FReg.WriteString(Name, FloatToStrF(Value, ffFixed, 18, 8)); }
  void PutStr(const char* Name, const AnsiString& Value) { FReg.WriteString(Name, Value); }

 private:
  // Common guard of the readers: gives false when the section is not open, the name is missing or
  // Parse refuses the text. Parse is not called in the first two cases.
  template <class F>
  bool Text(const char* Name, F Parse) {
    if (!FOpen || !FReg.ValueExists(Name)) return false;
    return Parse(FReg.ReadString(Name));
  }
  TRegistry& FReg;
  bool FOpen = false;
};

// The values of one section, read or written by the same list.
template <class Reader>
void FontValues(Reader& s, LOGFONT& f, AnsiString& face) {
  // The caller fills f and face from the current font beforehand, so each value that is missing
  // keeps that font's setting.
  s.Str("Name", face);
  s.Int("Height", f.lfHeight);
  s.Int("Weight", f.lfWeight);
  s.Int("Italic", f.lfItalic);
  s.Int("Underline", f.lfUnderline);
  s.Int("Strikeout", f.lfStrikeOut);
}

// The most commands the speed bar keeps.
constexpr int32_t MaxSpeedButtons = 200;

// Builds the name of a list entry: "Template" and 3 give Template3.
AnsiString Numbered(const char* Name, int32_t Index) {
  return Name + IntToStr(Index);
}

}  // namespace

// Restores the user's templates and atoms. The reading section has a scope of its own so that its
// key is closed before the same subkey is opened for writing below.
void TStructureEditorForm::ReadCustomSettings() {
  TRegistry reg;
  std::vector<AnsiString> loaded;
  bool dropped = false;
  {
    TSection s(reg, "CUSTOM", false);
    int32_t count = 0;
    s.Int("NTemplates", count);
    for (int32_t i = 1; i <= count; i++) {
      AnsiString file;
      s.Str(Numbered("Template", i).c_str(), file);
      // Only files that AddCustomTemplate accepts are kept for the rewritten list; one refusal is
      // enough to cause the rewrite.
      if (AddCustomTemplate(file))
        loaded.push_back(file);
      else
        dropped = true;
    }
    // The count is cleared because Int leaves it alone when NAtoms is missing; the number of
    // templates would otherwise be used for the atoms.
    count = 0;
    s.Int("NAtoms", count);
    for (int32_t i = 1; i <= count; i++) {
      int32_t atom = 0;
      s.Int(Numbered("Atom", i).c_str(), atom);
      AddCustomAtom(atom);
    }
  }
  if (!dropped) return;
  // The templates that no longer load are dropped from the list.
  try {
    TSection s(reg, "CUSTOM", true);
    // The kept files are renumbered without gaps: if the second of three fails, the count becomes
    // 2 and the old third file is stored as Template2. The old Template3 entry remains but lies
    // beyond the count.
    s.PutInt("NTemplates", static_cast<int64_t>(loaded.size()));
    for (size_t i = 0; i < loaded.size(); i++)
      s.PutStr(Numbered("Template", static_cast<int32_t>(i) + 1).c_str(), loaded[i]);
  } catch (const std::exception&) {
    // The old list stays.
  }
}

// Collects the command numbers first and builds the bar once the key is closed.
void TStructureEditorForm::ReadSpeedBarSettings() {
  TRegistry reg;
  std::vector<int32_t> commands;
  {
    TSection s(reg, "SPEEDBUTTONS", false);
    s.Int("Number", FNSpeedButtons);
    // The limit bounds the loop whatever the registry holds: a Number of 500 reads Button1 to
    // Button200. A missing entry gives command 0.
    for (int32_t i = 1; i <= std::min(FNSpeedButtons, MaxSpeedButtons); i++) {
      int32_t command = 0;
      s.Int(Numbered("Button", i).c_str(), command);
      commands.push_back(command);
    }
  }
  BuildSpeedBar(commands);
}

// Loads the values straight into the canvas molecule and the form's fields, then repaints once at
// the end. The custom lists and the speed bar have their own readers.
void TStructureEditorForm::ReadSettings() {
  TRegistry reg;
  TEditedMolecule& m = *StructureWindow1->Molecule();
  {
    TSection s(reg, "FONT", false);
    // Starts from the molecule's present font. The face name is wide in the font but ANSI in the
    // registry, so it is converted on the way out and back.
    LOGFONT f = m.StructureLogFont();
    AnsiString face = WideToAnsi(FaceNameOf(f));
    FontValues(s, f, face);
    SetFaceName(f, AnsiToWide(face));
    m.SetStructureLogFont(f);
  }
  {
    TSection s(reg, "COLORS", false);
    // The position of a name is its index in FReferenceColor, so this order must match the list in
    // WriteSettings. Index 1 is the background, which the canvas also needs through SetColorBack.
    const char* names[] = {"Foreground", "Background", "Labels", "RorEstereo", "SorZstereo", "UnknownStereo"};
    for (int i = 0; i < 6; i++) s.Int(names[i], m.FReferenceColor[i]);
    StructureWindow1->SetColorBack(m.FReferenceColor[1]);
  }
  // Hints are on unless the registry says otherwise.
  bool showHint = true;
  {
    TSection s(reg, "HELP", false);
    s.Str("FileName", FHelpFileName);
  }
  {
    TSection s(reg, "OPTIONS", false);
    s.Bool("ShowHint", showHint);
  }
  {
    // The registry names say what the numbered FIOPT fields control; WriteSettings pairs the same
    // names with the same fields.
    TSection s(reg, "DISPLAY", false);
    s.Int("HydrogenShow", m.FIOPT1);
    s.Bool("StereoBonds", m.FIOPT2);
    s.Int("StereoAttributes", m.FIOPT3);
    s.Bool("AtomNumbers", m.FIOPT4);
    s.Int("BondSpacing", m.FIOPT5);
    s.Bool("AutoFitScreen", m.FIOPT8);
    s.Bool("AutoFontScale", m.FIsFontScale);
  }
  {
    TSection s(reg, "OPERATE", false);
    s.Bool("RedrawAtomShift", m.FIOPT7);
    s.Bool("FlipElsewhere", m.FIOPT9);
    s.Bool("PeriodicTableColor", FPeriodicColor);
    s.Bool("AutoCheckSyntax", FAutoCheckSyntax);
    s.Int("CompassNumberPoints", m.FIOPT15);
    s.Int("RedrawBondRatio", m.FIOPT16);
  }
  {
    TSection s(reg, "SEARCH", false);
    s.Bool("ChargeSensitivity", m.FIOPT10);
    s.Bool("IsotopeSensitivity", m.FIOPT11);
    s.Int("StereoSearch", m.FIOPT12);
    s.Int("SemipolarBondEqualDouble", m.FIOPT13);
  }
  {
    TSection s(reg, "METAFILE", false);
    s.Real("CyclicDoubleBondLineDistance", m.FCenterRatio);
    s.Real("AcyclicDoubleBondLineDistance", m.FCenterRatio1);
    s.Real("TripleBondLineDistance", m.FCenterRatio2);
    s.Real("EitherBondAmplitude", m.FSor);
    s.Real("UpAndDownBondAngle", m.FSAngle);
    s.Real("LineWidth", m.FLineWidth);
  }
  // The click handler runs only when the stored choice differs from the box, so an unchanged
  // setting has no side effects.
  if (showHint != CheckShowHint->Checked()) {
    CheckShowHint->SetChecked(showHint);
    CheckShowHintClick(CheckShowHint);
  }
  StructureWindow1->Invalidate();
}

// Writes section by section. The first exception ends the whole write, and sections finished
// before it keep their new values. The handler also keeps standard exceptions from reaching the
// caller.
void TStructureEditorForm::WriteSettings() {
  try {
    TRegistry reg;
    TEditedMolecule& m = *StructureWindow1->Molecule();
    {
      TSection s(reg, "CUSTOM", true);
      const std::vector<AnsiString> files = CustomTemplateFiles();
      // The count and the entries come from the same vector and so agree. Going from five
      // templates to three leaves Template4 and Template5 in the registry, but the count of 3
      // keeps them from being read.
      s.PutInt("NTemplates", static_cast<int64_t>(files.size()));
      for (size_t i = 0; i < files.size(); i++)
        s.PutStr(Numbered("Template", static_cast<int32_t>(i) + 1).c_str(), files[i]);
      const std::vector<int32_t> atoms = CustomAtoms();
      s.PutInt("NAtoms", static_cast<int64_t>(atoms.size()));
      for (size_t i = 0; i < atoms.size(); i++)
        s.PutInt(Numbered("Atom", static_cast<int32_t>(i) + 1).c_str(), atoms[i]);
    }
    {
      TSection s(reg, "FONT", true);
      const LOGFONT f = m.StructureLogFont();
      s.PutStr("Name", WideToAnsi(FaceNameOf(f)));
      s.PutInt("Height", f.lfHeight);
      s.PutInt("Weight", f.lfWeight);
      s.PutInt("Italic", f.lfItalic);
      s.PutInt("Underline", f.lfUnderline);
      s.PutInt("Strikeout", f.lfStrikeOut);
    }
    {
      TSection s(reg, "COLORS", true);
      const char* names[] = {"Foreground", "Background", "Labels",
                             "RorEstereo", "SorZstereo", "UnknownStereo"};
      // Each colour is stored as a decimal number under the name at its index.
      for (int i = 0; i < 6; i++) s.PutInt(names[i], m.FReferenceColor[i]);
    }
    {
      TSection s(reg, "DISPLAY", true);
      s.PutInt("HydrogenShow", m.FIOPT1);
      // Bool options pass through PutInt as 1 or 0, the form that TSection::Bool reads back.
      s.PutInt("StereoBonds", m.FIOPT2);
      s.PutInt("StereoAttributes", m.FIOPT3);
      s.PutInt("AtomNumbers", m.FIOPT4);
      s.PutInt("BondSpacing", m.FIOPT5);
      s.PutInt("AutoFitScreen", m.FIOPT8);
      s.PutInt("AutoFontScale", m.FIsFontScale);
    }
    {
      TSection s(reg, "OPERATE", true);
      s.PutInt("RedrawAtomShift", m.FIOPT7);
      s.PutInt("FlipElsewhere", m.FIOPT9);
      s.PutInt("AutoCheckSyntax", FAutoCheckSyntax);
      s.PutInt("PeriodicTableColor", FPeriodicColor);
      s.PutInt("CompassNumberPoints", m.FIOPT15);
      s.PutInt("RedrawBondRatio", m.FIOPT16);
    }
    {
      TSection s(reg, "SEARCH", true);
      s.PutInt("ChargeSensitivity", m.FIOPT10);
      s.PutInt("IsotopeSensitivity", m.FIOPT11);
      s.PutInt("StereoSearch", m.FIOPT12);
      s.PutInt("SemipolarBondEqualDouble", m.FIOPT13);
    }
    {
      TSection s(reg, "METAFILE", true);
      s.PutReal("CyclicDoubleBondLineDistance", m.FCenterRatio);
      s.PutReal("AcyclicDoubleBondLineDistance", m.FCenterRatio1);
      s.PutReal("TripleBondLineDistance", m.FCenterRatio2);
      s.PutReal("EitherBondAmplitude", m.FSor);
      s.PutReal("UpAndDownBondAngle", m.FSAngle);
      s.PutReal("LineWidth", m.FLineWidth);
    }
    {
      TSection s(reg, "SPEEDBUTTONS", true);
      s.PutInt("Number", FNSpeedButtons);
      // Entries are numbered from 1 in the order SpeedBarCommands returns them, and
      // ReadSpeedBarSettings hands them to BuildSpeedBar in that same order.
      const std::vector<int32_t> commands = SpeedBarCommands();
      for (size_t i = 0; i < commands.size(); i++)
        s.PutInt(Numbered("Button", static_cast<int32_t>(i) + 1).c_str(), commands[i]);
    }
  } catch (const std::exception&) {
    // Writing stops silently.
  }
}
