#pragma once
// The started program with two document windows of NCI fixture databases: "stock" (12 records)
// and "vendor" (18), whose first 12 records hold the same structures; "Index" (the record's number
// at its making) is indexed. Controls are dragged onto a window's container image as a user drags
// them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "docwindow/ui/mdichild.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

class TwoWindowsProgramTest : public DocumentMenusTest {
 protected:
  static constexpr int32_t kStock = 12, kVendor = 18;

  void SetUp() override {
    DocumentMenusTest::SetUp();
    stock = Open("stock", kStock);
    vendor = Open("vendor", kVendor);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(vendor, nullptr);
    MainZarnForm->Tile();
    gui_test::ProcessEvents();
  }
  TMDIChild* Open(const char* Name, int32_t Count) {
    std::filesystem::create_directory(std::string(folder.Name(Name)));
    return OpenThroughFileMenu(MakeFixtureDatabase(folder.Name(Name), Name, Count, nullptr, true) + ".zov");
  }
  static TPoint Centre(const TControl* Control) { return Point(Control->Width() / 2, Control->Height() / 2); }
  // Drags the control onto the container of Target and releases it there.
  static void Drop(TControl* From, TMDIChild* Target) {
    gui_test::Drag(From, Centre(From), Target->ImageAcceptor, Centre(Target->ImageAcceptor), 6);
  }
  // The open form of type T shown last; nil when none is open.
  template <class T>
  static T* OpenForm() {
    for (int32_t i = Screen->FormCount(); i-- > 0;)
      if (auto* form = dynamic_cast<T*>(Screen->Forms(i))) return form;
    return nullptr;
  }
  // The window's hits by logical record.
  static std::vector<int32_t> Hits(TMDIChild* Child) {
    std::vector<int32_t> v;
    for (int32_t r = 1; r <= Child->ENumerator()->Count(); ++r)
      if (Child->DBNavigator()->GetBookmark(r)) v.push_back(r);
    return v;
  }
  static std::vector<int32_t> Range(int32_t From, int32_t To) {
    std::vector<int32_t> v;
    for (int32_t k = From; k <= To; ++k) v.push_back(k);
    return v;
  }

  TMDIChild* stock = nullptr;
  TMDIChild* vendor = nullptr;
};
