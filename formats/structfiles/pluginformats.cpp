// The list of plug-in formats: from the plug-in registry, and from libraries registered by path.

#include "formats/structfiles/pluginformats.h"

#include <memory>

#include "formats/structfiles/pluginblocks.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/sysutils.h"

namespace {

// A function-local static is built on first use, so registration works regardless of
// initialisation order between source files.
TStructurePluginRegistry& Registry() {
  static TStructurePluginRegistry registry;
  return registry;
}

AnsiString Cut(AnsiString text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// Identity is the exact name plus the type; path and extensions do not count.
bool SameNode(const TChemFormatNode& a, const TChemFormatNode& b) {
  return a.FormatName == b.FormatName && a.FormatType == b.FormatType;
}

}  // namespace

void RegisterStructurePluginRegistry(const TStructurePluginRegistry& Value) {
  Registry() = Value;
}

// The new list is built apart and swapped in at the end. When the registry yields nothing, the
// function returns early and the current list stays untouched.
bool LoadFormatList() {
  std::vector<TChemFormatNode> list;
  const int32_t count = Registry().Count ? Registry().Count() : 0;
  for (int32_t i = 1; i <= count && Registry().Info; ++i) {
    // The buffers hold 1001 bytes for a MaxLen of 1000, and the zero fill keeps them terminated.
    char path[1001] = {}, name[1001] = {}, extensions[1001] = {};
    TChemFormatNode node;
    // A record that cannot be read is skipped and does not end the scan.
    if (!Registry().Info(i, 1000, path, name, extensions, node.FormatType)) continue;
    node.LibraryPath = Cut(path, 255);
    node.FormatName = Cut(name, 30);
    node.Extensions = Cut(extensions, 30);
    list.push_back(node);
  }
  if (list.empty()) return false;
  // Formats registered by library path stay behind the registry's, so that they outlive a rescan.
  const size_t scanned = list.size();
  // Old entries are compared only with the first scanned entries, not with those appended here. If
  // the registry now holds the same name and type, its fresh entry replaces the old one.
  for (const TChemFormatNode& old : ChemFormatList()) {
    bool held = false;
    for (size_t k = 0; k < scanned && !held; ++k) held = SameNode(list[k], old);
    if (!held) list.push_back(old);
  }
  ChemFormatList() = std::move(list);
  return true;
}

// Loads the library just long enough to ask for its format. The block is declared after the
// library, so it is freed before the library is released.
std::optional<TChemFormatNode> ReadFormatDll(const AnsiString& LibraryPath) {
  // A bare or relative name would send the loader searching the system's folders.
  if (LibraryPath.empty() || LibraryPath[0] != '/') return std::nullopt;
  try {
    TDynLibrary library(LibraryPath);
    auto proc = reinterpret_cast<TGetChemFormatNameProc>(library.FindProc("GetChemFormatName"));
    if (proc == nullptr) return std::nullopt;
    TPluginBlock block(PluginBlockSize);
    proc(block.Handle());
    const size_t size = GlobalSize(block.Handle());
    const char* bytes = static_cast<const char*>(GlobalLock(block.Handle()));
    size_t offset = 0;
    // The answer is three NUL-terminated texts in a row: type, name, extensions. The order of
    // these calls matters, as each one moves offset to the next text.
    const AnsiString type = Cut(TextAt(bytes, size, offset), 255);
    const AnsiString name = Cut(TextAt(bytes, size, offset), 255);
    AnsiString extensions = Cut(TextAt(bytes, size, offset), 31);
    GlobalUnlock(block.Handle());
    TChemFormatNode node;
    if (!TryStrToInt(Trim(type), node.FormatType)) return std::nullopt;
    const size_t dot = extensions.find('.');
    // Drops everything up to the first dot, so both "*.mol" and ".mol" become "mol". The first cut
    // to 31 leaves room for a leading dot ahead of the final 30 characters.
    if (dot != AnsiString::npos) extensions.erase(0, dot + 1);
    node.LibraryPath = Cut(LibraryPath, 255);
    node.FormatName = Cut(name, 30);
    node.Extensions = Cut(extensions, 30);
    return node;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// False covers both an unusable library and a format already listed; in either case the list is
// unchanged.
bool RegisterFormatDll(const AnsiString& LibraryPath) {
  const std::optional<TChemFormatNode> node = ReadFormatDll(LibraryPath);
  if (!node) return false;
  for (const TChemFormatNode& listed : ChemFormatList())
    if (SameNode(listed, *node)) return false;
  ChemFormatList().push_back(*node);
  return true;
}

void FreeFormatList() {
  ChemFormatList().clear();
}
