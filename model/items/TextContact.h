#pragma once
// The copper contact and clearance tests of a text (ItemContact's table picks them), and the
// scope that keeps the strokes of texts for the clearance tests of one check.

class CItemBase;
class CText;
struct tagDRCSPEC;

class TextContact
{
public:
    // 1 when an edge of the text's frame, taken as a line of the text's pen, touches the item
    // (lines, arcs, texts, holes, lands, vias and surfaces; any other kind 0). A hidden or empty
    // text has no copper.
    static int Touches(CText& text, CItemBase& item);
    // 1 when a stroke of the text comes closer to the item than the rule allows, with no stroke
    // touching it (a pad or a hole is judged by the line rules alone).
    static int Clearance(tagDRCSPEC* drc, CText& text, CItemBase& item);
};

namespace contact {

// While one lives on a thread, a text converted to strokes for a clearance test keeps its strokes
// for the later tests of the same text (a check meets one text in many pairs). The items must
// not move meanwhile; a text that changed anyway, or a new one at a freed one's address, is
// converted again. Scopes nest: the outermost one holds the strokes.
class StrokeCacheScope
{
public:
    StrokeCacheScope();
    ~StrokeCacheScope();
    StrokeCacheScope(const StrokeCacheScope&) = delete;
    StrokeCacheScope& operator=(const StrokeCacheScope&) = delete;

private:
    bool m_outer;
};

} // namespace contact
