#pragma once
// The document window's commands that write its current record set to an SD or RD file in the
// background: each saves the shown edit, asks the database's export right, asks what to write
// ("Select fields to export "), opens the "SDF" progress window and starts the writing thread in
// the window's slot, which the window's worker end clears. The record set is the window's list
// when it is a subset or sorted, else every record in physical order.

#include <cstdint>

#include "platform/rtl/types.h"

class TMDIChild;

// FN: the target file. ChembaseCompartible: the molfiles without " V2000" and "M  END".
// addHydrogens: explicit hydrogens are written; addIDNumber: the registry number is each molfile's
// title. NRecordsMax: records a file (2,000,000,000 for no split); a set that needs more files is
// written as numbered part files once the user agrees. A window without records does nothing.
void ExportSDF(TMDIChild& Child, const AnsiString& FN, bool ChembaseCompartible, bool addHydrogens,
               bool addIDNumber, int32_t NRecordsMax);
void ExportRDF(TMDIChild& Child, const AnsiString& FN);

// The JCAMP-LINK layout is not available: the user is told so and nothing is written.
void ExportJCAMP(TMDIChild& Child, const AnsiString& FN, bool SeparateLINKBlock);

inline constexpr char sJCAMPExportNotAvailable[] = "JCAMP-LINK export is not available.";
