#pragma once
// The page renderer's view of an engine alone: no window, no history-log owner, no spectrum views.

#include "printing/printdocument.h"

class TEngineDocument final : public TPrintDocument {
 public:
  explicit TEngineDocument(TDBManager* Engine) : FEngine(Engine) {}
  TDBManager* Engine() const override { return FEngine; }
  const TObject* LogOwner() const override { return nullptr; }
  bool FieldSpectrumView(int32_t, TPrintSpectrumView&) const override { return false; }

 private:
  TDBManager* FEngine;
};
