#pragma once
// The print forms and print tables of a database as the engine keeps them: the engine reads,
// writes and edits them only through its print-form store interface, and RegisterPrintForms
// makes these forms that store (the program's start-up and test mains call it).

#include "engine/engineservices.h"
#include "printing/printform.h"

class TDBPrintForms : public TPrintFormStore {
 public:
  int32_t Count() const override { return Forms.Count(); }
  AnsiString FormName(int32_t Index) const override;
  bool IsTable(int32_t Index) const override;
  // Blanks cut at both ends and a to z compared without case, as the forms' own lookup does.
  int32_t FindForm(const AnsiString& Name) const override;
  void AddDefaultForm(const AnsiString& Name) override;
  void AddDefaultTable(const AnsiString& Name) override;
  void AddNew(bool AsTable) override;
  // Source is a store of this kind.
  void AddCopy(const TPrintFormStore& Source, int32_t Index) override;
  void Delete(int32_t Index) override { Forms.Delete(Index); }
  void SortForms() override;
  void SortForm(int32_t Index) override;
  void RemoveUndefined(const TFullDBContent& DBContent) override;
  int32_t LoadFromStream(TStream& Stream, int32_t Version) override;
  int32_t SaveToStream(TStream& Stream, int32_t Version) const override;

  TFullPrintFormContent Forms;
};

void RegisterPrintForms();
