#pragma once
// Public chemistry resources that identifier fields link to: a field whose name holds a
// resource's key words (a CAS number, an InChIKey, a PubChem compound ID, …) opens the resource's
// page for the identifier shown. Entries 1 and 2 go to the web search engine of the settings;
// entries 3 to 7 take their scheme and host from settings of their own under the same key.

#include <cstdint>

#include "platform/rtl/types.h"

inline constexpr int32_t WebResourceCount = 7;

// The index (1 to 7) of the first entry whose key words all occur in the upper-cased name; 0 for none.
int32_t WebResourceForField(const AnsiString& FieldName);
// The address template of entry Index, with one "%s" for the identifier; empty for another index.
AnsiString WebResourceURLTemplate(int32_t Index);
// The template filled with the percent-encoded identifier.
AnsiString WebResourceURL(int32_t Index, const AnsiString& Identifier);
// The search engine's search for Query (percent-encoded into both of its places).
AnsiString WebSearchFallbackURL(const AnsiString& Query);
