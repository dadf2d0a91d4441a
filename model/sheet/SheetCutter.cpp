// Cutter edits: the user draws a cutter path (kept as the lines of the board's via and part
// sheet) across lines and arcs that the document has moved into this selection sheet; the edits
// chamfer, round, divide, offset or trim them. New items are made in a work sheet and added at the
// end, less those that already lie on the board.

#include "model/sheet/SheetCutter.h"

#include "model/geometry/Angles.h"
#include "model/items/Arc.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/StrokeSupport.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetClean.h"
#include "model/sheet/SheetItems.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int kNamedAuto = 0x1000;
constexpr int kAutoBits = 0x6000;

// The cutter path: the lines of the board's via and part sheet, in list order.
std::vector<CLine*> CutterPath(CSheet& sheet)
{
    DocumentServices* doc = sheet.GetDocument();
    CSheet* path = doc ? doc->GetBoardSheet(LAYER_MAX) : nullptr;
    return path ? ListItems<CLine>(*path, KIND_LINE) : std::vector<CLine*>();
}

// The end of the line farther from p by Manhattan distance (the end point on a tie).
CDPoint FarEnd(const CLine* line, const CDPoint& p)
{
    return p.GetMLength(line->GetStartPoint()) > p.GetMLength(line->GetEndPoint()) ? line->GetStartPoint()
                                                                                   : line->GetEndPoint();
}

CDPoint MovedEnd(const CLine* line, int which)
{
    return which == 1 ? line->GetStartPoint() : line->GetEndPoint();
}

// Turns a signed count into a step count: INT_MIN has no positive int, so it maps to INT_MAX. For
// example, -3 and 3 both give 3.
int Magnitude(int count)
{
    return count == INT_MIN ? INT_MAX : std::abs(count);
}

// True only when the kNamedAuto bit and at least one of the kAutoBits are set. The divide and
// offset edits then re-measure the new arc or line.
bool Remeasured(int type)
{
    return (type & kNamedAuto) && (type & kAutoBits);
}

// The longer of two lines and the other; on equal lengths firstOnTie decides.
std::pair<CLine*, CLine*> LongerFirst(CLine* a, CLine* b, bool firstOnTie)
{
    // The tie case needs exact equality of the two lengths. Callers choose which argument wins a
    // tie by the order they pass the lines.
    const double la = a->GetLength(), lb = b->GetLength();
    if (la > lb || (la == lb && firstOnTie))
        return {a, b};
    return {b, a};
}

} // namespace

// Pairs of lines the cutter path crosses: a counter kept over the whole path, so a path line that
// crosses one line leaves it waiting for the next path line's first crossing.
template <class Handle> static void GatherCutterPairs(CSheet& sheet, Handle&& handle)
{
    // counter and first persist across path lines. If a path line crosses only L1 and the next
    // crosses L2 then L3, the pair is (L1, L2) and L3 is never looked at.
    int counter = 0;
    CLine* first = nullptr;
    for (CLine* path : CutterPath(sheet)) {
        for (POSITION pos = sheet.GetFirstLinePos(); pos;) {
            CLine* line = sheet.GetNextLine(pos);
            CDPoint at;
            if (!line->CrossAPoint(*path, &at))
                continue;
            // Each crossed line gets SetFxRatio at its crossing point before it can join a pair.
            line->SetFxRatio(at);
            if (counter == 0)
                first = line;
            if (++counter == 2) {
                // A line crossed by two successive path lines makes no pair, but it still resets
                // the count.
                if (first != line)
                    handle(first, line);
                counter = 0;
                break;
            }
        }
    }
}

// The common ending of the edits that build their items in a work sheet.
static void FinishCutterEdit(CSheet& sheet, CSheet& work)
{
    // Duplicates are removed inside work before work is compared with the board.
    SheetClean(work).CleanDupItem();
    DocumentServices* doc = sheet.GetDocument();
    CSheet* board = doc ? doc->GetBoardSheet(doc->GetCurrentLayer()) : nullptr;
    if (board && board != &sheet) {
        // Lines already on the current layer's board sheet are removed from work, so merging does
        // not add them twice. The scan stops once work is empty, and it is skipped when the board
        // is this sheet.
        for (POSITION pos = board->GetFirstLinePos(); pos && !work.IsEmpty();)
            work.DeleteLine(*board->GetNextLine(pos));
    }
    sheet += work;
    // Trimming can shrink an old line to a point, so zero-length lines are removed after the
    // merge.
    SheetClean(sheet).CleanZeroLine();
    work.DeleteContents();
}

void SheetCutter::CornerItem(double first, double second)
{
    // A nonzero first with a zero second asks for a chamfer of length first. Both cuts are then
    // derived from the angle at the corner.
    const bool symmetric = first != 0.0 && second == 0.0;
    const double half = first * 0.5;
    CSheet work(SHEET_WORK);
    GatherCutterPairs(m_sheet, [&](CLine* f, CLine* s) {
        auto [longer, shorter] = LongerFirst(f, s, false);
        CDPoint corner;
        if (!longer->CrossPoint(*shorter, &corner))
            return;
        double cutF = first, cutS = second;
        if (symmetric) {
            const double a1 = corner.GetAngle(FarEnd(s, corner));
            const double a2 = corner.GetAngle(FarEnd(f, corner));
            // Folds the difference of the two legs' directions into [0, π]. For a right corner, t
            // = π/2.
            double t = std::fabs(a1 - a2);
            if (t > kPi)
                t = 2 * kPi - t;
            const double sine = std::sin(t * 0.5);
            if (!(std::fabs(sine) > 1e-12))
                return;
            // half / sin(t/2) makes the chamfer as long as first. For example, first 2 at a right
            // corner gives half 1 and sin(π/4) ≈ 0.707, so each leg is cut by about 1.414, and the
            // points are 2 apart.
            cutF = cutS = half / sine;
        }
        const int movedF = f->TrimPoint(corner, cutF);
        const int movedS = s->TrimPoint(corner, cutS);
        // TrimPoint returns which end it moved (1 start, otherwise end); 0 means that line was not
        // trimmed.
        if (movedF == 0 || movedS == 0)
            return;
        // The chamfer takes f's turret and only the LINE_TYPE_MASK bits of f's type.
        CLine* chamfer = work.NewLine(MovedEnd(f, movedF), MovedEnd(s, movedS), f->GetTurretNo(), 0);
        chamfer->ModifyType(f->GetType() & LINE_TYPE_MASK, LINE_TYPE_MASK);
    });
    FinishCutterEdit(m_sheet, work);
}

void SheetCutter::CornerRoundItem(double radius)
{
    // A negative or almost zero radius leaves the sheet unchanged.
    if (std::fabs(radius) <= 1e-6 || radius < 0.0)
        return;
    CSheet work(SHEET_WORK);
    GatherCutterPairs(m_sheet, [&](CLine* f, CLine* s) {
        auto [l, k] = LongerFirst(s, f, true);
        CDPoint corner;
        if (!l->CrossPoint(*k, &corner))
            return;
        double a1 = corner.GetAngle(FarEnd(l, corner));
        double a2 = corner.GetAngle(FarEnd(k, corner));
        // The tangent length for a fillet is radius / tan(half the angle). At a right corner
        // tan(π/4) is 1, so each leg is cut by exactly the radius.
        const double tangent = std::fabs(std::tan((a2 - a1) * 0.5));
        const double cut = radius / tangent;
        // Legs in one line make the tangent 0, so the cut is infinite and that corner is skipped.
        if (!std::isfinite(cut))
            return;
        const int movedL = l->TrimPoint(corner, cut);
        const int movedK = k->TrimPoint(corner, cut);
        if (movedL == 0 || movedK == 0)
            return;
        CDPoint t1 = MovedEnd(l, movedL), t2 = MovedEnd(k, movedK);
        // The leg whose direction has the smaller absolute angle becomes a1/t1. Rotating by -a1
        // turns that leg to run horizontally through the corner.
        if (std::fabs(a2) < std::fabs(a1)) {
            std::swap(a1, a2);
            std::swap(t1, t2);
        }
        CDPoint r1 = t1, r2 = t2;
        r1.Rotate(corner, -a1);
        r2.Rotate(corner, -a1);
        CArc arc;
        CDPoint centre(r1.x, r1.y);
        // In that turned frame the centre lies one radius from r1, straight up or down, on the
        // side where r2 lies. The upper case also sets 0x100 in the arc's type.
        if (r2.y < corner.y) {
            centre.y = r1.y - radius;
        } else {
            centre.y = r1.y + radius;
            arc.ModifyType(0x100, 0);
        }
        // Turns the centre back into sheet coordinates before the arc is fitted through the two
        // tangent points.
        centre.Rotate(corner, a1);
        arc.SetArcPoint(centre, t1, t2);
        // The arc takes the turret of the thinner leg, but the type bits of k, the shorter leg.
        const CLine* thinner = k->GetLineWidth() < l->GetLineWidth() ? k : l;
        arc.SetTurretNo(thinner->GetTurretNo(), false);
        arc.ModifyType(k->GetType() & LINE_TYPE_MASK, LINE_TYPE_MASK);
        work.NewArc(arc);
    });
    FinishCutterEdit(m_sheet, work);
}

void SheetCutter::DivideItem(int count)
{
    const int n = Magnitude(count);
    // A count of zero or less also draws ladder lines between crossed pairs. With count 0, n is 0,
    // so nothing is added.
    const bool ladder = count <= 0;
    CSheet work(SHEET_WORK);
    if (n > 1) {
        const tagDIMS style = m_sheet.GetBoardDimensionStyle();
        for (CArc* arc : ListItems<CArc>(m_sheet, KIND_ARC)) {
            const double start = arc->GetStartAngle();
            // An arc whose start and end angles are within 0.001 is treated as a full circle and
            // split over 2π.
            const bool circle = std::fabs(start - arc->GetEndAngle()) < 0.001;
            const double step = (circle ? 2 * kPi : arc->GetAngle()) / n;
            for (int i = 0; i < n; ++i) {
                CArc piece(*arc);
                piece.SetStartAngle(start + i * step);
                // The last piece ends exactly at the original end angle, so summed steps cannot
                // leave a gap.
                piece.SetEndAngle(i == n - 1 ? arc->GetEndAngle() : start + (i + 1) * step);
                piece.ResetBounding();
                if (Remeasured(piece.GetType()))
                    piece.ChangeDimension();
                work.NewArc(piece);
            }
            const CArc divided(*arc);
            // Deleting from the sheet does not disturb the loop, which walks the vector ListItems
            // returned beforehand.
            m_sheet.DeleteArc(divided);
        }
        // Lines are divided only when the sheet holds exactly one line. For example, (0,0)–(10,0)
        // with n = 4 gives four pieces with a step of (2.5, 0).
        if (m_sheet.GetKindCount(KIND_LINE) == 1) {
            CLine* line = m_sheet.GetHeadLine();
            const CDPoint start = line->GetStartPoint(), end = line->GetEndPoint();
            const CDPoint step((end.x - start.x) / n, (end.y - start.y) / n);
            for (int i = 0; i < n; ++i) {
                CLine piece(*line);
                piece.SetStartPoint(start + step * i);
                piece.SetEndPoint(i == n - 1 ? end : start + step * (i + 1));
                if (Remeasured(piece.GetType()))
                    piece.SetDimension(style);
                work.NewLine(piece);
            }
            const CLine divided(*line);
            m_sheet.DeleteLine(divided);
        }
    }
    if (ladder) {
        GatherCutterPairs(m_sheet, [&](CLine* f, CLine* s) {
            const CDPoint a0 = f->GetStartPoint(), b0 = f->GetEndPoint();
            // f's start is paired with whichever end of s is nearer to it, so the rungs do not
            // cross each other.
            const bool endFarther = a0.GetMLength(s->GetEndPoint()) > a0.GetMLength(s->GetStartPoint());
            const CDPoint a1 = endFarther ? s->GetStartPoint() : s->GetEndPoint();
            const CDPoint b1 = endFarther ? s->GetEndPoint() : s->GetStartPoint();
            // n-1 lines at fractions k/n between f and s. With n = 3 they lie at 1/3 and 2/3, and
            // each takes f's turret and full type.
            for (int k = 1; k < n; ++k) {
                const double r = static_cast<double>(k) / n;
                work.NewLine(CDPoint(a0.x + (a1.x - a0.x) * r, a0.y + (a1.y - a0.y) * r),
                             CDPoint(b0.x + (b1.x - b0.x) * r, b0.y + (b1.y - b0.y) * r), f->GetTurretNo(),
                             f->GetType());
            }
        });
    }
    FinishCutterEdit(m_sheet, work);
}

void SheetCutter::OffsetItem(double distance, int count)
{
    const int n = Magnitude(count);
    // A positive count spaces the copies by distance plus the item's line width, added away from
    // zero.
    const bool edge = count > 0;
    CSheet work(SHEET_WORK);
    auto edgeStep = [edge](double step, double width) {
        if (!edge)
            return step;
        return step > 0.0 ? step + width : step - width;
    };
    for (CArc* arc : ListItems<CArc>(m_sheet, KIND_ARC)) {
        const double step = edgeStep(distance, arc->GetLineWidth());
        for (int i = 1; i <= n; ++i) {
            // A copy whose radius would be zero or less, or not a number, is skipped.
            const double r = arc->GetRadius() + i * step;
            if (!(r > 0.0))
                continue;
            CArc copy(*arc);
            copy.SetRadius(r);
            copy.ResetBounding();
            if (Remeasured(copy.GetType()))
                copy.ChangeDimension();
            work.NewArc(copy);
        }
    }
    const std::vector<CLine*> path = CutterPath(m_sheet);
    // Only lines crossed by at least two path lines are offset. Arcs are offset whether or not the
    // path crosses them.
    for (CLine* line : ListItems<CLine>(m_sheet, KIND_LINE)) {
        int crossings = 0;
        std::uint32_t firstRatio = 0;
        double step = distance;
        for (CLine* p : path) {
            CDPoint at;
            if (!line->CrossAPoint(*p, &at))
                continue;
            line->SetFxRatio(at);
            if (++crossings == 1) {
                firstRatio = line->GetFxRatio();
                continue;
            }
            // When the second crossing's ratio is below the first's, the offset goes to the other
            // side of the line.
            if (line->GetFxRatio() < firstRatio)
                step = -step;
            break;
        }
        if (crossings < 2)
            continue;
        step = edgeStep(step, line->GetLineWidth());
        const CDPoint start = line->GetStartPoint(), end = line->GetEndPoint();
        const double a = start.GetAngle(end);
        // Perpendicular to the line, to its left.
        const CDPoint normal(-std::sin(a), std::cos(a));
        for (int j = 1; j <= n; ++j) {
            CLine copy(*line);
            copy.SetStartPoint(start + normal * (j * step));
            copy.SetEndPoint(end + normal * (j * step));
            work.NewLine(copy);
        }
    }
    FinishCutterEdit(m_sheet, work);
}

// Makes two lines meet at the crossing of their extensions; parallel lines of one turret are
// joined instead. The first counts as the longer on equal lengths.
static void TrimLinePair(CSheet& sheet, CLine* a, CLine* b)
{
    // On equal lengths, a is treated as the longer.
    auto [longer, shorter] = LongerFirst(a, b, true);
    CDPoint corner;
    if (longer->CrossPoint(*shorter, &corner)) {
        longer->TrimPoint(corner, 0.0);
        shorter->TrimPoint(corner, 0.0);
    } else if (longer->GetTurretNo() == shorter->GetTurretNo() && longer->TrimLine(shorter)) {
        const CLine joined(*shorter);
        sheet.DeleteLine(joined);
    }
}

void SheetCutter::TrimItem()
{
    // Whenever the sheet has any arc, each path line gathers up to two crossed items: lines in
    // list order first, then arcs. An incomplete gathering carries over to the next path line.
    if (m_sheet.GetKindCount(KIND_ARC) > 0) {
        std::vector<CItemBase*> gathered;
        for (CLine* path : CutterPath(m_sheet)) {
            for (POSITION pos = m_sheet.GetFirstLinePos(); pos && gathered.size() < 2;) {
                CLine* line = m_sheet.GetNextLine(pos);
                CDPoint at;
                if (line->CrossAPoint(*path, &at)) {
                    line->SetFxRatio(at);
                    gathered.push_back(line);
                }
            }
            for (POSITION pos = m_sheet.GetFirstArcPos(); pos && gathered.size() < 2;) {
                CArc* arc = m_sheet.GetNextArc(pos);
                CDPoint at[2];
                const int hit = path->CrossAPoint(*arc, at);
                // With one or two hits, the last reported point is kept. An arc already first in
                // the gathering is not taken twice.
                if ((hit == 1 || hit == 2) && (gathered.empty() || gathered.front() != arc)) {
                    arc->SetFxRatio(at[hit - 1]);
                    gathered.push_back(arc);
                }
            }
            if (gathered.size() < 2)
                continue;
            CItemBase* a = gathered[0];
            CItemBase* b = gathered[1];
            gathered.clear();
            if (a == b)
                continue;
            // A mixed pair is ordered line first, so the branches below see the line in a.
            if (ItemAs<CArc>(a) && ItemAs<CLine>(b))
                std::swap(a, b);
            CDPoint points[2];
            CLine* lineA = ItemAs<CLine>(a);
            CLine* lineB = ItemAs<CLine>(b);
            if (lineA && lineB) {
                TrimLinePair(m_sheet, lineA, lineB);
            } else if (lineA) {
                auto* line = lineA;
                auto* arc = static_cast<CArc*>(b);
                const int found = line->CrossPoint(arc, points);
                if (found == 0)
                    continue;
                if (found == 1)
                    points[1] = points[0];
                // The arc is cut at the crossing points, and the same point is passed twice when
                // there is only one. The line is then trimmed to the arc end that moved (2 end,
                // otherwise start).
                const int moved = arc->TrimPoint(points[0], points[1]);
                if (moved == 0)
                    continue;
                line->TrimPoint(moved == 2 ? arc->GetEndPoint() : arc->GetStartPoint(), 0.0);
            } else {
                auto* first = static_cast<CArc*>(a);
                auto* second = static_cast<CArc*>(b);
                const int found = first->CrossPoint(second, points);
                if (found == 0)
                    continue;
                if (found == 1)
                    points[1] = points[0];
                first->TrimPoint(points[0], points[1]);
                second->TrimPoint(points[0], points[1]);
            }
        }
        return;
    }
    std::vector<CLine*> lines = ListItems<CLine>(m_sheet, KIND_LINE);
    const std::size_t half = lines.size() / 2;
    for (std::size_t i = 0; i < half; ++i)
        TrimLinePair(m_sheet, lines[i], lines[i + half]);
}
