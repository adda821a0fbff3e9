#pragma once
// Answers the engine's password prompts from a script while a test runs: every prompt's label is
// kept in Prompts and answered by the next entry of Typed (none left, or nullopt: Cancel). The
// engine's window functions as they were come back at the end.

#include <deque>
#include <optional>
#include <vector>

#include "engine/enginewindows.h"

struct TScriptedPasswords {
  TScriptedPasswords() : FSaved(EngineWindows()) {
    EngineWindows().AskPassword = [this](const AnsiString& label, AnsiString& password) {
      Prompts.push_back(label);
      if (Typed.empty()) return false;
      const std::optional<AnsiString> next = Typed.front();
      Typed.pop_front();
      if (!next) return false;
      password = *next;
      return true;
    };
  }
  ~TScriptedPasswords() { EngineWindows() = FSaved; }
  TScriptedPasswords(const TScriptedPasswords&) = delete;
  TScriptedPasswords& operator=(const TScriptedPasswords&) = delete;

  std::deque<std::optional<AnsiString>> Typed;
  std::vector<AnsiString> Prompts;

 private:
  TEngineWindows FSaved;
};
