/*
 * Gives each search object its own copy of the field definition and a do-nothing index query.
 */
#include "search/searchobject.h"

#include "schema/fielddef.h"

TSearchObject::TSearchObject(const TSingleBase* SB, TSearchKind AKind)
    : FBase(std::make_unique<TSingleBase>()), FKind(AKind) {
  FBase->Assign(SB);
}

TSearchObject::~TSearchObject() = default;

void TSearchObject::FillIndexQuery(TIndexQuery&) const {}
