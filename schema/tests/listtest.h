#pragma once
// A scratch folder and scripted message boxes for one test of value lists.

#include <gtest/gtest.h>

#include <memory>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/msgbox.h"

class ListTest : public testing::Test {
 protected:
  // The texts of the message boxes shown so far.
  std::vector<AnsiString> Boxes() const {
    std::vector<AnsiString> texts;
    for (const auto& request : script->Requests()) texts.push_back(request.Text);
    return texts;
  }

  ScratchFolder folder;
  std::shared_ptr<TScriptedMessageBoxPresenter> script = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter presenter{script};
};
