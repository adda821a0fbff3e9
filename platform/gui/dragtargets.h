#pragma once
// Finding the controls that may take a drop, and announcing drags that code starts, for the
// watchers of the application's messages (the drop-target highlight).

class TList;

// Empties List and fills it, level by level, with every control owned at any depth by one of the
// application's components (its forms and data modules) that has an OnDragOver handler; each level
// follows the owners' component lists in order. The application's own components are searched but
// never added. A nil List does nothing. (Also named CollectDragTargets.)
void CollectDragOverControls(TList* List);

// Hand the application's message hook a left-button press or release with no window, no
// parameters and no time at the pointer's position: the form in which a window that starts a drag
// by code (BeginDrag) announces it to the watchers of the application's messages.
void SimulateLeftButtonDown();
void SimulateLeftButtonUp();
