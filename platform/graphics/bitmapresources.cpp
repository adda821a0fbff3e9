#include "platform/graphics/bitmapresources.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/rtl/ansi.h"

namespace {

// Where zarn_bitmap_resources() puts the pictures among the Qt resources.
const char* const Root = ":/zarn/bitmaps";

AnsiString BaseName(const QFileInfo& file) {
  return file.completeBaseName().toStdString();
}

// Decoded pictures by upper-cased name. Libraries loaded later may add resources, so a name not
// yet decoded is looked for among the files each time.
std::mutex Lock;
std::map<AnsiString, QImage> Decoded;

}  // namespace

bool FindBitmapResource(const AnsiString& name, QImage& image) {
  const AnsiString key = AnsiUpperCase(name);
  std::lock_guard<std::mutex> guard(Lock);
  if (const auto found = Decoded.find(key); found != Decoded.end()) {
    image = found->second;
    return true;
  }
  for (QDirIterator it(Root, QDir::Files); it.hasNext();) {
    it.next();
    if (AnsiUpperCase(BaseName(it.fileInfo())) != key) continue;
    QImage decoded(it.filePath());
    if (decoded.isNull()) return false;
    image = Decoded[key] = decoded;
    return true;
  }
  return false;
}

QImage LoadBitmapResource(const AnsiString& name) {
  QImage image;
  if (!FindBitmapResource(name, image)) throw EResNotFound("Resource " + name + " not found");
  return image;
}

std::vector<AnsiString> BitmapResourceNames() {
  std::vector<AnsiString> names;
  for (QDirIterator it(Root, QDir::Files); it.hasNext();) {
    it.next();
    names.push_back(BaseName(it.fileInfo()));
  }
  std::sort(names.begin(), names.end());
  return names;
}
