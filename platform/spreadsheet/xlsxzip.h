#pragma once
// The zip package of an .xlsx file, read through libzip with every part's size checked against
// the limits before it is unpacked.

#include <zip.h>

#include <cstdint>
#include <string>

#include "platform/rtl/types.h"

namespace xlsx {

// Raised inside the reader; the workbook turns it into ESpreadsheetError naming the file.
struct TReadFault {
  bool NotAWorkbook;  // the file is no zip package at all
  std::string Reason;
};
[[noreturn]] void Fail(const std::string& reason);

class TPackage {
 public:
  // Takes ownership of an open archive; checks the entry count and every entry's sizes.
  explicit TPackage(zip_t* archive);
  ~TPackage();
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;

  bool Has(const std::string& name) const;
  // The whole part (for small parts and pictures).
  std::string ReadAll(const std::string& name) const;
  int64_t Size(const std::string& name) const;

  // Sequential reading of one part.
  class TPart {
   public:
    TPart(const TPackage& package, const std::string& name);
    ~TPart();
    TPart(const TPart&) = delete;
    TPart& operator=(const TPart&) = delete;
    // Up to count bytes; 0 at the end; -1 on a damaged part (Fault() tells why).
    int Read(char* buffer, int count);
    const std::string& Fault() const { return FFault; }

   private:
    zip_file_t* FFile;
    int64_t FLeft;
    std::string FFault;
  };

 private:
  zip_int64_t Index(const std::string& name) const;
  zip_t* FArchive;
};

}  // namespace xlsx
