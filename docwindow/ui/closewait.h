#pragma once
// What a closing document window waits on: the clock its timeouts are measured by and the end of
// the program that the user may choose when workers do not stop. Tests replace both.

#include <chrono>
#include <functional>

using TCloseClock = std::function<std::chrono::steady_clock::time_point()>;

// How long the close waits for the workers, and for the pictures still being drawn, before it asks.
inline constexpr std::chrono::seconds WorkerWaitTimeout{10};
inline constexpr std::chrono::seconds RenderingWaitTimeout{5};

// Empty: the steady clock.
void SetCloseClock(TCloseClock Clock);
std::chrono::steady_clock::time_point CloseClockNow();

// Ends the program at once, workers still running (empty: the process exits with status 1).
void SetProgramExit(std::function<void()> Exit);
void ExitProgram();
