#pragma once
// Late-bound calls of the automation objects, driven by their description: a member is found by
// name in any ASCII letter case, and a call checks the kind against the flags, the number of
// arguments and each one's conversion to its declared type before the member runs. Only the
// arguments passed by reference are written back. Every failure, whatever it is, reaches the
// client as EOleSysError with its text.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/zarnautomation.h"
#include "shell/automationtable.h"

bool FindAutoMember(const TAutoTypeInfo& Interface, const AnsiString& Name, TDispID& DispID);

// Calls the member at Index of the description with arguments converted to their declared types;
// gives its result, and leaves by-reference results in the arguments.
using TAutoMemberCall = std::function<Variant(int Index, std::vector<Variant>& Args)>;
Variant InvokeAutoMember(const TAutoTypeInfo& Interface, TDispID DispID, std::uint16_t Flags,
                         std::vector<Variant>& Args, const TAutoMemberCall& Call);

// The members of the two interfaces by their position in the description.
Variant CallZarnAppMember(IZarnApp& Self, int Index, std::vector<Variant>& Args);
Variant CallZarnDocMember(IZarnDoc& Self, int Index, std::vector<Variant>& Args);
