/*
 * Reaches an automation object's members by name: the name is turned into an id, and the id is
 * invoked with the arguments.
 */
#include "platform/rtl/dispatch.h"

#include <utility>

std::shared_ptr<IDispatch> VarDispatch(const Variant& v) {
  if (v.VType() != varDispatch && v.VType() != varUnknown) return nullptr;
  return std::dynamic_pointer_cast<IDispatch>(v.AsInterface());
}

Variant DispatchByName(IDispatch& object, const AnsiString& Name, std::uint16_t Flags,
                       std::vector<Variant>& Args) {
  TDispID id = 0;
  if (!object.GetIDsOfNames(Name, id)) throw EOleSysError("Unknown name");
  return object.Invoke(id, Flags, Args);
}

// Args is a copy, so what by-reference arguments bring back is lost to the caller.
Variant DispatchCall(IDispatch& object, const AnsiString& Name, std::vector<Variant> Args) {
  return DispatchByName(object, Name, DISPATCH_METHOD, Args);
}
