// The structure window's files: loading from and saving to structure files by format number,
// registering a format plug-in library.
#include <memory>

#include "core/filehelpers.h"
#include "editor/ui/strnumber.h"
#include "editor/ui/stropendlg.h"
#include "editor/ui/structfilememory.h"
#include "editor/ui/structw.h"
#include "editor/ui/structwformats.h"
#include "formats/structfiles/pluginformats.h"
#include "formats/structfiles/structfiles.h"
#include "formats/structfiles/structrecords.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr int32_t sSaveChemicalStructureAs = 2065;
constexpr int32_t sWindowsMetafileFilter = 2066;
constexpr int32_t sNewFilterRegistration = 2068;
constexpr int32_t sSharedLibraryFilter = 2069;

AnsiString CanNotSave(const AnsiString& FileName) {
  return "Can not save to file: " + FileName;
}

// Tells only whether there is an extension, not whether it fits the format being saved.
bool HasExtension(const AnsiString& FileName) {
  return !ExtractFileExt(FileName).empty();
}

// Adds the extension only to a name that has none: "ring" becomes "ring.wmf" for a metafile, while
// "ring.mol" keeps its name although a metafile is written to it.
AnsiString WithExtension(const AnsiString& FileName, const AnsiString& Extension) {
  return HasExtension(FileName) ? FileName : FileName + "." + Extension;
}

// The save dialog's filter in save-number order.
AnsiString SaveFilter() {
  // The position of an entry in this filter is its save number, so the order here must agree with
  // SaveStructure and WritableFormat. The metafile entry brings its own leading bar from the
  // string table, which is why none is added before it.
  AnsiString filter = BuiltInFormatName(bfTemplates) + "|*." + BuiltInFormatExtension(bfTemplates) +
                      GetResString(sWindowsMetafileFilter);
  // The metafile stands at position 2, so built-in format n lands at position n + 1; SaveStructure
  // takes the 1 off again.
  for (int n = bfMol; n <= BuiltInFormatCount; ++n)
    filter += "|" + BuiltInFormatName(n) + "|*." + BuiltInFormatExtension(n);
  // Same list and order as WritableFormat uses, so a chosen position leads back to the same
  // plug-in.
  for (const TChemFormatNode* node : WritableFormats())
    filter += "|" + node->FormatName + "|*." + node->Extensions;
  return filter;
}

// Asks which structure of a file of Count structures to load; 0 when the user cancels.
int32_t AskStructureNumber(TComponent* Owner, const AnsiString& FormatName, const AnsiString& FileName,
                           int32_t Count) {
  // A dialog that fails with an exception counts as cancelled, and the caller then gives up the
  // load.
  try {
    std::unique_ptr<TFormStructureNumber> form(new TFormStructureNumber(Owner, FormatName, FileName, Count));
    if (form->ShowModal() != mrOk) return 0;
    return form->Number();
  } catch (const Exception&) {
    return 0;
  }
}

}  // namespace

// One instance for the whole program, made at the first call, so every structure window shares the
// last folders and filter numbers.
TStructureFileMemory& StructureFileMemory() {
  static TStructureFileMemory memory;
  return memory;
}

// Two routes lead into the window: a numbered record of a larger file is read straight into it by
// LoadStructureRecord, while everything else is first read into a separate molecule and handed to
// TakeLoadedMolecule. The result is true only when a structure was read; a reader's exception goes
// on to the caller with a new message.
bool TStructureWindow::LoadStructure(const AnsiString& FileName, int32_t FilterIndex) {
  if (!FMolecule) return false;
  AnsiString name = FileName;
  int32_t index = FilterIndex;
  int32_t number = 0;
  AnsiString numberFormat;
  // A missing name or a missing format number is enough to ask, and the dialog's answers then
  // replace both arguments.
  if (name.empty() || index <= 0) {
    try {
      TStructureOpenDialog dialog(this);
      if (!dialog.Execute()) return false;
      name = dialog.FileName();
      index = dialog.FilterIndex();
    } catch (const Exception& e) {
      MessageDlg(e.Message(), mtError, {mbOK});
      return false;
    }
    // Only a file picked in the dialog is searched for several structures, and not when the
    // template format was chosen. With a count of 1 or an unrecognised format the number stays 0
    // and the ordinary readers below take over.
    if (index > 1) {
      int32_t count = 0;
      DetectStructureFileFormat(name, count, numberFormat);
      if (!numberFormat.empty() && count > 1) {
        number = AskStructureNumber(this, numberFormat, name, count);
        if (number == 0) return false;
      }
    }
  }
  // Remembered before reading, so the next dialog opens at this folder even if the file turns out
  // to be unreadable.
  StructureFileMemory().LoadFolder = ExtractFilePath(name);
  StructureFileMemory().LoadFilterIndex = index;

  bool result = false;
  std::unique_ptr<TDrawMolecule> loaded;
  try {
    // This route leaves loaded empty, so the step after the try block is skipped and the rescaling
    // and the modified flag have to be set here.
    if (number > 0) {
      result = LoadStructureRecord(name, numberFormat, number, nullptr, this);
      if (result) {
        RescaleStructure();
        SetIsModified(true);
      }
    } else if (index == bfTemplates) {
      loaded.reset(LoadBinaryStructureFile(name));
    } else if (index <= BuiltInFormatCount) {
      loaded.reset(LoadStructureTextFile(name, BuiltInFormatName(index)));
    } else if (const TChemFormatNode* node = ReadableFormat(index)) {
      // Numbers above the built-in ones go to the plug-ins. A number without a plug-in loads
      // nothing and gives false, with no exception.
      loaded.reset(LoadStructureByFilterDll(name, node->FormatName));
    }
  } catch (const Exception&) {
    throw Exception("Bad file format: " + name);
  }
  if (loaded) {
    // Only a structure that was read replaces or joins what the window shows.
    result = true;
    TakeLoadedMolecule(*loaded, name);
  }
  // Raised also when nothing was loaded, but not after a cancelled dialog or an exception.
  if (OnPasteLoadChange) OnPasteLoadChange(this);
  return result;
}

// A window that already shows atoms is not overwritten: the loaded structure goes to a paste
// window, and neither the name nor the modified flag is touched here. Only an empty window takes
// the structure directly, named after the file without its folder.
void TStructureWindow::TakeLoadedMolecule(const TSimpleMolecule& Loaded, const AnsiString& FileName) {
  if (FMolecule->FAtom->NAtoms() > 0) {
    OpenPasteWindow(Loaded);
    return;
  }
  ReadMolecule(const_cast<TSimpleMolecule*>(&Loaded));
  FMolecule->SetMoleculeName(ExtractFileName(FileName));
  SetIsModified(true);
}

// Works by save number: 1 template file, 2 metafile, 3 to 7 built-in text formats, from 8 the
// plug-ins. False stands for a cancelled dialog or a save that was not done; a failing template or
// plug-in writer raises an exception that names the file.
bool TStructureWindow::SaveStructure(const AnsiString& FileName, const AnsiString& FormatName) {
  if (!FMolecule) return false;
  AnsiString name = FileName;
  int32_t number = 0;
  if (!name.empty() && !FormatName.empty()) number = SaveFormatNumber(FormatName);
  // The dialog also steps in when the format name gives no save number. SaveFormatNumber never
  // answers 3 to 7, so the built-in text formats are reached only through this dialog.
  if (number <= 0 || FileAccessState(name) == 2) {
    TSaveDialog dialog(this);
    dialog.SetTitle(GetResString(sSaveChemicalStructureAs));
    dialog.SetOptions(ofOverwritePrompt | ofPathMustExist);
    dialog.SetInitialDir(StructureFileMemory().SaveFolder);
    dialog.SetFilterIndex(StructureFileMemory().SaveFilterIndex);
    dialog.SetFilter(SaveFilter());
    if (!dialog.Execute()) return false;
    name = dialog.FileName();
    number = dialog.FilterIndex();
    StructureFileMemory().SaveFolder = ExtractFilePath(name);
    StructureFileMemory().SaveFilterIndex = number;
  }

  if (number < 1) return false;
  if (number == 1) {
    name = WithExtension(name, BuiltInFormatExtension(bfTemplates));
    try {
      // A new file replaces the old one only once it is complete: a failing save keeps the old.
      AtomicReplace(name, [this](TStream& s) {
        // A negative result is turned into an exception so that the callback does not end normally
        // with an incomplete record; the catch below changes it to the message with the file name.
        if (FMolecule->SaveToStreamEx(s) < 0) throw EWriteError("The structure record cannot be made");
      });
    } catch (const Exception&) {
      throw Exception(CanNotSave(name));
    }
    return true;
  }
  if (number == 2) {
    std::unique_ptr<TMetafile> picture(PrepareMetafile(0, 0, 3, 3, nullptr));
    if (!picture) return false;
    return WriteWholeFile(WithExtension(name, "wmf"), picture->Data());
  }
  // Save number 3 is built-in format 2 and save number 7 is format 6, because the metafile takes
  // up number 2.
  if (number <= BuiltInFormatCount + 1) {
    const int format = number - 1;
    return WriteStructureFile(WithExtension(name, BuiltInFormatExtension(format)), BuiltInFormatName(format),
                              FMolecule.get());
  }
  const TChemFormatNode* node = WritableFormat(number);
  if (node == nullptr) return false;
  const std::vector<AnsiString> extensions = SplitExtensions(node->Extensions);
  // A plug-in may list several extensions; the first one completes a name that has none.
  if (!extensions.empty()) name = WithExtension(name, extensions.front());
  try {
    return SaveStructureByFilterDll(name, node->FormatName, FMolecule.get());
  } catch (const Exception&) {
    throw Exception(CanNotSave(name));
  }
}

bool TStructureWindow::WriteStructureFile(const AnsiString& FileName, const AnsiString& FormatName,
                                          TSimpleMolecule* Molecule) {
  return SaveStructureTextFile(FileName, FormatName, Molecule);
}

// Success is silent; only a library that could not be registered brings up a message.
void TStructureWindow::RegistrateFormat() {
  if (!FMolecule) return;
  TOpenDialog dialog(this);
  dialog.SetTitle(GetResString(sNewFilterRegistration));
  dialog.SetOptions(ofFileMustExist);
  dialog.SetFilter(GetResString(sSharedLibraryFilter));
  if (!dialog.Execute()) return;
  const AnsiString library = dialog.FileName();
  if (!RegisterFormatDll(library))
    MessageDlg(
        "Library " + library + " does not contain chemical structure filter or such filter already exists",
        mtError, {mbOK});
}
