#pragma once
// The persistent forms of a part: the binary record (board file version 6, 5 for the older form,
// or the part library) and the item text form. While stored, the contained items carry part-layer
// codes instead of board layers; the board document converts both ways.

#include "model/sheet/ItemList.h"

#include <string>

class CArchive;
class CPart;
class DocumentServices;

class PartFormat
{
public:
    explicit PartFormat(CPart& part) : m_part(part) {}

    // DataRead when the archive loads, else DataWrite. A record cut short throws ArchiveError and
    // leaves the part as it was.
    void Serialize(CArchive& ar, int version);
    // Storing: the text form ("Part" line, "Name", "Ref", "Val", item lines, "PartEnd"). Loading:
    // finishes a part that the layer text reader has filled (board layers again, terminal ids).
    void SerializeText(CArchive& ar);
    // The storing text form as bytes; the items' layers are written as part-layer codes of doc.
    std::string GetTextLines(DocumentServices* doc);

private:
    void DataWrite(CArchive& ar, int version);
    void DataRead(CArchive& ar, int version);
    // The part's list of a kind bit.
    CItemList& List(int kind);

    CPart& m_part;
};
