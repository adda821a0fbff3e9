#pragma once
// Hands the plug-in host the stream forms of field values (plug-in pictures are drawn from them).

// Registers them; the program's start-up and the tests that draw plug-in pictures call it.
void RegisterEntryStreamsForPlugins();
