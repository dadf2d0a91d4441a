#pragma once
// The item text form of a layer sheet, which is also the clipboard's text.

#include <string>

class CSheet;
class CArchive;

class SheetTextFormat
{
public:
    explicit SheetTextFormat(CSheet& sheet) : m_sheet(sheet) {}

    // Storing: "Layer n t", the items' lines (arcs, holes, lands, lines, surfaces, terminals,
    // texts, parts, vias) and "LayerEnd n", with n = layer + 1; nothing for an empty sheet; -1.
    // Loading: reads up to and including the next "LayerEnd " line into this sheet and returns the
    // layer index of its "Layer " line (128 and above: the via and part sheet); -1 when the text
    // ends first (the items read so far stay).
    int SerializeText(CArchive& ar);
    // One line of the text without its end (LF, CR LF or a bare CR) into buffer: its length + 1,
    // or 0 at the end of the text (a zero byte or the end of the data, which also sets atEnd).
    int SerazileSub(CArchive& ar, std::string& buffer, bool& atEnd);
    // After loading: a record was damaged, one that the reader keeps as read but a board file
    // could not hold as it is: a part or a surface left unfinished (its layer ended, or the next
    // one of its kind began, before its "PartEnd" or "SurEnd"), which lacks what finishing it
    // makes (a part's layers and terminal ids, a surface's fill); a land whose turret is beyond
    // the aperture table; or a terminal marked as one made for unclaimed copper, which only a
    // part's terminal ids make and text never holds. A caller that takes items only whole refuses
    // the text. (What the reader can make whole, it reads as a board file's record reads.)
    bool FoundDamage() const { return m_damaged; }

private:
    CSheet& m_sheet;
    bool m_damaged = false;
};
