#pragma once
// Registers the structure window as the window whose molecule the record operations of structure
// files read and write (record N of an SD or JCAMP-CS file), and whose own load and save serve the
// other formats. The program's start-up and the test programs call it.

void RegisterStructureWindowRecordTarget();
