/*
 * Gives access to the parts of a zip archive, whole through ReadAll or in pieces through TPart.
 * The constructor checks the recorded sizes before anything is unpacked, and TPart then hands out
 * no more than the size recorded for its part. Package failures are thrown by Fail, while
 * TPart::Read returns -1 and keeps the reason for its caller. A TPart reads through the package's
 * archive, so the package has to outlive it.
 */
#include "platform/spreadsheet/xlsxzip.h"

#include "platform/spreadsheet/xlsxlimits.h"

namespace xlsx {

void Fail(const std::string& reason) {
  throw TReadFault{false, reason};
}

TPackage::TPackage(zip_t* archive) : FArchive(archive) {
  const zip_int64_t entries = zip_get_num_entries(FArchive, 0);
  if (entries > MaxEntries) {
    // The destructor does not run when a constructor throws, so the archive is released here
    // first.
    zip_discard(FArchive);
    Fail("it holds too many parts");
  }
  int64_t total = 0;
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t st;
    if (zip_stat_index(FArchive, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        (st.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE)) != (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE))
      continue;
    const auto size = static_cast<int64_t>(st.size);
    const auto packed = static_cast<int64_t>(st.comp_size);
    total += size;
    // Dividing the size avoids overflow and copes with a packed size of 0. Were MaxRatio 100, 5000
    // bytes packed into 40 would give 50 > 40 and count as a bomb, once past RatioCheckedSize.
    const bool bomb = size > RatioCheckedSize && size / MaxRatio > packed;
    if (size > MaxEntrySize || total > MaxTotalSize || bomb) {
      zip_discard(FArchive);
      Fail("a part unpacks to more than it may (a zip bomb?)");
    }
  }
}

TPackage::~TPackage() {
  zip_discard(FArchive);
}

zip_int64_t TPackage::Index(const std::string& name) const {
  return zip_name_locate(FArchive, name.c_str(), 0);
}

bool TPackage::Has(const std::string& name) const {
  return Index(name) >= 0;
}

// Returns -1 both for an absent part and for one without a recorded size.
int64_t TPackage::Size(const std::string& name) const {
  zip_stat_t st;
  if (zip_stat(FArchive, name.c_str(), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) return -1;
  return static_cast<int64_t>(st.size);
}

std::string TPackage::ReadAll(const std::string& name) const {
  const int64_t size = Size(name);
  if (size < 0) Fail("the part " + name + " is missing");
  std::string bytes(static_cast<size_t>(size), '\0');
  TPart part(*this, name);
  int64_t done = 0;
  while (done < size) {
    // Steps of at most 1 MiB keep the count within an int.
    const int n = part.Read(bytes.data() + done, static_cast<int>(std::min<int64_t>(size - done, 1 << 20)));
    if (n < 0) Fail(part.Fault());
    if (n == 0) break;
    done += n;
  }
  // Data that end early leave done below size and are caught here.
  if (done != size) Fail("the part " + name + " is damaged");
  return bytes;
}

TPackage::TPart::TPart(const TPackage& package, const std::string& name)
    : FFile(zip_fopen(package.FArchive, name.c_str(), 0)), FLeft(package.Size(name)) {
  if (FFile == nullptr) Fail("the part " + name + " cannot be opened");
}

TPackage::TPart::~TPart() {
  zip_fclose(FFile);
}

int TPackage::TPart::Read(char* buffer, int count) {
  if (FLeft <= 0) return 0;
  // With 10 bytes left, a request for 4096 reads 10, even if the packed data would go on.
  const zip_int64_t n = zip_fread(FFile, buffer, static_cast<zip_uint64_t>(std::min<int64_t>(count, FLeft)));
  if (n < 0) {
    FFault = std::string("a part is damaged: ") + zip_file_strerror(FFile);
    return -1;
  }
  FLeft -= n;
  return static_cast<int>(n);
}

}  // namespace xlsx
