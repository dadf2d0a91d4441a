#pragma once
// The binary record of one layer sheet in the board file.

class CSheet;
class CArchive;

class SheetBinaryFormat
{
public:
    explicit SheetBinaryFormat(CSheet& sheet) : m_sheet(sheet) {}

    // Sheet type, layer and item count, then each kind's count and records: lines, arcs, lands,
    // holes, texts, terminals, surfaces, vias, parts. Copper groups are not written.
    void DataWrite(CArchive& ar, int version);
    // Reads a record into this (empty) sheet through the New operations, so the storing rules
    // apply. The sheet keeps its own type and layer: false when the record names others. A record
    // cut short throws ArchiveError and leaves the sheet empty.
    bool DataRead(CArchive& ar, int version);

private:
    CSheet& m_sheet;
};
