#pragma once
// The hatch fill of a surface: fill lines generated from its outline at a pitch that follows its
// turret's width, in the direction of its angle; cutting the fill where items lie; and numbering
// the connected regions of a negative surface's strips (the copper-free regions of a plane).

#include "model/geometry/DPoint.h"

#include <string>

class CArchive;
class CItemBase;
class CLine;
class CPart;
class CSur;

class SurFill
{
public:
    explicit SurFill(CSur& sur) : m_sur(sur) {}

    // The hatch pitch of a turret width: 0.05 below 0.1, w - 0.02 below 0.2, 0.9 w up to 5.0,
    // w - 0.5 above.
    static double FillPitch(double width);
    // Regenerates the fill lines. Without force nothing happens while the fill is current or the
    // surface has no fill; a non-forced run marks the fill current. A fill that would take more
    // scan lines, fill lines or crossing tests than any board needs is not made: the surface is
    // kept without fill lines and says so (CSur::IsFillTooLarge) until the next fill.
    void MakeSurLine(bool force);
    // As a forced MakeSurLine, unless the fill lines are already those it would make: made from
    // the same source (Source) and neither deleted, cut nor moved since. Kept for a part's
    // surfaces; any other, and a negative one (whose fill lines the grouping numbers), is always
    // made again.
    void MakeSurLineIfStale();
    // This surface, a copy of `from` (the surface of a part just read, filled for its terminal
    // ids) about to be stored in its place, takes from's fill lines when they are still those its
    // source makes: storing the copy fills it without a scan where its budget lets the same lines
    // stand. A part of fills of some hundred thousand lines is then filled once per read, not
    // twice.
    void TakeFill(CSur& from);
    // The same for every surface of the part and its copy, in list order.
    static void HandOverFills(CPart& from, CPart& to);
    // Fill lines handed over that no fill has kept go: the part holds what storing its copy made.
    static void DropHandedOverFills(CPart& part);
    // What a fill is made from: the outline and windows, the surface's turret entry, hatch angle
    // and type, as bytes.
    static std::string Source(CSur& sur);
    // When the surface's last fill was refused as too large, tells the user, once per archive (a
    // load).
    static void ReportFillTooLarge(const CSur& sur, CArchive& ar);
    // Tells the user that a surface read was kept without its fill, which was too large.
    static void ShowFillTooLarge();
    // Work done by the fills of this thread so far: scan lines run and fill lines made.
    struct FillWork
    {
        long long scanLines = 0;
        long long fillLines = 0;
    };
    static FillWork& FillWorkDone();

    // Removes the fill lines whose middle lies on the item (lines, lands, arcs, texts, holes and
    // surfaces). With no item, removes the fill lines that reach the left or right extreme.
    void CutSurLine(CItemBase* item);

    // Gives every fill line with id 0 the id of its connected group (counter + 256, + 512, ...);
    // returns the number of groups made.
    int MakeSurLineGroup(unsigned int counter);
    // Floods the seed's id over the fill lines connected to it.
    void MakeSurLineGroupSub(CLine* seed);
    // Whether two fill lines (ends[0], ends[1] the first, ends[2], ends[3] the second) connect.
    int MakeSurLineGroupChk(const CDPoint* ends);

private:
    struct GroupIndex;

    // Adds the crossings test of the connector with every outline item of the surface and of its
    // windows (one level) whose rectangle meets the connector's.
    bool ConnectorCrossesOutline(const CDPoint& from, const CDPoint& to);

    CSur& m_sur;
    GroupIndex* m_pGroupIndex = nullptr; // only while a numbering runs
};
