#pragma once
// An environment variable set for one test and given back after it.

#include <cstdlib>
#include <string>

class ScopedVariable {
 public:
  ScopedVariable(const char* Name, const std::string& Value) : FName(Name) {
    const char* old = std::getenv(Name);
    FHad = old != nullptr;
    if (FHad) FOld = old;
    ::setenv(Name, Value.c_str(), 1);
  }
  ~ScopedVariable() { FHad ? ::setenv(FName, FOld.c_str(), 1) : ::unsetenv(FName); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* FName;
  std::string FOld;
  bool FHad = false;
};
