#pragma once
// The document window's commands on its database as a whole, which the window reaches through its
// transfer services: showing every record again (after an import, a sort, or when the user asks).
// The program's start-up and the test mains that want them call this.

void RegisterDocumentTransferCommands();
