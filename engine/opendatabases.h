#pragma once
// The databases this program holds open in full (a document window's or an automation object's
// engine), so that batch work that rewrites or appends to a database's files refuses one that an
// open engine may write meanwhile. Definition-only opens are not listed: they write no data file.

#include "platform/rtl/types.h"

class TDBManager;

void NoteDatabaseOpen(const TDBManager& DB);
void NoteDatabaseClosed(const TDBManager& DB);
// Whether the database of that path (with or without the definition-file extension; the same file
// after resolving links) is open in full in this program.
bool DatabaseOpenInFull(const AnsiString& FileName);
