#pragma once
// The query form's structure windows (the query structure, the atom assignment, the atom-property
// summary's structure) are the data forms' highlighting structure control.

// Registers the maker of those windows with the query form.
void RegisterQueryHighlightStructures();
