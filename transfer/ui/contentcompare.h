#pragma once
// "Database content": two databases compared record by record (record n of one with record n of
// the other, both sorted alike beforehand) over the field pairs the user connects. Records that
// differ become hits in both windows, the outcome may be stored in a Boolean field of either
// database, and the log of the run is shown at the end.

class TMDIChild;

// Target: the window the compare image was dropped on; Source: the window that owns it.
void CompareDatabaseContent(TMDIChild& Target, TMDIChild& Source);
