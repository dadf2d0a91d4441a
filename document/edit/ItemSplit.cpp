// Splitting an item at the point a drag starts from, and the copy increment of names.

#include "document/edit/ItemSplit.h"

#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/select/GridSnap.h"
#include "document/select/Selection.h"
#include "model/items/Arc.h"
#include "model/items/ItemVisit.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartReference.h"
#include "model/items/Sur.h"
#include "model/items/SurOutline.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "platform/Profile.h"

#include <memory>
#include <type_traits>

namespace {

// A dimension line or arc: named with the length or angle shown.
bool IsDimensioned(const CItemBase& item)
{
    // The type word needs the 0x1000 bit and at least one of the 0x6000 bits. For example, 0x3000
    // passes, while 0x1000 alone or 0x2000 alone fails.
    const int type = item.GetType();
    return (type & 0x1000) && (type & 0x6000);
}

// Two copies of the line meeting at the point, each with that end marked.
void SplitLine(const CLine& line, const CDPoint& at, std::unique_ptr<CLine>& first,
               std::unique_ptr<CLine>& second)
{
    // Both halves start as whole copies of the line, so everything but the moved end carries over,
    // and the line passed in is left as it was.
    first = std::make_unique<CLine>(line);
    second = std::make_unique<CLine>(line);
    first->SetEndPoint(at);
    second->SetStartPoint(at);
    // Check 1 is the start and check 2 the end, as the arc branch of SplitItemAtPoint picks them,
    // so each half is marked at the cut point.
    first->SetCheck(2, true);
    second->SetCheck(1, true);
}

// Two copies of the arc meeting at the angle of the point: the first ends there, the second starts.
void SplitArc(const CArc& arc, const CDPoint& at, std::unique_ptr<CArc>& first, std::unique_ptr<CArc>& second)
{
    // The cut is made at the angle from the centre to the point, so the point only needs to lie on
    // the arc's ray. Callers pass a point that CrossPoint has already settled.
    const double angle = arc.GetCenter().GetAngle(at);
    first = std::make_unique<CArc>(arc);
    second = std::make_unique<CArc>(arc);
    first->SetEndAngle(angle);
    second->SetStartAngle(angle);
    // Each half's box is computed afresh from its new angles, because storeHalves adds these boxes
    // to the repaint area.
    first->ResetBounding();
    second->ResetBounding();
    first->SetCheck(2, true);
    second->SetCheck(1, true);
}

} // namespace

// The old item goes to the replaced-items sheet and leaves the board.
void ItemSplit::SplitMarkEnd(CItemBase* item, int layer)
{
    // The item is recorded in the layer's replaced set first, and only then taken off the board
    // sheet.
    m_selection.GetSetSheet(SheetSet::Replaced, layer)->AddItem(item);
    m_board.GetBoardSheet(layer)->DeleteItem(item);
}

// Returns true when the item has been replaced in the selection by its halves or by an end-marked
// copy. Returns false for a null item, a layer outside 0 to LAYER_MAX-1, a point that is not on
// the item, or a kind that is not split.
bool ItemSplit::SplitItemAtPoint(CItemBase* item, CDPoint point, int layer)
{
    // With no host, repaint does nothing, but the edit is still made.
    BoardViewsHost* const host = m_views.Get();
    if (!item || layer < 0 || layer >= LAYER_MAX)
        return false;
    // The replacing items go into this layer's selection set, not into the board sheet.
    CSheet& selection = *m_selection.GetSetSheet(SheetSet::Selection, layer);
    auto repaint = [&]() {
        if (host)
            host->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    };
    // A split line or arc: dimension halves are re-dimensioned, the old item is replaced by both.
    auto storeHalves = [&](bool dimensioned, auto& first, auto& second) {
        // Dimensioned halves get their text again from the board's dimension settings, and their
        // boxes are added to the repaint area, which the branch has already set to the whole
        // item's box.
        if (dimensioned) {
            first.SetDimension(m_board.GetDims());
            second.SetDimension(m_board.GetDims());
            m_state.RepaintRect() |= first.GetBoundingRect();
            m_state.RepaintRect() |= second.GetBoundingRect();
        }
        // The replaced set is emptied first, so afterwards it holds only this item.
        m_selection.ClearSheets(SheetSet::Replaced, false);
        SplitMarkEnd(item, layer);
        // One loop serves both kinds: `if constexpr` picks NewLine or NewArc by the type the
        // lambda was called with.
        for (const auto* half : {&first, &second}) {
            if constexpr (std::is_same_v<std::decay_t<decltype(first)>, CLine>)
                selection.NewLine(*half);
            else
                selection.NewArc(*half);
        }
        repaint();
    };
    return VisitItem(*item, Overloaded{
                                [&](CLine& original) {
                                    // The branch works on a copy, and the original stays on the
                                    // board until SplitMarkEnd moves it.
                                    CLine line(original);
                                    m_state.RepaintRect() = line.GetBoundingRect();
                                    // All check marks are cleared first, so only the chosen end
                                    // ends up marked.
                                    line.SetCheck(false);
                                    // A point exactly on an end makes no cut: the line is replaced
                                    // by a copy with just that end marked.
                                    if (point == line.GetStartPoint() || point == line.GetEndPoint()) {
                                        line.SetCheck(point, true);
                                        m_selection.ClearSheets(SheetSet::Replaced, false);
                                        SplitMarkEnd(item, layer);
                                        selection.NewLine(line);
                                        repaint();
                                        return true;
                                    }
                                    // Only a point on the line (within the point tolerance) cuts it.
                                    CDPoint at = point;
                                    // CrossPoint moves `at` onto the line, and the cut goes ahead
                                    // only if the moved point still equals the given one. A point
                                    // beside the line moves and fails.
                                    if (!line.CrossPoint(&at) || !(at == point))
                                        return false;
                                    std::unique_ptr<CLine> first, second;
                                    SplitLine(line, at, first, second);
                                    storeHalves(IsDimensioned(line), *first, *second);
                                    return true;
                                },
                                [&](CArc& original) {
                                    CArc arc(original);
                                    m_state.RepaintRect() = arc.GetBoundingRect();
                                    // The ends are compared with both the raw point and its
                                    // grid-snapped form, so a click that snaps onto an end counts
                                    // as that end.
                                    const CDPoint snapped = m_snap.SnapToGrid(point, true);
                                    arc.SetCheck(false);
                                    int end = 0;
                                    // end stays 0 when neither end matches. The start is tried
                                    // first, so if the two ends coincide the start is marked.
                                    if (arc.GetStartPoint() == point || arc.GetStartPoint() == snapped)
                                        end = 1;
                                    else if (arc.GetEndPoint() == point || arc.GetEndPoint() == snapped)
                                        end = 2;
                                    if (end != 0) {
                                        arc.SetCheck(end, true);
                                        m_selection.ClearSheets(SheetSet::Replaced, false);
                                        SplitMarkEnd(item, layer);
                                        selection.NewArc(arc);
                                        repaint();
                                        return true;
                                    }
                                    CDPoint at = point;
                                    // Unlike the line branch, any point CrossPoint accepts is
                                    // used, without comparing it with the given point.
                                    if (!arc.CrossPoint(&at))
                                        return false;
                                    std::unique_ptr<CArc> first, second;
                                    SplitArc(arc, at, first, second);
                                    storeHalves(IsDimensioned(arc), *first, *second);
                                    return true;
                                },
                                [&](CSur& original) {
                                    // For a surface, the frame element under the point is cut, and
                                    // the surface is replaced by a copy whose frame holds the two
                                    // halves instead.
                                    CSur* sur = &original;
                                    CItemBase* element = SurOutline(*sur).GetFrameItem(point);
                                    if (!element)
                                        return false;
                                    // Here the cut point is the grid-snapped point, whereas the
                                    // line and arc branches cut at the raw point.
                                    CDPoint at = m_snap.SnapToGrid(point, false);
                                    std::unique_ptr<CLine> firstLine, secondLine;
                                    std::unique_ptr<CArc> firstArc, secondArc;
                                    if (CLine* elementLine = ItemAs<CLine>(element)) {
                                        CLine line(*elementLine);
                                        const CDPoint snapped = at;
                                        // The line cut must land on the snapped point itself, not
                                        // merely near it.
                                        if (!line.CrossPoint(&at) || !(at == snapped))
                                            return false;
                                        SplitLine(line, at, firstLine, secondLine);
                                    } else if (CArc* elementArc = ItemAs<CArc>(element)) {
                                        CArc arc(*elementArc);
                                        if (!arc.CrossPoint(&at))
                                            return false;
                                        SplitArc(arc, at, firstArc, secondArc);
                                    } else {
                                        return false;
                                    }
                                    // The repaint area starts as the whole surface's box and later
                                    // grows by the copy's box, so both the old outline and the new
                                    // one are redrawn.
                                    m_state.RepaintRect() = sur->GetBoundingRect();
                                    m_selection.ClearSheets(SheetSet::Replaced, false);
                                    m_selection.GetSetSheet(SheetSet::Replaced, layer)->AddItem(sur);
                                    // AddItem returns the item the selection sheet holds, and the
                                    // cast takes it to be the surface that was added.
                                    CSur* copy = static_cast<CSur*>(selection.AddItem(sur));
                                    m_board.GetBoardSheet(layer)->DeleteItem(sur);
                                    if (!copy)
                                        return false;
                                    // The 0x2000 bits of the copy's type word are cleared.
                                    copy->ModifyType(0x2000, 0);
                                    // The element under the point is looked up again in the copy
                                    // and deleted there, so the two halves take its place in the
                                    // copy's frame.
                                    if (CItemBase* old = SurOutline(*copy).GetFrameItem(point))
                                        copy->DeleteItem(old);
                                    if (firstLine) {
                                        copy->AddLine(std::move(firstLine));
                                        copy->AddLine(std::move(secondLine));
                                    } else {
                                        copy->AddArc(std::move(firstArc));
                                        copy->AddArc(std::move(secondArc));
                                    }
                                    // The box is recomputed because the frame has changed.
                                    copy->ResetBounding();
                                    m_state.RepaintRect() |= copy->GetBoundingRect();
                                    repaint();
                                    return true;
                                },
                                // The other kinds are not split.
                                [](ItemClass auto&) { return false; },
                            });
}

// ---------------------------------------------------------------------------------------------
// Copy increment

void ItemSplit::IncrementCopyNames(int step)
{
    // A nonzero step renames every selected part, text and terminal by that step. A zero step
    // applies the profile's increments only when exactly one part, or exactly one text or
    // terminal, is selected.
    BoardViewsHost* const host = m_views.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    auto repaint = [&](CItemBase* item) {
        if (host)
            host->UpdateAllViews(UpdateHint::RepaintItem, nullptr, item);
    };
    if (step != 0) {
        for (POSITION pos = selViaParts.GetFirstPartPos(); pos;) {
            CPart* part = selViaParts.GetNextPart(pos);
            // Repainting before and after the rename redraws both the old name's area and the new
            // one's.
            repaint(part->GetRefNameText());
            part->IncRefName(step);
            repaint(part->GetRefNameText());
        }
        // The second member of each enable-list entry is used as the layer whose selection set is
        // scanned.
        for (const auto& entry : m_board.GetEnableList()) {
            CSheet& sheet = *m_selection.GetSetSheet(SheetSet::Selection, entry.second);
            for (POSITION pos = sheet.GetFirstTextPos(); pos;) {
                CText* text = sheet.GetNextText(pos);
                repaint(text);
                text->IncName(step);
                repaint(text);
            }
            for (POSITION pos = sheet.GetFirstTerPos(); pos;) {
                CText* number = sheet.GetNextTer(pos)->GetNoText();
                repaint(number);
                number->IncName(step);
                // A terminal is never numbered 0.
                if (number->GetName() == "0")
                    number->SetName(std::string("1"));
                else
                    repaint(number);
            }
        }
        return;
    }

    // The enable flags default to on for parts and terminals and to off for texts, and each
    // increment defaults to 1.
    platform::Profile& profile = platform::GetProfile();
    const char* section = "CopyIncrement";
    const int parts = selViaParts.GetKindCount(KIND_PART);
    // When parts are selected and the board has a part on an enabled layer, only parts are
    // handled: two or more parts do nothing, and selected texts are ignored.
    if (m_board.HasPartOnEnabled() && parts > 0) {
        if (parts != 1)
            return;
        CPart* part = selViaParts.GetHeadPart();
        if (profile.GetInt(section, "PartRefEnable", 1) == 0 || !PartReference(*part).RefCheck())
            return;
        part->IncRefName(profile.GetInt(section, "PartRef", 1));
        // The cached part list is emptied after the rename.
        m_board.GetPartList().clear();
        repaint(part);
        return;
    }
    // Texts and terminals are counted over every enabled layer, and found is the first layer that
    // holds any. For example, one text on one layer and one terminal on another give a count of 2,
    // so nothing is renamed.
    int count = 0;
    CSheet* found = nullptr;
    for (const auto& entry : m_board.GetEnableList()) {
        CSheet* sheet = m_selection.GetSetSheet(SheetSet::Selection, entry.second);
        count += sheet->GetKindCount(KIND_TEXT) + sheet->GetKindCount(KIND_TER);
        if (!found && count != 0)
            found = sheet;
    }
    if (count != 1 || !found)
        return;
    // With the count at 1, the found layer holds either the single text or the single terminal,
    // and the text is checked first.
    if (found->GetKindCount(KIND_TEXT) > 0) {
        if (profile.GetInt(section, "TextEnable", 0) == 0)
            return;
        CText* text = found->GetHeadText();
        text->IncName(profile.GetInt(section, "Text", 1));
        repaint(text);
    } else if (found->GetKindCount(KIND_TER) > 0) {
        if (profile.GetInt(section, "TerNoEnable", 1) == 0)
            return;
        CTer* ter = found->GetHeadTer();
        ter->GetNoText()->IncName(profile.GetInt(section, "TerNo", 1));
        repaint(ter);
    }
}
