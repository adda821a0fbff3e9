#pragma once
// The inspector's editors of print objects and form items, registered by the type names of the
// properties they serve. Single numbers carry the type name "Single" only in the tables of the
// graphic print objects, so their editor serves those objects alone; pictures are edited with the
// picture editor in every inspected object.

// Registers the editors of object references, field names, Single numbers, pictures, string
// lists and OLE data; safe to call again.
void RegisterPrintPropertyEditors();
