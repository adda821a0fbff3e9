#pragma once
// The started program with the automation test plug-in in its plug-in folder: a test hands the
// plug-in the calls to make, runs its entry in the Tools menu and reads the answers back.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/automationscript.h"
#include "app/tests/startedprogram.h"
#include "engine/dbmanager.h"
#include "engine/passwords.h"
#include "platform/gui/menus.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/process.h"
#include "plugins/plugincache.h"
#include "plugins/servicecontrol.h"
#include "shell/ui/mainform.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/exportcommands.h"

namespace automation_program {

constexpr std::uint16_t Get = DISPATCH_METHOD | DISPATCH_PROPERTYGET, Put = DISPATCH_PROPERTYPUT,
                        Method = DISPATCH_METHOD;

// A call of the member Name, or of DispID when Name is empty.
inline TAutomationCall MakeCall(const std::string& Name, TDispID DispID, std::uint16_t Flags,
                                std::vector<Variant> Args, int32_t On) {
  TAutomationCall call;
  call.Name = Name;
  call.DispID = DispID;
  call.Flags = Flags;
  call.Args = std::move(Args);
  call.On = On;
  return call;
}

inline TAutomationCall ByName(const std::string& Name, std::uint16_t Flags = Get,
                              std::vector<Variant> Args = {}, int32_t On = -1) {
  return MakeCall(Name, 0, Flags, std::move(Args), On);
}

inline TAutomationCall ById(TDispID DispID, std::uint16_t Flags = Get, std::vector<Variant> Args = {},
                            int32_t On = -1) {
  return MakeCall("", DispID, Flags, std::move(Args), On);
}

// A result as text, so that answers compare plainly ("<object>" for an object, "<empty>").
inline std::string Text(const Variant& V) {
  if (V.IsEmpty()) return "<empty>";
  if (V.VType() == varUnknown || V.VType() == varDispatch) return "<object>";
  if (V.IsArray()) return "<array>";
  return V.AsString();
}

// Open Babel's InChIKeys of the records of an SD file, in order.
inline std::vector<std::string> OpenBabelKeys(const AnsiString& SdFile) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {SdFile, "-oinchikey"};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Error;
  std::vector<std::string> keys;
  std::istringstream in(result.Output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) keys.push_back(line.substr(0, line.find_first_of(" \t\r")));
  return keys;
}

class AutomationProgramTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(PluginFolder());
    std::filesystem::copy_file(ZARN_AUTOMATION_PLUGIN, PluginFolder() + "tp_automation.so");
    SetProgramFilesFolder(PluginFolder());
    StartedProgramTransferTest::SetUp();
    MainZarnForm->Show();
    // The test holds the library loaded to hand it its script and read the answers.
    FPlugin = LoadLibrary(PluginFolder() + "tp_automation.so");
    ASSERT_NE(FPlugin, nullptr) << GetLibraryError();
    auto script = reinterpret_cast<TAutomationScriptProc>(GetProcAddress(FPlugin, "AutomationScript"));
    ASSERT_NE(script, nullptr);
    Script = script();
  }
  void TearDown() override {
    if (Script) {
      Script->Held = Variant();
      Script->Calls.clear();
    }
    StartedProgramTransferTest::TearDown();
    if (FPlugin) FreeLibrary(FPlugin);
    SetProgramFilesFolder("");
  }
  std::string PluginFolder() const { return folder.Path() + "/plugins/"; }
  // Runs the calls from the plug-in's entry in the Tools menu and gives them back with their answers.
  std::vector<TAutomationCall> Run(std::vector<TAutomationCall> Calls) {
    Script->Calls = std::move(Calls);
    TMenuItem* entry = nullptr;
    for (int32_t i = 0; i < MainZarnForm->Tools1->Count(); ++i)
      if (MainZarnForm->Tools1->Items(i)->Caption() == "Automation test")
        entry = MainZarnForm->Tools1->Items(i);
    EXPECT_NE(entry, nullptr) << "no Tools entry of the automation plug-in";
    if (!entry) return {};
    const int32_t runs = Script->Runs;
    gui_test::PickMenuItem(entry);
    gui_test::ProcessEvents();
    EXPECT_EQ(Script->Runs, runs + 1);
    return Script->Calls;
  }
  // A member called as clients call it, by name through the dispatch interface; by-reference
  // arguments come back in Args.
  static Variant CallOut(const Variant& Object, const AnsiString& Name, std::uint16_t Flags,
                         std::vector<Variant>& Args) {
    std::shared_ptr<IDispatch> d = VarDispatch(Object);
    EXPECT_NE(d, nullptr);
    return d ? DispatchByName(*d, Name, Flags, Args) : Variant();
  }
  static Variant Call(const Variant& Object, const AnsiString& Name, std::vector<Variant> Args = {},
                      std::uint16_t Flags = Get) {
    return CallOut(Object, Name, Flags, Args);
  }

  TAutomationCall RunOne(TAutomationCall Call) {
    std::vector<TAutomationCall> done = Run({std::move(Call)});
    return done.empty() ? TAutomationCall{} : done[0];
  }
  // Open Babel's InChIKey and the Index value of each record of the window's SD export, in order.
  std::vector<std::pair<std::string, std::string>> ExportedKeys(TMDIChild& Child, const AnsiString& Target) {
    gui_test::OnNextModal([](TForm* Form) { gui_test::ClickModalButton(Form, mrOk); });
    ExportSDF(Child, Target, false, false, false, sdfNoSplit);
    WaitForSDExport(Child, std::chrono::seconds(60));
    const std::vector<std::string> keys = OpenBabelKeys(Target);
    std::vector<std::string> indexes;
    std::ifstream in(Target.c_str());
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(">") && line.find("<Index>") != std::string::npos && std::getline(in, line))
        indexes.push_back(line.substr(0, line.find_first_of("\r")));
    EXPECT_EQ(keys.size(), indexes.size());
    EXPECT_FALSE(keys.empty());
    std::vector<std::pair<std::string, std::string>> records;
    for (size_t i = 0; i < keys.size() && i < indexes.size(); ++i) records.emplace_back(keys[i], indexes[i]);
    return records;
  }

  // The window's database gets an export password; the prompt that asks for it next is cancelled,
  // and Asked tells whether it came.
  static void RefuseExportPassword(TMDIChild& Child, bool& Asked) {
    Child.Manager()->SetPassword(TPasswordKind::Export, "secret");
    Child.Manager()->FExportAccess = false;
    gui_test::OnNextModal([&Asked](TForm* Prompt) {
      Asked = true;
      gui_test::ClickModalButton(Prompt, mrCancel);
    });
  }
  // Opens the database for the plug-in and gives its document object, held by the script.
  Variant OpenDocument(const AnsiString& Base) {
    Script->KeepObject = true;
    const std::vector<TAutomationCall> done =
        Run({ByName("OpenDocument", Method, {Variant(Base + ".zov"), Variant(AnsiString())})});
    EXPECT_EQ(done.size(), 1u);
    return done.empty() ? Variant() : done[0].Result;
  }
  static TMDIChild* WindowOf(const AnsiString& Base) { return MainZarnForm->FindOpenDatabase(Base + ".zov"); }

  HMODULE FPlugin = nullptr;
  TAutomationScript* Script = nullptr;
};

}  // namespace automation_program
