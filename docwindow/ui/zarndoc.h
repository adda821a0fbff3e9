#pragma once
// The automation document object of a document window. Clients hold it by reference (shared
// ownership); the window holds one reference too. When the window goes, the object loses its
// window and answers as a closed database for as long as clients keep it, so it never refers to a
// destroyed window. The document automation object registers a factory for its full object; until
// then this base class, which answers only DataFieldCount and DataFieldName, stands in.

#include <functional>
#include <memory>

#include "platform/rtl/variant.h"

class TMDIChild;

class TZarnDoc : public IDispatch {
 public:
  // The window whose database the object serves; nil once the window is gone.
  TMDIChild* FDataBase = nullptr;

  // The number of fields of the window's database, and the name of field Index ("" outside the
  // list); 0 and "" once the window is gone.
  int32_t FieldCount() const;
  AnsiString FieldName(int32_t Index) const;

  bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) override;
  Variant Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) override;
};

using TZarnDocFactory = std::function<std::shared_ptr<TZarnDoc>()>;
// nullptr restores the stand-in.
void RegisterZarnDocFactory(TZarnDocFactory Factory);
std::shared_ptr<TZarnDoc> CreateZarnDoc();
