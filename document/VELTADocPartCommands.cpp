// The part commands: make part, explode, merge and split, and reset part numbers.

#include "document/VELTADoc.h"

#include "document/DocumentHost.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Messages.h"

#include <memory>
#include <set>

namespace {

constexpr int SET_BOARD = 0;
constexpr int SET_SELECTION = 2;
constexpr int kTool = 22;

// The comparison is multibyte-aware and ignores case, so "NAME" and "name" both match "Name".
bool IsLabel(const CText& text, const char* label)
{
    return platform::MbsICmp(text.GetName(), label) == 0;
}

// The first selected text of the sheet whose string is the label, without regard to case.
CText* FindLabel(CSheet* sheet, const char* label)
{
    if (!sheet)
        return nullptr;
    for (POSITION pos = sheet->GetFirstTextPos(); pos;) {
        CText* text = sheet->GetNextText(pos);
        if (IsLabel(*text, label))
            return text;
    }
    return nullptr;
}

// A null sheet counts as zero. Unlike FindLabel, this counts every match rather than stopping at
// the first.
int CountLabels(CSheet* sheet, const char* label)
{
    int count = 0;
    if (!sheet)
        return 0;
    for (POSITION pos = sheet->GetFirstTextPos(); pos;)
        count += IsLabel(*sheet->GetNextText(pos), label) ? 1 : 0;
    return count;
}

} // namespace

// Returns everything in the selection set to the board, then ends the host's current command.
void CVELTADoc::EndEdit()
{
    MoveSetItems(SET_SELECTION, SET_BOARD, true, true);
    if (m_pHost)
        m_pHost->EndCommand();
}

bool CVELTADoc::IsMakePartTool() const
{
    // Without a host, the tool is 0, which fails both tests, so no part tool is reported.
    const int tool = m_pHost ? m_pHost->GetActiveTool() : 0;
    return tool == kTool ||
           (tool > 27 && tool != ID_ATTR_MOVE && tool != ID_INPUT_PART && tool != ID_EDIT_PASTE);
}

// ---------------------------------------------------------------------------------------------
// Enable tests

bool CVELTADoc::CanMakePart()
{
    // At least two items must be selected. When both silk sides are the same layer it is counted
    // once, so a single "Name" text is not counted twice. A "Name" on each of two different sides
    // gives 2 and disables the command.
    if (!IsMakePartTool() || CountItems(SET_SELECTION, 0) < 2)
        return false;
    const tagPARTLAYER silk = m_stack.partLayers[PL_SILKTEXT];
    int names = CountLabels(GetSelectionSheet(silk.layerA), "Name");
    if (silk.layerB != silk.layerA)
        names += CountLabels(GetSelectionSheet(silk.layerB), "Name");
    return names == 1;
}

bool CVELTADoc::CanExplodePart()
{
    return IsMakePartTool() && m_selViaPartSheet.GetKindCount(KIND_PART) > 0;
}

bool CVELTADoc::CanMergeSplitPart()
{
    if (!m_bPartOnEnabled || !m_pHost || m_pHost->GetActiveTool() != kTool)
        return false;
    const int parts = m_selViaPartSheet.GetKindCount(KIND_PART);
    const int all = CountItems(SET_SELECTION, 0);
    // This mirrors OnMergeSplitPart: it splits when only parts are selected or when more than one
    // part is selected, and it merges when one part plus current-layer items are selected.
    const bool modeOk =
        (parts > 0 && all == parts) || parts > 1 || (parts == 1 && !m_pCurrentSelSheet->IsEmpty());
    if (!modeOk)
        return false;
    const bool wiring = GetWireLayerPos(m_nCurrentLayer, false) > 0;
    // The current sheet's type counts as a part code when any of its upper 16 bits is set.
    const bool partCode = (static_cast<std::uint32_t>(m_pCurrentSheet->GetType()) & 0xFFFF0000u) != 0;
    return wiring || (partCode && parts > 0);
}

bool CVELTADoc::CanResetPartNumbers()
{
    const int tool = m_pHost ? m_pHost->GetActiveTool() : 0;
    if (tool != 0 && tool != kTool)
        return false;
    for (POSITION pos = m_selViaPartSheet.GetFirstPartPos(); pos;)
        if (m_selViaPartSheet.GetNextPart(pos)->RefCheck())
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reset part numbers

void CVELTADoc::OnResetPartNumbers()
{
    // The second button is the default, so pressing Enter cancels the reset.
    if (AfxMessageBox(_J("選択した部品の参照番号をリセットしますか？"),
                      MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    // Parts without a numbered reference go back to the board untouched.
    std::vector<std::unique_ptr<CPart>> unnumbered;
    // Copies of the unnumbered parts are gathered first and deselected only after this loop, so
    // the selection is not changed while it is being walked.
    for (POSITION pos = m_selViaPartSheet.GetFirstPartPos(); pos;) {
        CPart* part = m_selViaPartSheet.GetNextPart(pos);
        if (!part->RefCheck())
            unnumbered.push_back(std::make_unique<CPart>(*part));
    }
    for (const auto& part : unnumbered)
        DeselectItem(part.get(), LAYER_MAX);
    // The renaming sits between two StoreUndo calls on the same set, so both the before and after
    // states are recorded.
    StoreUndo(6, 3);
    for (POSITION pos = m_selViaPartSheet.GetFirstPartPos(); pos;) {
        CPart* part = m_selViaPartSheet.GetNextPart(pos);
        std::string prefix, suffix;
        int number = 0;
        part->GetRefName(prefix, suffix, number);
        // The number is dropped and replaced by "?". For example, prefix R, number 12 and an empty
        // suffix become R?.
        part->SetRefName((prefix + "?" + suffix).c_str());
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, part);
    }
    StoreUndo(6, 5);
    // The renamed parts go back to the board.
    EndEdit();
}

// ---------------------------------------------------------------------------------------------
// Explode

void CVELTADoc::OnExplodePart()
{
    if (AfxMessageBox(_J("部品を分解しますか？"), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // Selected parts are copied into a work sheet and removed from the selection. The position is
    // saved in `here` before GetNextPart advances it, so the right entry is deleted.
    CSheet parts(0, 0, LAYER_MAX, this);
    parts.SetSheetType(SHEET_WORK);
    for (POSITION pos = m_selViaPartSheet.GetFirstPartPos(); pos;) {
        const POSITION here = pos;
        parts.NewPart(*m_selViaPartSheet.GetNextPart(pos));
        m_selViaPartSheet.DeleteItemAt(KIND_PART, here);
    }
    m_partList.clear();
    // Whatever is still selected returns to the board before the exploded items are added.
    MoveSetItems(SET_SELECTION, SET_BOARD, true, true);
    if (parts.IsEmpty())
        return;
    // The original parts are recorded for undo before their members are spread out.
    StoreUndoItem(&parts, LAYER_MAX, 0, 3);

    // Per-layer sheets are created only when an item first needs them. Items whose layer is
    // outside 0 to LAYER_MAX-1 are not placed anywhere.
    std::vector<std::unique_ptr<CSheet>> layers(LAYER_MAX);
    auto sheetOf = [&](int layer) -> CSheet* {
        if (layer < 0 || layer >= LAYER_MAX)
            return nullptr;
        auto& sheet = layers[static_cast<std::size_t>(layer)];
        if (!sheet)
            sheet = std::make_unique<CSheet>(0, 0, layer, this);
        return sheet.get();
    };
    CSheet vias(0, 0, LAYER_MAX, this);
    auto add = [&](CItemBase& item) {
        if (CSheet* sheet = sheetOf(item.GetLayerNo()))
            sheet->StoreCopy(item);
    };
    for (POSITION pos = parts.GetFirstPartPos(); pos;) {
        // A copy of the part is used, so its members can be detached and changed.
        CPart part(*parts.GetNextPart(pos));
        struct Label
        {
            CText* text;
            const char* name;
            bool always;
        };
        // The name text is always placed; the value and reference texts are placed only when
        // non-empty. Each copy is given the label's name and passed to Disp(1).
        for (const Label& label :
             {Label{part.GetPartNameText(), "NAME", true}, Label{part.GetValNameText(), "VAL", false},
              Label{part.GetRefNameText(), "REF", false}}) {
            if (!label.always && label.text->GetName().empty())
                continue;
            CText text(*label.text);
            text.ResetParent();
            text.SetName(std::string(label.name));
            text.Disp(1);
            add(text);
        }
        auto take = [&](CItemBase* item) {
            item->ResetParent();
            add(*item);
        };
        for (POSITION p = part.GetFirstLinePos(); p;)
            take(part.GetNextLine(p));
        for (POSITION p = part.GetFirstArcPos(); p;)
            take(part.GetNextArc(p));
        for (POSITION p = part.GetFirstSurPos(); p;)
            take(part.GetNextSur(p));
        for (POSITION p = part.GetFirstLandPos(); p;)
            take(part.GetNextLand(p));
        for (POSITION p = part.GetFirstHolePos(); p;) {
            CHole* hole = part.GetNextHole(p);
            // Each hole is passed to ModifyType(0, 0x1) before it is copied out.
            hole->ModifyType(0, 0x1);
            take(hole);
        }
        for (POSITION p = part.GetFirstTerPos(); p;) {
            CTer* ter = part.GetNextTer(p);
            // Terminals with bit 0x2000 set are left out. The others are added without a
            // ResetParent call.
            if (!(ter->GetType() & 0x2000))
                add(*ter);
        }
        for (POSITION p = part.GetFirstTextPos(); p;) {
            CText* text = part.GetNextText(p);
            text->Disp(1);
            add(*text);
        }
        // Vias go to a separate sheet instead of being placed per layer.
        for (POSITION p = part.GetFirstViaPos(); p;) {
            CVia* via = part.GetNextVia(p);
            via->ResetParent();
            vias.StoreCopy(*via);
        }
    }

    m_repaintRect.SetRectEmpty();
    int group = 0;
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        CSheet* sheet = layers[static_cast<std::size_t>(layer)].get();
        if (!sheet || sheet->IsEmpty())
            continue;
        // Each non-empty layer gets the next undo group number. The via sheet takes the group
        // value that follows the last layer and does not advance it.
        StoreUndoItem(sheet, layer, group++, 5);
        m_boardSheets[static_cast<std::size_t>(layer)] += *sheet;
        m_repaintRect |= sheet->GetBoundingRect();
    }
    if (!vias.IsEmpty()) {
        StoreUndoItem(&vias, LAYER_MAX, group, 5);
        m_viaPartSheet += vias;
        m_repaintRect |= vias.GetBoundingRect();
    }
    if (m_pHost) {
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
        m_pHost->EndCommand();
    }
}

// ---------------------------------------------------------------------------------------------
// Merge and split

void CVELTADoc::OnMergeSplitPart()
{
    const int parts = m_selViaPartSheet.GetKindCount(KIND_PART);
    // A split breaks parts into items only on a part layer or a wiring layer.
    const bool partLayer = IsPartLayer(m_nCurrentLayer) || GetWireLayerPos(m_nCurrentLayer, false) > 0;
    // Split happens when only parts are selected or when several are. Merge needs exactly one part
    // plus current-layer items.
    const bool split = (parts > 0 && CountItems(SET_SELECTION, 0) == parts) || parts > 1;
    if (split) {
        CSheet oldParts(0, 0, LAYER_MAX, this);
        CSheet splitItems(0, 0, m_nCurrentLayer, this);
        for (POSITION pos = m_selViaPartSheet.GetFirstPartPos(); pos;) {
            const POSITION here = pos;
            CPart* part = m_selViaPartSheet.GetNextPart(pos);
            // On a part or wiring layer, the part is saved for undo and its members are broken out
            // into splitItems. Otherwise the whole part is moved back to the board, with no undo
            // recorded.
            if (partLayer) {
                oldParts.NewPart(*part);
                part->BreakItem(splitItems);
                part->ResetBounding();
            } else {
                m_viaPartSheet.NewPart(*part);
                m_selViaPartSheet.DeleteItemAt(KIND_PART, here);
            }
        }
        m_partList.clear();
        // Undo and the repaint happen only when at least one part was broken out.
        if (!oldParts.IsEmpty()) {
            StoreUndoItem(&oldParts, LAYER_MAX, 0, 3);
            *m_pCurrentSheet += splitItems;
            StoreUndoItem(&m_selViaPartSheet, LAYER_MAX, 0, 5);
            if (!splitItems.IsEmpty())
                StoreUndoItem(&splitItems, m_nCurrentLayer, 1, 5);
            m_repaintRect = splitItems.GetBoundingRect();
            if (m_pHost)
                m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
        }
    } else if (parts == 1 && !m_pCurrentSelSheet->IsEmpty() && partLayer) {
        // The part and the current layer's items are recorded before the merge, and the part is
        // recorded again after it.
        CPart* part = m_selViaPartSheet.GetHeadPart();
        StoreUndoItem(part, LAYER_MAX, 0, 3);
        StoreUndoItem(m_pCurrentSelSheet, m_nCurrentLayer, 1, 3);
        part->AddItem(*m_pCurrentSelSheet);
        // The selected and rep sheets are emptied, so the merged items exist only inside the part.
        m_pCurrentSelSheet->DeleteContents();
        m_pCurrentRepSheet->DeleteContents();
        part->ResetBounding();
        StoreUndoItem(part, LAYER_MAX, 0, 5);
        m_repaintRect = part->GetBoundingRect();
        if (m_pHost)
            m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    }
    // EndEdit runs even when neither branch applied.
    EndEdit();
}

// ---------------------------------------------------------------------------------------------
// Make part

void CVELTADoc::OnMakePart()
{
    const tagPARTLAYER silk = m_stack.partLayers[PL_SILKTEXT];
    const tagPARTLAYER origin = m_stack.partLayers[PL_ORIGIN];
    const tagPARTLAYER term = m_stack.partLayers[PL_TERM];
    bool sideB = false;
    // Side A is searched first. The side chosen here also picks the origin, terminal and silk
    // sheets used below.
    CText* nameText = FindLabel(GetSelectionSheet(silk.layerA), "Name");
    if (!nameText) {
        nameText = FindLabel(GetSelectionSheet(silk.layerB), "Name");
        sideB = true;
    }
    if (!nameText)
        return;
    // Ref and Val are looked up only on the same silk sheet where Name was found.
    CSheet* silkSheet = GetSelectionSheet(sideB ? silk.layerB : silk.layerA);
    CText name(*nameText);
    std::unique_ptr<CText> ref, value;
    if (CText* t = FindLabel(silkSheet, "Ref"))
        ref = std::make_unique<CText>(*t);
    if (CText* t = FindLabel(silkSheet, "Val"))
        value = std::make_unique<CText>(*t);
    // Only the copies are passed to ModifyType; the selected texts themselves are left untouched.
    for (CText* t : {&name, ref.get(), value.get()})
        if (t)
            t->ModifyType(0, 0x4000);

    CSheet* originSheet = GetSelectionSheet(sideB ? origin.layerB : origin.layerA);
    CSheet* termSheet = GetSelectionSheet(sideB ? term.layerB : term.layerA);
    // The chosen side has an origin when its origin layer holds a land or its terminal layer holds
    // a terminal.
    const bool hasOrigin = (originSheet && originSheet->GetKindCount(KIND_LAND) > 0) ||
                           (termSheet && termSheet->GetKindCount(KIND_TER) > 0);
    if (!hasOrigin && AfxMessageBox(_J("実装原点データが認識できません。\n続行しますか？"),
                                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;

    // Items of layers that do not belong to a part go back to the board.
    CDRect dirty;
    std::vector<int> partLayers;
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        CSheet& sel = m_selSheets[static_cast<std::size_t>(layer)];
        if (sel.IsEmpty())
            continue;
        // Any layer whose board sheet has type bit 0x1 set also counts as a part layer, not only
        // those IsPartLayer accepts.
        if ((m_boardSheets[static_cast<std::size_t>(layer)].GetType() & 0x1) || IsPartLayer(layer)) {
            partLayers.push_back(layer);
            continue;
        }
        dirty |= sel.GetBoundingRect();
        m_boardSheets[static_cast<std::size_t>(layer)] += sel;
        sel.DeleteContents();
        m_repSheets[static_cast<std::size_t>(layer)].DeleteContents();
    }
    // Selected parts also return to the board, so they are never nested inside the new part.
    for (POSITION pos = m_selViaPartSheet.GetFirstPartPos(); pos;) {
        const POSITION here = pos;
        CPart* part = m_selViaPartSheet.GetNextPart(pos);
        dirty |= part->GetBoundingRect();
        m_viaPartSheet.NewPart(*part);
        m_selViaPartSheet.DeleteItemAt(KIND_PART, here);
    }
    m_partList.clear();
    if (!dirty.IsRectNull() && m_pHost) {
        m_repaintRect = dirty;
        m_pHost->UpdateAllViews(UpdateHint::RepaintArea, &m_repaintRect, nullptr);
    }

    std::set<std::string> seen;
    bool duplicate = false;
    for (int layer : partLayers) {
        CSheet& sel = m_selSheets[static_cast<std::size_t>(layer)];
        // The scan stops at the first repeated terminal number found across all part layers.
        for (POSITION pos = sel.GetFirstTerPos(); pos && !duplicate;)
            duplicate = !seen.insert(sel.GetNextTer(pos)->GetNo()).second;
    }
    if (duplicate &&
        AfxMessageBox(_J("端子番号が重複しています\n続行しますか？"), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;

    MakePartChoice choice;
    choice.name = name.GetName();
    if (ref)
        choice.reference = ref->GetName();
    if (value)
        choice.value = value->GetName();
    // The dialog is shown the terminal count taken over every part layer.
    for (int layer : partLayers)
        choice.terminals += m_selSheets[static_cast<std::size_t>(layer)].GetKindCount(KIND_TER);
    if (!m_pHost || !m_pHost->RunMakePartDialog(choice))
        return;
    // The texts on the board say "Name", "Ref" and "Val"; the part carries what the user gave.
    name.SetName(choice.name);
    // A new text applies only when the text exists and the dialog returned a value for it.
    if (ref && choice.reference)
        ref->SetName(*choice.reference);
    if (value && choice.value)
        value->SetName(*choice.value);
    // The default origin is the centre of the selection's bounds. For example, left 0, right 10,
    // top 0 and bottom 4 give (5, 2).
    const CDRect selectionBounds = GetItemsRect(SET_SELECTION);
    CDPoint originPoint((selectionBounds.left + selectionBounds.right) / 2,
                        (selectionBounds.top + selectionBounds.bottom) / 2);

    StoreUndo(SET_SELECTION, 3);
    CPart blank;
    // The new part lives in the selected via/part sheet, so `part` points into that sheet.
    CPart* part = m_selViaPartSheet.NewPart(blank);
    part->SetPartName(name);
    if (ref)
        part->SetRefName(*ref);
    if (value)
        part->SetValue(*value);
    part->SetPackage(choice.blockNumber);
    part->SetType(choice.typeWord);
    part->ResetBounding();

    if (termSheet) {
        // Terminals are sorted by number and given IDs from 1 in that order, and their net
        // condition is cleared.
        termSheet->SortTerNo();
        unsigned id = 1;
        for (POSITION pos = termSheet->GetFirstTerPos(); pos;) {
            CTer* ter = termSheet->GetNextTer(pos);
            ter->SetID(id++);
            ter->SetNetCondition(0);
        }
    }
    for (POSITION pos = m_selViaPartSheet.GetFirstViaPos(); pos;)
        m_selViaPartSheet.GetNextVia(pos)->ResetAllWire();

    // Origin precedence: the first land after sorting, then the first terminal, then the
    // selection's centre.
    if (hasOrigin) {
        if (originSheet && !originSheet->IsEmpty() && originSheet->GetKindCount(KIND_LAND) > 0) {
            originSheet->SortLand();
            originPoint = originSheet->GetHeadLand()->GetPoint();
        } else if (termSheet && termSheet->GetHeadTer()) {
            originPoint = termSheet->GetHeadTer()->GetPoint();
        }
    }
    part->SetOrg(originPoint);

    // The loose items go into the part, which then joins the board.
    CSheet work(0, 0, LAYER_MAX, this);
    work.SetSheetType(SHEET_WORK);
    for (int layer : partLayers)
        work += m_selSheets[static_cast<std::size_t>(layer)];
    for (POSITION pos = m_selViaPartSheet.GetFirstViaPos(); pos;)
        work.NewVia(*m_selViaPartSheet.GetNextVia(pos));
    // The part is copied before DeleteContents empties the sheet that `part` points into.
    CPart made(*part);
    m_selViaPartSheet.DeleteContents();
    work.MakePart(made);
    // Which side the name was found on decides which way the 0x1010 bits are passed to ModifyType.
    if (sideB)
        made.ModifyType(0x1010, 0);
    else
        made.ModifyType(0, 0x1010);
    // The ID is set to 0 when a "?" appears after the first character. For example, R? has size 2
    // with "?" at index 1, so its ID is reset; a lone "?" is left alone.
    if (made.GetRefName().size() > 1 && made.GetRefName().find('?', 1) != std::string::npos)
        made.SetID(0);
    CPart* placed = m_viaPartSheet.NewPart(made);
    placed->ReCalcTerID(this);
    // Undo records the placed part only after its terminal IDs are recalculated.
    StoreUndoItem(placed, LAYER_MAX, 0, 5);
    ClearSheets(SET_SELECTION, false);
    // After ClearSheets, the part layers' selection sheets are emptied again, so none of the moved
    // items stay selected.
    for (int layer : partLayers)
        m_selSheets[static_cast<std::size_t>(layer)].DeleteContents();
    placed->ResetBounding();
    m_repaintRect = placed->GetBoundingRect();
    if (m_pHost) {
        m_pHost->UpdateAllViews(UpdateHint::RepaintItem, nullptr, placed);
        m_pHost->EndCommand();
    }
}
