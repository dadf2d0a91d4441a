// Plane (negative) layers: a plane is copper everywhere except where items are drawn. Its copper
// regions are found by filling one negative surface over the plane's extent, whose outline is the
// outlines of the drawn items, and numbering the connected fill strips; vias and holes on the
// plane take the id of the region under them. Also the windows that a surface leaves around pads.

#include "model/sheet/SheetPlane.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartComposer.h"
#include "model/items/Sur.h"
#include "model/items/SurFill.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/HoleOnCopper.h"
#include "model/sheet/PlaneRegions.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The outer outline of a plane's frame lies this far outside its items.
constexpr double kFrameMargin = 0.5;
// Windows around pads are this much wider than half the surface's line width.
constexpr double kWindowGap = 0.2;

// The items of one sheet that cut a plane, copied into the target: lines, arcs, surfaces, texts
// and the lands that are not connection lands.
void CopyPlaneItems(CSheet& from, CSheet& target)
{
    for (int kind : {KIND_LINE, KIND_ARC, KIND_SUR, KIND_TEXT})
        ForEach<CItemBase>(from, kind, [&](CItemBase* item) { target.StoreCopy(*item); });
    ForEach<CLand>(from, KIND_LAND, [&](CLand* land) {
        if (!land->IsTharmal())
            target.StoreCopy(*land);
    });
}

// Whether an item of a plane's work sheet draws its outline into the plane's frame: lines, arcs
// and texts with an aperture, every surface, land and hole.
bool DrawsOutline(CItemBase* item)
{
    auto byAperture = [](const CItemBase& stroked) { return stroked.GetTurretNo() > 0; };
    return VisitItem(*item, Overloaded{
                                [&](const CLine& line) { return byAperture(line); },
                                [&](const CArc& arc) { return byAperture(arc); },
                                [&](const CText& text) { return byAperture(text); },
                                [](const ItemClass auto&) { return true; },
                            });
}

void AddFrameData(CItemBase* item, CSheet& outlines)
{
    VisitItem(*item, Overloaded{
                         [&](CLine& line) { line.GetFrameData(&outlines, 0.0); },
                         [&](CArc& arc) { arc.GetFrameData(&outlines, 0, 0.0); },
                         [&](CSur& sur) { sur.GetFrameData(&outlines, 0.0); },
                         [&](CText& text) { text.GetFrameData(&outlines, 0.0); },
                         [&](CLand& land) { land.GetFrameData(&outlines, 0.0); },
                         [&](CHole& hole) { hole.GetFrameData(&outlines, 0.0); },
                         Ignore<CPart, CVia, CTer>{},
                     });
}

// A surface whose outline is the lines and arcs of the sheet.
CSur SurfaceOf(CSheet& outline)
{
    CItemBaseList lines, arcs, unused, texts;
    ForEach<CItemBase>(outline, KIND_LINE, [&](CItemBase* line) { lines.AddTail(line); });
    ForEach<CItemBase>(outline, KIND_ARC, [&](CItemBase* arc) { arcs.AddTail(arc); });
    return CSur(lines, arcs, unused, texts);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Regions under points

std::uint32_t SheetPlane::GetNegaTharmal(CDPoint point)
{
    return PlaneRegions(m_sheet).At(point);
}

// ---------------------------------------------------------------------------------------------
// Plane items and regions

void SheetPlane::GetNegaLayerItem(CSheet* target)
{
    if (!target || target == &m_sheet)
        return;
    if (!(m_sheet.GetType() & (0x10000 | 0x10)))
        CopyPlaneItems(m_sheet, *target);
    if (m_sheet.GetSheetType() != SHEET_BOARD_VIAPART || !target->IsNega() || !m_sheet.GetDocument())
        return;
    CSheet parts(target->GetWLayer(), target->GetType(),
                 m_sheet.GetDocument()->GetWireLayer(target->GetWLayer()), m_sheet.GetDocument());
    for (CPart* part : PlacedParts(m_sheet))
        PartComposer(*part).CorrectItem(&parts, 0, 0);
    CopyPlaneItems(parts, *target);
}

int SheetPlane::CalcNegaFrame(CSheet* frame)
{
    if (!frame || m_sheet.GetItemCount() == 0)
        return 0;

    // 1. The outer outline around everything on the sheet.
    CDRect extent = m_sheet.GetBoundingRect();
    extent.InflateRect(kFrameMargin);
    CSur sur(0);
    sur.ModifyType(SUR_NEGA, SUR_NEGA);
    const CDPoint corners[4] = {CDPoint(extent.left, extent.top), CDPoint(extent.right, extent.top),
                                CDPoint(extent.right, extent.bottom), CDPoint(extent.left, extent.bottom)};
    for (int i = 0; i < 4; ++i)
        sur.AddLine(std::make_unique<CLine>(corners[i], corners[(i + 1) % 4], 0, 0));

    // 2. Ids again: surfaces (not circles) and donut lands each their own, the rest none.
    m_sheet.NetIDCounter() = static_cast<std::uint32_t>(m_sheet.GetWLayer());
    for (int kind : {KIND_LINE, KIND_ARC, KIND_HOLE, KIND_TEXT})
        ForEach<CItemBase>(m_sheet, kind, [](CItemBase* item) { item->SetID(0); });
    ForEach<CSur>(m_sheet, KIND_SUR, [&](CSur* item) {
        if (item->IsCircle())
            item->SetID(0);
        else
            CopperGroups(m_sheet).SetNextNetID(item);
    });
    ForEach<CLand>(m_sheet, KIND_LAND, [&](CLand* land) {
        if (land->GetTurret().shape == TURRET_DONUT)
            CopperGroups(m_sheet).SetNextNetID(land);
        else
            land->SetID(0);
    });
    const std::uint32_t mark = m_sheet.NetIDCounter();

    // 3. Groups of touching items; an item that touches nothing cannot part the plane and goes.
    m_sheet.SetType(m_sheet.GetType() & ~(0x8 | 0x1));
    CopperGroups(m_sheet).MakeGroup();
    CopperGroups(m_sheet).CorrectID2NetLine();
    std::vector<CItemBase*> lone;
    for (auto pos = m_sheet.NetLines().GetHeadPosition(); pos;) {
        CNetLine* group = m_sheet.NetLines().GetNext(pos);
        if (group->GetCount(0) == 1 && group->GetID() > mark)
            if (CItemBase* item = group->GetHeadItem())
                lone.push_back(item);
    }
    for (auto pos = m_sheet.NetLines().GetHeadPosition(); pos;)
        m_sheet.NetLines().GetNext(pos)->DeleteContents();
    m_sheet.NetLines().RemoveAll();
    for (CItemBase* item : lone)
        if (CItemList* list = m_sheet.ListOf(item->GetKind()))
            if (const POSITION pos = list->Find(item))
                m_sheet.DeleteItemAt(item->GetKind(), pos);

    // 4. The outlines of what is left join the outer outline.
    CSheet outlines;
    for (int kind : {KIND_LINE, KIND_ARC, KIND_SUR, KIND_TEXT, KIND_LAND, KIND_HOLE})
        ForEach<CItemBase>(m_sheet, kind, [&](CItemBase* item) {
            if (DrawsOutline(item))
                AddFrameData(item, outlines);
        });
    ForEach<CLine>(outlines, KIND_LINE, [&](CLine* line) { sur.AddLine(std::make_unique<CLine>(*line)); });
    ForEach<CArc>(outlines, KIND_ARC, [&](CArc* arc) { sur.NewArc(*arc); });

    // 5. The fill of the copy in the frame sheet, less the strips at the border and under items.
    CSur* stored = frame->NewSur(sur);
    if (!stored)
        return 0;
    if (stored->GetSurLineCount() == 0)
        stored->MakeSurLine(true);
    SurFill(*stored).CutSurLine(nullptr);
    for (int kind : {KIND_LINE, KIND_ARC, KIND_SUR, KIND_LAND, KIND_HOLE, KIND_TEXT})
        ForEach<CItemBase>(m_sheet, kind, [&](CItemBase* item) { SurFill(*stored).CutSurLine(item); });
    std::vector<CLine*> outer;
    for (POSITION pos = stored->GetFirstLinePos(); pos && outer.size() < 4;)
        outer.push_back(stored->GetNextLine(pos));
    for (CLine* line : outer)
        stored->DeleteItem(line);

    // 6. The connected strips are the regions.
    return SurFill(*stored).MakeSurLineGroup(static_cast<unsigned>(m_sheet.GetWLayer()));
}

void SheetPlane::CalcNegaFrame2(CSheet* frame)
{
    CSheet work(m_sheet.GetWLayer(), m_sheet.GetType(), m_sheet.GetLayerNo(), m_sheet.GetDocument());
    GetNegaLayerItem(&work);
    if (CSheet* viaPart = ViaPartSheet(m_sheet))
        SheetPlane(*viaPart).GetNegaLayerItem(&work);
    SheetPlane(work).CalcNegaFrame(frame);
}

std::uint32_t SheetPlane::MakeGroupNega()
{
    const int layer = m_sheet.GetWLayer();
    CSheet* viaPart = ViaPartSheet(m_sheet);
    const std::vector<CPart*> parts = PlacedParts(m_sheet);

    // The holes on the plane, with the parts' items of this layer gathered once for all of them.
    std::vector<CHole*> holes;
    if (m_sheet.GetDocument()) {
        CSheet partItems(m_sheet.GetWLayer(), m_sheet.GetType(), m_sheet.GetLayerNo(), m_sheet.GetDocument());
        m_sheet.GetPartItems(partItems, 0);
        std::vector<CHole*> all;
        m_sheet.GetDocument()->CollectHoles(all, true);
        for (CHole* hole : all)
            if (HoleOnCopper(m_sheet).CheckHoleOnItem(hole, true, &partItems))
                holes.push_back(hole);
    }

    CSheet work(m_sheet.GetWLayer(), m_sheet.GetType(), m_sheet.GetLayerNo(), m_sheet.GetDocument());
    GetNegaLayerItem(&work);
    if (viaPart)
        SheetPlane(*viaPart).GetNegaLayerItem(&work);
    for (CHole* hole : holes)
        work.NewHole(*hole);
    CSheet frame(m_sheet.GetWLayer(), m_sheet.GetType(), m_sheet.GetLayerNo(), m_sheet.GetDocument());
    const int regions = SheetPlane(work).CalcNegaFrame(&frame);

    auto wiredVias = [&](auto&& give) {
        if (viaPart)
            ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
                if (via->CheckWire(layer) && via->GetLayerID(layer) == 0)
                    give(via);
            });
    };
    auto partVias = [&](auto&& give) {
        for (CPart* part : parts)
            for (POSITION pos = part->GetFirstViaPos(); pos;) {
                CVia* via = part->GetNextVia(pos);
                if (via->CheckWire(layer) && via->GetLayerID(layer) == 0)
                    give(via);
            }
    };

    if (regions > 1) {
        const PlaneRegions under(frame);
        wiredVias([&](CVia* via) {
            if (const std::uint32_t id = under.At(via->GetPoint()))
                via->SetLayerID(id, layer);
            if (via->GetID() == 0)
                CopperGroups(*viaPart).SetNextNetID(via);
        });
        for (CHole* hole : holes)
            if (const std::uint32_t id = under.At(hole->GetPoint())) {
                hole->SetLayerID(id, layer);
                if (hole->GetID() == 0)
                    hole->SetID(id);
            }
        partVias([&](CVia* via) {
            if (const std::uint32_t id = under.At(via->GetPoint()))
                via->SetLayerID(id, layer);
        });
        return m_sheet.NetIDCounter();
    }

    if (m_sheet.NetIDCounter() < 256)
        m_sheet.NetIDCounter() = static_cast<std::uint32_t>(layer) + 256u;
    wiredVias([&](CVia* via) {
        via->SetLayerID(m_sheet.NetIDCounter(), layer);
        if (via->GetID() == 0)
            CopperGroups(*viaPart).SetNextNetID(via);
    });
    for (CHole* hole : holes)
        hole->SetLayerID(m_sheet.NetIDCounter(), layer);
    partVias([&](CVia* via) { via->SetLayerID(m_sheet.NetIDCounter(), layer); });
    return m_sheet.NetIDCounter();
}

// ---------------------------------------------------------------------------------------------
// Windows of a surface

void SheetPlane::MakeWindow(CSur* surface, CSur& result)
{
    if (!surface || !(m_sheet.GetType() & (0x1 | 0x10)))
        return;
    surface->MakeSurLine(false);
    const double grow = surface->GetLineWidth() / 2.0 + kWindowGap;

    std::vector<CLand> lands;
    ForEach<CLand>(m_sheet, KIND_LAND, [&](CLand* land) { lands.push_back(*land); });
    if (CSheet* viaPart = ViaPartSheet(m_sheet))
        ForEach<CVia>(*viaPart, KIND_VIA, [&](CVia* via) {
            CLand land = m_sheet.GetLandImage(via, true);
            if (land.GetTurretNo() != 0)
                lands.push_back(land);
        });
    for (CPart* part : PlacedParts(m_sheet))
        for (POSITION pos = part->GetFirstLandPos(); pos;) {
            CLand* land = part->GetNextLand(pos);
            if (land->GetLayerNo() == m_sheet.GetLayerNo())
                lands.push_back(*land);
        }

    for (CLand& land : lands) {
        if (!surface->CheckPoint(land.GetPoint(), false))
            continue;
        CSheet outline;
        land.GetFrameData(&outline, grow);
        result.NewWindow(SurfaceOf(outline));
    }
}
