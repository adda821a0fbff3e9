#pragma once
// A record appended to a window's database joins the end of the window's set and is shown.

#include <cstdint>

class TMDIChild;

// Physical: the new record's number, which the set takes in (later numbers move up by one); the
// navigator grows by one and goes to it, the scroll bar and the caption follow.
void ListAppended(TMDIChild& Child, int32_t Physical);
