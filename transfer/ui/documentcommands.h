#pragma once
// The document window's commands on its database as a whole, which the window reaches through its
// transfer services: showing every record again (after an import, a sort, or when the user asks),
// sorting the records ("Sort database", then a sort worker), and copying records from other
// windows (a drop on the container image, the window-list popup; windowcopy.h). The program's
// start-up and the test mains that want them call this.

class TMDIChild;
class TObject;

void RegisterDocumentTransferCommands();

// The sort worker's result for the window: Sender the sorted list of physical record numbers (an
// empty one is reported as a failed sort); the window shows the records in that order.
void SortFinished(TMDIChild& Child, TObject* Sender);
