#pragma once
// The fixture of the query form's tests: the form with its doubles, document windows opened into
// its database list, a field chosen as the list boxes' clicks choose it, and the scripted message
// boxes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "search/ui/sbuild.h"
#include "search/ui/tests/querydoubles.h"

class TQueryFormTest : public ::testing::Test {
 public:
  using TPage = TTabSheet* TFormSearch::*;

 protected:
  void SetUp() override {
    RegisterQueryDoubles();
    form = std::make_unique<TFormSearch>(Application);
    form->Show();
  }

  TDocumentDouble* Open(const AnsiString& Name) {
    docs.push_back(std::make_unique<TDocumentDouble>(Name));
    form->AddChildToList(docs.back().get());
    return docs.back().get();
  }
  // The field Name of the databases Entries chosen, as the list boxes' clicks choose them.
  void Choose(const AnsiString& Name, const std::vector<int32_t>& Entries = {0}) {
    for (const int32_t e : Entries) form->ListDatabases->SetSelected(e, true);
    form->ListDatabasesClick(form->ListDatabases);
    const int32_t i = form->ListFields->Items().IndexOf(Name);
    ASSERT_GE(i, 0) << Name;
    form->ListFields->SetItemIndex(i);
    form->ListFieldsClick(form->ListFields);
  }
  void Activate(TPage Page) {
    form->PageControl1->SetActivePage(form.get()->*Page);
    form->PageControl1Change(form->PageControl1);
  }
  std::vector<AnsiString> Texts() const {
    std::vector<AnsiString> texts;
    for (const auto& r : boxes->Requests()) texts.push_back(r.Text);
    return texts;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  std::vector<std::unique_ptr<TDocumentDouble>> docs;
  std::unique_ptr<TFormSearch> form;
};
