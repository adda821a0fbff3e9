#include "search/searchobject.h"

#include "schema/fielddef.h"

TSearchObject::TSearchObject(const TSingleBase* SB) : FBase(std::make_unique<TSingleBase>()) {
  FBase->Assign(SB);
}

TSearchObject::~TSearchObject() = default;
