#pragma once
// The helper threads of the 2D layout: one pool that lives for the program, started on first use,
// so that a large search does not pay for starting and joining threads of its own.

#include <cstddef>
#include <functional>

// The helpers a layout may use besides its own thread: by default one fewer than the cores.
unsigned LayoutHelperCount();
// Sets that number; 0 keeps every layout on the thread that asks for it (single-core figures).
void SetLayoutHelperCount(unsigned Count);
// Runs Task(0) .. Task(Count - 1), each once, on the calling thread and on idle helpers; returns
// when all have ended. The first exception a task raises is raised again here.
void RunLayoutTasks(size_t Count, const std::function<void(size_t)>& Task);
