#pragma once
// The program-wide address of the web search engine that web searches of identifiers go to: the
// setting "Address" under Software\Norvane\Vomar\WebSearch (scheme and host), created with the
// default when the first search asks for it.

#include "platform/rtl/types.h"

inline constexpr const char* WebSearchKey = "Software\\Norvane\\Vomar\\WebSearch";
inline constexpr const char* DefaultWebSearchAddress = "https://www.google.com";
// The search page's fragment and query after the address, the query text in both places.
inline constexpr const char* WebSearchQuery = "#newwindow=1&output=search&sclient=psy-ab&q=%s&oq=%s";

// The address from the settings; a missing value is written with the default first.
AnsiString WebSearchAddress();
// Percent-encodes every byte that is not an unreserved character of an address.
AnsiString PercentEncode(const AnsiString& Text);
