// A client inside the program started for automation ("/AUTOMATION"), where no menu shows to run
// a plug-in from: a service plug-in that, when ZARN_CLIENT_SCRIPT names a script, stays loaded
// after the plug-in scan has probed it and acts from the program's message loop. It gets its
// objects from the running program's getZarnObject, found by dlsym, and writes what it saw, a line
// each, to the file ZARN_CLIENT_REPORT. Scripts:
//   "release"         two application objects; the first released, the program still answers
//                     through the second; then the second released.
//   "quit" / "quitid" the database ZARN_CLIENT_DATABASE opened and its object held, then Quit by
//                     name or by dispatch identifier; the objects stay held until the process
//                     ends, when they are called once more and released.
#include <dlfcn.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/hostabi.h"
#include "platform/rtl/variant.h"

#define AC_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

constexpr const char* kItems = "Automation client";

std::string Env(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? value : "";
}

IDispatch* Dispatch(const Variant& V) {
  return dynamic_cast<IDispatch*>(V.AsInterface().get());
}

class TClient {
 public:
  ~TClient() {
    // The process ends: whatever is still held is called once more, then released.
    if (FDocument.IsEmpty() && FApp.IsEmpty()) return;
    Report("at the end, document fields " + Call(FDocument, "DataFieldCount"));
    Report("at the end, application count " + Call(FApp, "Count"));
    FDocument = Variant();
    FApp = Variant();
    Report("released");
  }

  void Start() {
    if (FStarted) return;
    FStarted = true;
    FScript = Env("ZARN_CLIENT_SCRIPT");
    Report("script " + FScript);
    Later(0, [this] { WaitForStart(); });
  }

 private:
  static void Later(int Milliseconds, std::function<void()> Step) {
    QTimer::singleShot(Milliseconds, QCoreApplication::instance(), std::move(Step));
  }

  // The member's answer; raises as the member does.
  static Variant Invoke(const Variant& Object, const std::string& Name, std::uint16_t Flags,
                        std::vector<Variant> Args, TDispID DispID = 0) {
    IDispatch* object = Dispatch(Object);
    if (!object) throw EOleSysError("no object");
    if (!Name.empty() && !object->GetIDsOfNames(Name, DispID)) throw EOleSysError("unknown " + Name);
    return object->Invoke(DispID, Flags, Args);
  }

  // The member's answer as text; "error: <text>" when it raises.
  static std::string Call(const Variant& Object, const std::string& Name, std::uint16_t Flags = kGet,
                          std::vector<Variant> Args = {}, TDispID DispID = 0) {
    try {
      const Variant result = Invoke(Object, Name, Flags, std::move(Args), DispID);
      if (result.IsEmpty()) return "empty";
      if (result.VType() == varDispatch || result.VType() == varUnknown) return "object";
      return result.AsString();
    } catch (const EOleSysError& e) {
      return "error: " + e.Message();
    }
  }

  static Variant NewApplicationObject() {
    using TGetZarnObject = void (*)(void*);
    auto get = reinterpret_cast<TGetZarnObject>(::dlsym(RTLD_DEFAULT, "getZarnObject"));
    Variant app;
    if (get) get(&app);
    return app;
  }

  void Report(const std::string& Line) {
    std::ofstream(Env("ZARN_CLIENT_REPORT"), std::ios::app) << Line << "\n";
  }

  // The scan runs inside the start-up: the client holds an object from its first turn on and acts
  // once the start-up has finished.
  void WaitForStart() {
    if (FApp.IsEmpty()) FApp = NewApplicationObject();
    if (Call(FApp, "InitializationDone") != "True") {
      Later(20, [this] { WaitForStart(); });
      return;
    }
    int shown = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows()) shown += window->isVisible() ? 1 : 0;
    Report("visible " + Call(FApp, "Visible") + ", windows shown " + std::to_string(shown));
    if (FScript == "release") {
      Release();
    } else {
      Quit();
    }
  }

  void Release() {
    Variant second = NewApplicationObject();
    FApp = Variant();
    Later(200, [this, second]() mutable {
      Report("after the first release, count " + Call(second, "Count"));
      second = Variant();
      Report("released");
    });
  }

  void Quit() {
    try {
      FDocument = Invoke(FApp, "OpenDocument", DISPATCH_METHOD,
                         {Variant(AnsiString(Env("ZARN_CLIENT_DATABASE"))), Variant(AnsiString())});
    } catch (const EOleSysError& e) {
      Report("open: " + e.Message());
    }
    Report("document fields " + Call(FDocument, "DataFieldCount"));
    const std::string quit =
        FScript == "quitid" ? Call(FApp, "", DISPATCH_METHOD, {}, 217) : Call(FApp, "Quit", DISPATCH_METHOD);
    Report("quit " + quit);
  }

  static constexpr std::uint16_t kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  bool FStarted = false;
  std::string FScript;
  Variant FApp, FDocument;
};

TClient gClient;

// The library stays loaded after the scan's probe frees it: its steps run from the message loop.
void KeepLoaded() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&KeepLoaded), &info) && info.dli_fname)
    ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace

AC_EXPORT ZarnBool InvokeService(int32_t Command, HGLOBAL* Data) {
  if (Command != 0) return 0;
  const size_t size = std::strlen(kItems) + 1;
  *Data = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(*Data), kItems, size);
  GlobalUnlock(*Data);
  if (!Env("ZARN_CLIENT_SCRIPT").empty()) {
    KeepLoaded();
    gClient.Start();
  }
  return 1;
}
