#include "docwindow/ui/zarndoc.h"

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"

namespace {

constexpr TDispID DispDataFieldCount = 1, DispDataFieldName = 2;

TZarnDocFactory& Factory() {
  static TZarnDocFactory factory;
  return factory;
}

const TFullDBContent* Fields(const TZarnDoc& Doc) {
  if (Doc.FDataBase == nullptr || Doc.FDataBase->Manager() == nullptr) return nullptr;
  return Doc.FDataBase->Manager()->FDBContent.get();
}

}  // namespace

bool TZarnDoc::GetIDsOfNames(const AnsiString& Name, TDispID& DispID) {
  if (SameText(Name, "DataFieldCount")) {
    DispID = DispDataFieldCount;
  } else if (SameText(Name, "DataFieldName")) {
    DispID = DispDataFieldName;
  } else {
    return false;
  }
  return true;
}

Variant TZarnDoc::Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) {
  (void)Flags;
  const TFullDBContent* fields = Fields(*this);
  switch (DispID) {
    case DispDataFieldCount:
      return fields ? fields->Count() : 0;
    case DispDataFieldName: {
      const int32_t index = Args.empty() ? -1 : Args[0].AsInteger();
      const TSingleBase* field =
          fields && index >= 0 && index < fields->Count() ? fields->GetItem(index) : nullptr;
      return field ? field->FieldName : AnsiString();
    }
    default:
      throw EOleSysError("Member not found");
  }
}

void RegisterZarnDocFactory(TZarnDocFactory Factory_) {
  Factory() = std::move(Factory_);
}

std::shared_ptr<TZarnDoc> CreateZarnDoc() {
  return Factory() ? Factory()() : std::make_shared<TZarnDoc>();
}
