#pragma once
// Lets the database engine and the imports ask the "Identical structures" question through the
// engine's window hooks. The program's start-up and the test mains that want the dialog call this.

void RegisterIdenticalStructuresDialog();
