// A structure-format plug-in for the tests. Its files are request tables: one "REQUEST=ANSWER" line
// per datum. Reading answers each request from the table (an empty answer for a request it does not
// hold); writing asks a fixed list of requests and writes the answers it gets, each line as
// "REQUEST=ANSWER" with the second text of element and isotope answers after a "|". The library's format
// type and the exports it has are chosen by definitions when it is built.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/rtl/hostabi.h"

#define RP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

[[maybe_unused]] void CopyInto(HGLOBAL block, const std::string& text) {
  char* bytes = static_cast<char*>(GlobalLock(block));
  const size_t size = GlobalSize(block);
  const size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(bytes, text.data(), n);
  bytes[n] = 0;
  GlobalUnlock(block);
}

}  // namespace

RP_EXPORT void GetChemFormatName(HGLOBAL Block) {
#if RP_KIND == 1
  static const char texts[] = "1\0Request table\0*.rqt";
#elif RP_KIND == 2
  static const char texts[] = " 10 \0Request table\0*.rqt";
#elif RP_KIND == 3
  static const char texts[] = "x1\0Bad type\0*.bad";
#else
  static const char texts[] = "10\0No writer\0nowriter";
#endif
  char* bytes = static_cast<char*>(GlobalLock(Block));
  std::memcpy(bytes, texts, sizeof texts);
  GlobalUnlock(Block);
}

#ifdef RP_READ
RP_EXPORT void GetStructureData(HGLOBAL Request, HGLOBAL FileName) {
  const std::string request = static_cast<const char*>(GlobalLock(Request));
  GlobalUnlock(Request);
  const std::string file = static_cast<const char*>(GlobalLock(FileName));
  GlobalUnlock(FileName);
  std::ifstream in(file);
  std::string line, answer;
  while (std::getline(in, line))
    if (line.compare(0, request.size() + 1, request + "=") == 0) {
      answer = line.substr(request.size() + 1);
      break;
    }
  CopyInto(Request, answer);
}
#endif

#ifdef RP_WRITE
namespace {

// Asks one request through a block of Size bytes; gives the whole block's content as text.
std::string Ask(TStructureRequestCallback callback, const std::string& request, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  CopyInto(block, request);
  callback(block);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  std::string answer(bytes);
  // Element and isotope answers carry a second text behind their NUL.
  const bool second =
      request.find("ATYPE") != std::string::npos || request.find("ISOTOP") != std::string::npos;
  if (second && answer.size() + 1 < size) answer += "|" + std::string(bytes + answer.size() + 1);
  GlobalUnlock(block);
  GlobalFree(block);
  return answer;
}

}  // namespace

RP_EXPORT uint16_t PutStructureData(const char* FileName, TStructureRequestCallback Callback) {
  const std::string name = FileName;
  if (name.find("refuse") != std::string::npos) return 0;
  std::ostringstream out;
  auto ask = [&](const std::string& request, size_t size = 1000) {
    out << request << "=" << Ask(Callback, request, size) << "\n";
  };
  ask("NATOMS");
  ask("NBONDS");
  const int atoms = std::atoi(Ask(Callback, "NATOMS", 100).c_str());
  const int bonds = std::atoi(Ask(Callback, "NBONDS", 100).c_str());
  for (int i = 1; i <= atoms; ++i)
    for (const char* item : {"ATYPE", "ISOTOP", "CHARGE", "RADICAL", "NHYDR", "VALENCY", "COORX", "COORY",
                             "COORZ", "STEREO", "COMMENT"})
      ask("ATOM[" + std::to_string(i) + "]" + item);
  for (int k = 1; k <= bonds; ++k)
    for (const char* item : {"BTYPE", "BATOM1", "BATOM2", "STEREO"})
      ask("BOND[" + std::to_string(k) + "]" + item);
  for (const char* request : {"TEXT", "CHIRAL", "BFORMULA", "MOLWEIGHT", "ATOM[]CHARGE", "ATOM[x]CHARGE",
                              "ATOM[999]CHARGE", "BOND[1]", "UNKNOWN"})
    ask(request);
  // The molecule's name through a block of 8 bytes.
  out << "TEXT8=" << Ask(Callback, "TEXT", 8) << "\n";
  std::ofstream(name) << out.str();
  return 1;
}
#endif
