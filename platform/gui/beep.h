#pragma once
// The speaker's short warning sound, as a refused click or key gives it.

#include <functional>

void Beep();

// Tests see every beep (null: none); the sound is then not made.
void SetBeepObserver(std::function<void()> Observer);
