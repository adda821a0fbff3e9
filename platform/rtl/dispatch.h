#pragma once
// Late-bound calls on automation objects held in variants: members found by name, then called
// through the dispatch interface.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/variant.h"

// The variant's dispatch interface, or null when it holds no object that has one.
std::shared_ptr<IDispatch> VarDispatch(const Variant& v);

// Calls the named member (a method, or a property read or write as Flags say) with the
// arguments in declaration order; by-reference arguments come back in Args. EOleSysError
// "Unknown name" when the object has no such member.
Variant DispatchByName(IDispatch& object, const AnsiString& Name, std::uint16_t Flags,
                       std::vector<Variant>& Args);
// A method call with arguments passed by value.
Variant DispatchCall(IDispatch& object, const AnsiString& Name, std::vector<Variant> Args = {});
