/*
 * Offers one dialog over three groups of filter entries (field-data formats, structure formats,
 * picture kinds) and wraps the file read in a TPaintData. The order in which the filter text is
 * built is the key to the rest: the picked index is compared with the end of each group to choose
 * the reader and the type name. Each reader returns nullptr when it cannot read, which gives a
 * result with no data that is not marked as cancelled.
 */
#include "records/ui/paintdatafile.h"

#include <exception>
#include <memory>

#include "drawing/drawmolecule.h"
#include "formats/structfiles/formatnames.h"
#include "formats/structfiles/pluginformats.h"
#include "formats/structfiles/structfiles.h"
#include "molecule/molstream.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "records/loadsave.h"
#include "records/singleentry.h"
#include "records/ui/fielddatafilter.h"
#include "spectra/dataicons.h"
#include "spectra/spectrum.h"
#include "spectra/ui/paintdata.h"

namespace {

// From sFirstPictureKind on, strings come in pairs, name then extension: kind 0 uses 64928 and
// 64929, kind 2 uses 64932 and 64933.
constexpr int sCannotLoad = 4911, sChemicalStructure = 4919, sFirstPictureKind = 64928;
constexpr int PictureKinds = 3;  // bitmap, metafile, icon

// One structure entry of the filter; Plugin selects the reader in ReadStructure.
struct TStructureEntry {
  AnsiString Name;
  AnsiString Extension;
  bool Plugin = false;
};

// The program's own structure format, the five built-in text formats, then the readable plug-ins.
std::vector<TStructureEntry> StructureEntries() {
  std::vector<TStructureEntry> entries;
  // The bfTemplates entry has to stay first, because LoadPaintDataFromFile takes the first
  // structure entry for the binary format.
  for (int n = bfTemplates; n <= BuiltInFormatCount; ++n)
    entries.push_back({BuiltInFormatName(n), BuiltInFormatExtension(n), false});
  for (const TChemFormatNode& node : ChemFormatList()) {
    if (!IsReadableFormat(node.FormatType)) continue;
    // Just the first extension of a plug-in format goes into the filter.
    const std::vector<AnsiString> extensions = SplitExtensions(node.Extensions);
    entries.push_back({node.FormatName, extensions.empty() ? AnsiString() : extensions[0], true});
  }
  return entries;
}

// Reads the file into a temporary entry that has no field definition, then makes the graph object
// from that entry.
std::unique_ptr<TObject> ReadFieldData(const AnsiString& FormatName, const AnsiString& FileName) {
  TFormatDescription* format = TFormatDescription::GetFormatFromName(FormatName, true);
  if (!format) return nullptr;
  int32_t type = format->FFieldType, columns = format->FArraySize;
  bool range = format->FRangeFlag == 0, atoms = format->FAtomAssigned == 0;
  TSpectrumType kind = format->FPictureType;
  // A -1 or stAny means the format does not fix that property, so GetConcreteData is asked about
  // this very file before the entry is built.
  if (type == -1 || columns == -1 || format->FRangeFlag == -1 || format->FAtomAssigned == -1 ||
      kind == stAny) {
    if (!format->GetConcreteData(FileName, type, columns, range, atoms, kind)) return nullptr;
  }
  TSingleEntry entry(nullptr, type, columns, range, atoms, nullptr);
  if (!format->LoadFromFile(entry, FileName)) return nullptr;
  return entry.CreateSpectrum(kind);
}

// Own takes precedence over Entry.Plugin; the text and plug-in readers are told the format by its
// name, the binary one needs the file alone.
std::unique_ptr<TObject> ReadStructure(const TStructureEntry& Entry, bool Own, const AnsiString& FileName) {
  std::unique_ptr<TDrawMolecule> molecule(Own            ? LoadBinaryStructureFile(FileName)
                                          : Entry.Plugin ? LoadStructureByFilterDll(FileName, Entry.Name)
                                                         : LoadStructureTextFile(FileName, Entry.Name));
  if (!molecule) return nullptr;
  auto icon = std::make_unique<TStructureIcon>();
  icon->SetMolecule(molecule.get());
  return icon;
}

std::unique_ptr<TObject> ReadPicture(const AnsiString& FileName) {
  TPicture picture;
  try {
    picture.LoadFromFile(FileName);
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, {mbOK});
    return nullptr;
  }
  auto icon = std::make_unique<TPictureIcon>();
  icon->SetPicture(&picture);
  return icon;
}

}  // namespace

TPaintDataLoad LoadPaintDataFromFile(TComponent* Owner) {
  TStringList formats;
  // No entry is passed, as there is no value yet that the formats would have to fit.
  FormatListHead()->GetCompartibleFormats(formats, nullptr, true);
  if (formats.Count() == 0) {
    MessageDlg(GetResString(sCannotLoad), mtError, {mbOK});
    return {};
  }
  // Two strings a format, so this is also the index of the last field-data entry.
  const int32_t fieldFormats = formats.Count() / 2;
  const std::vector<TStructureEntry> structures = StructureEntries();
  AnsiString filter = FieldDataFilter(formats);
  const AnsiString structureText = GetResString(sChemicalStructure);
  for (const TStructureEntry& s : structures)
    filter += "|" + s.Name + ", " + structureText + " (" + s.Extension + ")|*." + s.Extension;
  // Each kind adds a piece such as "|Bitmap (bmp)|*.bmp".
  for (int k = 0; k < PictureKinds; ++k) {
    const AnsiString name = GetResString(sFirstPictureKind + 2 * k),
                     extension = GetResString(sFirstPictureKind + 2 * k + 1);
    filter += "|" + name + " (" + extension + ")|*." + extension;
  }

  TOpenDialog dialog(nullptr);
  dialog.SetOptions(dialog.Options() | ofFileMustExist);
  dialog.SetInitialDir(FieldDataLastFolder());
  dialog.SetFilter(filter);
  dialog.SetFilterIndex(1);
  if (!dialog.Execute()) return {nullptr, true};
  const AnsiString fileName = dialog.FileName();
  FieldDataLastFolder() = ExtractFilePath(fileName);

  const int32_t i = dialog.FilterIndex();
  // With 3 field formats and 6 structures the groups are 1 to 3, 4 to 9 and 10 to 12.
  const int32_t structureEnd = fieldFormats + static_cast<int32_t>(structures.size());
  std::unique_ptr<TObject> data;
  AnsiString dataType;
  if (i >= 1 && i <= fieldFormats) {
    dataType = formats.Strings(2 * i - 2);
    data = ReadFieldData(dataType, fileName);
  } else if (i > fieldFormats && i <= structureEnd) {
    // Index 5 after 3 field formats gives structures[1], the entry following the program's own
    // format.
    const TStructureEntry& entry = structures[static_cast<size_t>(i - fieldFormats - 1)];
    dataType = entry.Name;
    data = ReadStructure(entry, i == fieldFormats + 1, fileName);
  } else if (i > structureEnd && i <= structureEnd + PictureKinds) {
    // Index 10 with structureEnd 9 gives offset 0, the name of the first picture kind.
    dataType = GetResString(sFirstPictureKind + 2 * (i - structureEnd - 1));
    data = ReadPicture(fileName);
  }
  if (!data) return {};
  // Created only once there is data, so a failed read adds no component to Owner.
  auto* thumbnail = new TPaintData(Owner);
  thumbnail->SetData(data.get());
  thumbnail->SetDataType(dataType);
  thumbnail->SetFileName(fileName);
  return {thumbnail, false};
}
