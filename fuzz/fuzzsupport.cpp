#include <QGuiApplication>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "drawing/layerservices.h"
#include "fuzz/fuzzregistry.h"
#include "fuzz/fuzztarget.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/programstrings.h"

std::vector<std::pair<std::string, TFuzzEntry>>& FuzzTargets() {
  static std::vector<std::pair<std::string, TFuzzEntry>> targets;
  return targets;
}

TFuzzTargetRegistration::TFuzzTargetRegistration(const char* name, TFuzzEntry entry) {
  FuzzTargets().emplace_back(name, entry);
}

void InitFuzzing() {
  static bool done = false;
  if (done) return;
  done = true;
#ifdef ZARN_FUZZ_MAIN
  // A libFuzzer program has no main of ours; in the test build the test main does this part.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (QGuiApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "zarn-fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives as long as the process
  }
  std::setlocale(LC_ALL, "C");
  InitMainThread();
  RegisterModuleStringTable(&ProgramStringTable());
#endif
  RegisterDrawingLayerServices();
}

namespace {

// The scratch folder of this process, removed at exit (the name outlives the exit handlers).
const std::string& ScratchFolder() {
  static const std::string& folder = *[] {
    const char* tmp = std::getenv("TMPDIR");
    auto pattern = new std::string(std::string(tmp && tmp[0] ? tmp : "/tmp") + "/zarn-fuzz-XXXXXX");
    if (!::mkdtemp(pattern->data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return pattern;
  }();
  return folder;
}

}  // namespace

std::string FuzzScratchFile(const uint8_t* data, size_t size, const char* extension) {
  const std::string path = ScratchFolder() + "/input" + extension;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

#ifdef ZARN_FUZZ_MAIN
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzing();
  return 0;
}
#endif
