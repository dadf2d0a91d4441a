// The part commands: make part, explode, merge and split, and reset part numbers.

#include "document/parts/PartCommands.h"

#include "document/DocumentState.h"
#include "document/StepCheck.h"
#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/InputToolHost.h"
#include "document/host/PartDialogsHost.h"
#include "document/select/ItemReturn.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartComposer.h"
#include "model/items/PartReference.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/SheetItems.h"
#include "model/sheet/SheetOrder.h"
#include "model/sheet/SheetTransform.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Messages.h"

#include <memory>
#include <set>

namespace {

// The one tool code accepted by every enable test here; IsMakePartTool also takes most codes above
// 27, while CanMergeSplitPart takes only this one.
constexpr int kTool = 22;

// Compares as multibyte strings without regard to case, so a text reading "NAME" matches the label
// "Name".
bool IsLabel(const CText& text, const char* label)
{
    return platform::MbsICmp(text.GetName(), label) == 0;
}

// The first selected text of the sheet whose string is the label, without regard to case.
CText* FindLabel(CSheet* sheet, const char* label)
{
    // A null sheet finds nothing, so callers can pass a selection sheet lookup straight in.
    if (!sheet)
        return nullptr;
    // The first match in the sheet's text order wins; later texts with the same string are not
    // looked at.
    for (POSITION pos = sheet->GetFirstTextPos(); pos;) {
        CText* text = sheet->GetNextText(pos);
        if (IsLabel(*text, label))
            return text;
    }
    return nullptr;
}

// Whether a via equal to the given one stands on the sheet.
bool HoldsEqualVia(CSheet& sheet, const CVia& via)
{
    // found carries the answer out of the candidate visit, because the visit's own return value
    // only says whether the sheet could be searched that way.
    bool found = false;
    const auto equal = [&via](CItemBase* held) {
        const CVia* other = ItemAs<CVia>(held);
        return other && *other == via;
    };
    // When the candidate visit runs, its result is final and the callback returns true at a match;
    // when it does not run, every via of the sheet is compared in turn below.
    if (VisitEqualityCandidates(sheet, via, [&](CItemBase* held) { return held && (found = equal(held)); }))
        return found;
    for (POSITION pos = sheet.GetFirstViaPos(); pos;)
        if (equal(sheet.GetNextVia(pos)))
            return true;
    return false;
}

// Counts every text of the sheet whose string matches the label without regard to case; a null
// sheet counts 0.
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

// With no input tool host the tool reads 0, which matches neither test, so every command that
// needs this returns false.
bool PartCommands::IsMakePartTool() const
{
    InputToolHost* const host = m_inputTool.Get();
    const int tool = host ? host->GetActiveTool() : 0;
    return tool == kTool ||
           (tool > 27 && tool != ID_ATTR_MOVE && tool != ID_INPUT_PART && tool != ID_EDIT_PASTE);
}

// ---------------------------------------------------------------------------------------------
// Enable tests

bool PartCommands::CanMakePart()
{
    // At least two selected items and exactly one "Name" text on the silk text layers of both
    // sides together.
    if (!IsMakePartTool() || m_selection.CountItems(SheetSet::Selection, 0) < 2)
        return false;
    const tagPARTLAYER silk = m_board.GetLayerStack().partLayers[PL_SILKTEXT];
    int names = CountLabels(m_board.GetSelectionSheet(silk.layerA), "Name");
    // When both sides map to the same layer, that sheet is counted once; otherwise a single "Name"
    // would count 2 and the command would stay off.
    if (silk.layerB != silk.layerA)
        names += CountLabels(m_board.GetSelectionSheet(silk.layerB), "Name");
    return names == 1;
}

bool PartCommands::CanExplodePart()
{
    // The LAYER_MAX selection sheet holds the selected vias and parts; one selected part is enough
    // to explode.
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    return IsMakePartTool() && selViaParts.GetKindCount(KIND_PART) > 0;
}

bool PartCommands::CanMergeSplitPart()
{
    InputToolHost* const host = m_inputTool.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    // Needs a layer that can show parts, an input tool host and the kTool tool.
    if (!m_board.HasPartOnEnabled() || !host || host->GetActiveTool() != kTool)
        return false;
    const int parts = selViaParts.GetKindCount(KIND_PART);
    const int all = m_selection.CountItems(SheetSet::Selection, 0);
    // The first two cases are the split case of OnMergeSplitPart (only parts selected, or several
    // parts); the third is its merge case: one part plus selected items on the current layer. For
    // example, 1 part and 3 lines gives all 4, so only the third case can hold.
    const bool modeOk = (parts > 0 && all == parts) || parts > 1 ||
                        (parts == 1 && !m_board.GetCurrentSelectionSheet()->IsEmpty());
    if (!modeOk)
        return false;
    // The current layer counts as wiring when its wire layer position is above 0.
    const bool wiring = m_board.GetWireLayerPos(m_board.GetCurrentLayer(), false) > 0;
    // Any bit in the upper 16 bits of the current board sheet's type.
    const bool partCode =
        (static_cast<std::uint32_t>(m_board.GetCurrentBoardSheet()->GetType()) & 0xFFFF0000u) != 0;
    return wiring || (partCode && parts > 0);
}

bool PartCommands::CanResetPartNumbers()
{
    InputToolHost* const host = m_inputTool.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    const int tool = host ? host->GetActiveTool() : 0;
    // Only with no tool (0) or with kTool; any other active tool disables the reset.
    if (tool != 0 && tool != kTool)
        return false;
    // Enabled as soon as one selected part has a reference that RefCheck accepts.
    for (POSITION pos = selViaParts.GetFirstPartPos(); pos;)
        if (PartReference(*selViaParts.GetNextPart(pos)).RefCheck())
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reset part numbers

void PartCommands::OnResetPartNumbers()
{
    BoardViewsHost* const host = m_views.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    // Cancel is the default button; anything but OK leaves every part as it is.
    if (AfxMessageBox(_J("選択した部品の参照番号をリセットしますか？"),
                      MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    // Parts without a numbered reference go back to the board untouched.
    std::vector<std::unique_ptr<CPart>> unnumbered;
    // The unnumbered parts are gathered as copies before any is deselected, so the walk over the
    // selection sheet runs on a sheet that does not change under it.
    for (POSITION pos = selViaParts.GetFirstPartPos(); pos;) {
        CPart* part = selViaParts.GetNextPart(pos);
        if (!PartReference(*part).RefCheck())
            unnumbered.push_back(std::make_unique<CPart>(*part));
    }
    for (const auto& part : unnumbered)
        m_selection.DeselectItem(part.get(), LAYER_MAX);
    // Recorded after the unnumbered parts are deselected, so the undo step holds only the parts
    // whose references change; the Replacement after the loop closes the pair.
    m_undo.StoreUndo(SheetSet::SelectionViaParts, UndoKind::Replaced);
    for (POSITION pos = selViaParts.GetFirstPartPos(); pos;) {
        CPart* part = selViaParts.GetNextPart(pos);
        std::string prefix, suffix;
        int number = 0;
        // The number is dropped and "?" put in its place: prefix "IC" and suffix "A" give "IC?A".
        part->GetRefName(prefix, suffix, number);
        part->SetRefName((prefix + "?" + suffix).c_str());
        if (host)
            host->UpdateAllViews(UpdateHint::RepaintItem, nullptr, part);
    }
    m_undo.StoreUndo(SheetSet::SelectionViaParts, UndoKind::Replacement);
    // Ends the selection edit in the same way as the other commands do after they record their
    // undo steps.
    m_selection.EndEdit();
}

// ---------------------------------------------------------------------------------------------
// Explode

void PartCommands::OnExplodePart()
{
    BoardViewsHost* const host = m_views.Get();
    InputToolHost* const tool = m_inputTool.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    CSheet& boardViaParts = *m_board.GetBoardSheet(LAYER_MAX);
    if (AfxMessageBox(_J("部品を分解しますか？"), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The selection ends and the step is recorded layer by layer: the step ends with the command.
    const StepCheck::Hold hold(m_state.StepChecks());
    // A turn of the selection at rest is a step of its own, as before a merge or split: the parts
    // exploded are recorded as they now are, and undo goes back to them, then to the board before.
    m_undo.StoreSelectionEdit();
    // A work sheet holding copies of the selected parts; these copies are exploded below, and they
    // are the parts the undo step records as replaced.
    CSheet parts(0, 0, LAYER_MAX, &m_board);
    parts.SetSheetType(SHEET_WORK);
    for (POSITION pos = selViaParts.GetFirstPartPos(); pos;) {
        // The position is saved before GetNextPart advances pos, so DeleteItemAt removes the part
        // just copied.
        const POSITION here = pos;
        parts.NewPart(*selViaParts.GetNextPart(pos));
        selViaParts.DeleteItemAt(KIND_PART, here);
    }
    // The selection no longer holds any part, so the list of selected parts is emptied with it.
    m_board.GetPartList().clear();
    // Whatever else was selected (vias and loose items) goes back to the board before the items of
    // the parts are added.
    m_selection.MoveSetItems(SheetSet::Selection, SheetSet::Board, true, true);
    // With no part selected the command stops here, after the selection has been returned.
    if (parts.IsEmpty())
        return;
    // The parts are recorded as replaced in group 0; the groups of the pieces that replace them
    // follow below.
    m_undo.StoreUndoItem(&parts, LAYER_MAX, 0, UndoKind::Replaced);

    // One sheet per layer, made only when an item of that layer arrives; sheetOf gives null for a
    // layer number outside 0 to LAYER_MAX - 1, and add then drops the item.
    std::vector<std::unique_ptr<CSheet>> layers(LAYER_MAX);
    auto sheetOf = [&](int layer) -> CSheet* {
        if (layer < 0 || layer >= LAYER_MAX)
            return nullptr;
        auto& sheet = layers[static_cast<std::size_t>(layer)];
        if (!sheet)
            sheet = std::make_unique<CSheet>(0, 0, layer, &m_board);
        return sheet.get();
    };
    // Vias of all parts are gathered on one sheet, so that a via is compared against those added
    // from parts handled earlier.
    CSheet vias(0, 0, LAYER_MAX, &m_board);
    auto add = [&](CItemBase& item) {
        if (CSheet* sheet = sheetOf(item.GetLayerNo()))
            sheet->StoreCopy(item);
    };
    for (POSITION pos = parts.GetFirstPartPos(); pos;) {
        // A copy, so that detaching and retyping its items leaves the part on the work sheet as
        // recorded.
        CPart part(*parts.GetNextPart(pos));
        struct Label
        {
            CText* text;
            const char* name;
            bool always;
        };
        // The name text is always given out and the value and reference texts only when they hold
        // a string. Each comes out shown, with its string set to the label "NAME", "VAL" or "REF".
        // OnMakePart finds "Name", "Ref" and "Val" without regard to case, so an exploded part can
        // be made again from these texts.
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
            // ModifyType(0, 0x1) takes bit 0x1 off the hole's type before the hole is detached and
            // added.
            hole->ModifyType(0, 0x1);
            take(hole);
        }
        for (POSITION p = part.GetFirstTerPos(); p;) {
            CTer* ter = part.GetNextTer(p);
            // Terminals whose type has bit 0x2000 are not given out; the others are added as they
            // are, without ResetParent.
            if (!(ter->GetType() & 0x2000))
                add(*ter);
        }
        for (POSITION p = part.GetFirstTextPos(); p;) {
            CText* text = part.GetNextText(p);
            // The part's own texts are shown on the board.
            text->Disp(1);
            add(*text);
        }
        // Two identical vias at one place are one via, as reading the board keeps the first: a
        // via of the part that lands on an identical one of the board, or of a part exploded
        // before it (parts stacked alike), is not added.
        for (POSITION p = part.GetFirstViaPos(); p;) {
            CVia* via = part.GetNextVia(p);
            // Detached first, so that the comparison sees the via on its own.
            via->ResetParent();
            if (!HoldsEqualVia(boardViaParts, *via) && !HoldsEqualVia(vias, *via))
                vias.StoreCopy(*via);
        }
    }

    // The repaint area is rebuilt from empty, out of the bounds of every sheet that is added.
    m_state.RepaintRect().SetRectEmpty();
    int group = 0;
    // Each non-empty layer takes the next group number in layer order, and the vias take the
    // number after that. For example, items on layers 0 and 3 get groups 0 and 1, and the vias get
    // group 2.
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        CSheet* sheet = layers[static_cast<std::size_t>(layer)].get();
        if (!sheet || sheet->IsEmpty())
            continue;
        m_undo.StoreUndoItem(sheet, layer, group++, UndoKind::Replacement);
        (*m_board.GetBoardSheet(layer)) += *sheet;
        m_state.RepaintRect() |= sheet->GetBoundingRect();
    }
    if (!vias.IsEmpty()) {
        m_undo.StoreUndoItem(&vias, LAYER_MAX, group, UndoKind::Replacement);
        boardViaParts += vias;
        m_state.RepaintRect() |= vias.GetBoundingRect();
    }
    // The repaint and the end of the command happen only when there is a views host.
    if (host) {
        host->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
        tool->EndCommand();
    }
}

// ---------------------------------------------------------------------------------------------
// Merge and split

void PartCommands::OnMergeSplitPart()
{
    BoardViewsHost* const host = m_views.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    CSheet& boardViaParts = *m_board.GetBoardSheet(LAYER_MAX);
    const int parts = selViaParts.GetKindCount(KIND_PART);
    // Items can join or leave a part only while the current layer is a part layer or a wiring
    // layer; otherwise the selected parts go back to the board as they are.
    const bool partLayer = m_selection.IsPartLayer(m_board.GetCurrentLayer()) ||
                           m_board.GetWireLayerPos(m_board.GetCurrentLayer(), false) > 0;
    // The same split test as the first two cases of CanMergeSplitPart; when it fails, the merge
    // branch below needs exactly one part.
    const bool split = (parts > 0 && m_selection.CountItems(SheetSet::Selection, 0) == parts) || parts > 1;
    // A turn of the selection at rest is a step of its own: the parts merged or split are the parts
    // as they now are.
    m_undo.StoreSelectionEdit();
    // The items that leave a part or join it are held as the current layer's board sheet types
    // them: its wiring, terminal and hole bits decide whether the part's terminal ids are worked out
    // again, as a fresh open of the board works them out.
    const CSheet& layerBoard = *m_board.GetCurrentBoardSheet();
    const int layer = m_board.GetCurrentLayer();
    if (split) {
        // oldParts keeps copies of the parts before they change, for the undo step. splitItems
        // takes the current layer sheet's wire layer and type, so that the items that leave a part
        // are typed as that layer types them.
        CSheet oldParts(0, 0, LAYER_MAX, &m_board);
        CSheet splitItems(layerBoard.GetWLayer(), layerBoard.GetType(), layer, &m_board);
        // ItemReturn puts parts back on the board sheet together with the LAYER_MAX replaced
        // sheet.
        ItemReturn back(boardViaParts, m_board.GetReplacedSheet(LAYER_MAX));
        for (POSITION pos = selViaParts.GetFirstPartPos(); pos;) {
            const POSITION here = pos;
            CPart* part = selViaParts.GetNextPart(pos);
            if (partLayer) {
                oldParts.NewPart(*part);
                // The part is exploded with splitItems as the sheet for what it gives up;
                // afterwards its bounds are worked out again from what is left.
                PartComposer(*part).Explode(splitItems);
                part->ResetBounding();
            } else {
                // Back on the board, as it was taken up when nothing changed it.
                back.Put(*part);
                // The position saved before GetNextPart advanced is the part just returned.
                selViaParts.DeleteItemAt(KIND_PART, here);
            }
        }
        // Run once, after every part that goes back has been put.
        back.LinkParts();
        m_board.GetPartList().clear();
        // Only when some part was exploded: the undo step pairs the old parts (group 0) with the
        // parts as split (group 0) and the items that left them (group 1).
        if (!oldParts.IsEmpty()) {
            m_undo.StoreUndoItem(&oldParts, LAYER_MAX, 0, UndoKind::Replaced);
            *m_board.GetCurrentBoardSheet() += splitItems;
            // The parts as split; the selected vias did not change and stay out of the step, or
            // undo would take them off the board.
            CSheet newParts(0, 0, LAYER_MAX, &m_board);
            newParts.SetSheetType(SHEET_WORK);
            for (POSITION pos = selViaParts.GetFirstPartPos(); pos;)
                newParts.NewPart(*selViaParts.GetNextPart(pos));
            m_undo.StoreUndoItem(&newParts, LAYER_MAX, 0, UndoKind::Replacement);
            if (!splitItems.IsEmpty())
                m_undo.StoreUndoItem(&splitItems, m_board.GetCurrentLayer(), 1, UndoKind::Replacement);
            // Only the area of the items that left the parts is repainted.
            m_state.RepaintRect() = splitItems.GetBoundingRect();
            if (host)
                host->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
        }
    } else if (parts == 1 && !m_board.GetCurrentSelectionSheet()->IsEmpty() && partLayer) {
        CPart* part = selViaParts.GetHeadPart();
        // The part and the current layer's selection are both recorded as replaced (groups 0 and
        // 1), so undo restores the part and the loose items.
        m_undo.StoreUndoItem(part, LAYER_MAX, 0, UndoKind::Replaced);
        m_undo.StoreUndoItem(m_board.GetCurrentSelectionSheet(), m_board.GetCurrentLayer(), 1,
                             UndoKind::Replaced);
        // The loose items are moved onto a sheet typed as the current layer's board sheet, and the
        // part composes them in.
        CSheet loose(layerBoard.GetWLayer(), layerBoard.GetType(), layer, &m_board);
        loose.TakeItems(*m_board.GetCurrentSelectionSheet());
        PartComposer(*part).Compose(loose);
        // The selection and the replaced sheet of the current layer are emptied, so the items now
        // held by the part are not also left selected.
        m_board.GetCurrentSelectionSheet()->DeleteContents();
        m_board.GetCurrentReplacedSheet()->DeleteContents();
        part->ResetBounding();
        // Only the part is recorded as the replacement, so undo trades the merged part for the
        // part and the loose items.
        m_undo.StoreUndoItem(part, LAYER_MAX, 0, UndoKind::Replacement);
        m_state.RepaintRect() = part->GetBoundingRect();
        if (host)
            host->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    }
    // Reached in every case, including when neither the split nor the merge branch ran.
    m_selection.EndEdit();
}

// ---------------------------------------------------------------------------------------------
// Make part

void PartCommands::OnMakePart()
{
    BoardViewsHost* const host = m_views.Get();
    InputToolHost* const tool = m_inputTool.Get();
    PartDialogsHost* const dialogs = m_partDialogs.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    CSheet& boardViaParts = *m_board.GetBoardSheet(LAYER_MAX);
    const tagPARTLAYER silk = m_board.GetLayerStack().partLayers[PL_SILKTEXT];
    const tagPARTLAYER origin = m_board.GetLayerStack().partLayers[PL_ORIGIN];
    const tagPARTLAYER term = m_board.GetLayerStack().partLayers[PL_TERM];
    bool sideB = false;
    // Side A's silk text layer is searched first. sideB is set before side B is searched, and a
    // miss there ends the command at the next test.
    CText* nameText = FindLabel(m_board.GetSelectionSheet(silk.layerA), "Name");
    if (!nameText) {
        nameText = FindLabel(m_board.GetSelectionSheet(silk.layerB), "Name");
        sideB = true;
    }
    if (!nameText)
        return;
    // Ref and Val are looked for only on the side where Name was found.
    CSheet* silkSheet = m_board.GetSelectionSheet(sideB ? silk.layerB : silk.layerA);
    CText name(*nameText);
    std::unique_ptr<CText> ref, value;
    if (CText* t = FindLabel(silkSheet, "Ref"))
        ref = std::make_unique<CText>(*t);
    if (CText* t = FindLabel(silkSheet, "Val"))
        value = std::make_unique<CText>(*t);
    // ModifyType(0, 0x4000) takes bit 0x4000 off the copies of the label texts that the part will
    // carry.
    for (CText* t : {&name, ref.get(), value.get()})
        if (t)
            t->ModifyType(0, 0x4000);

    CSheet* originSheet = m_board.GetSelectionSheet(sideB ? origin.layerB : origin.layerA);
    CSheet* termSheet = m_board.GetSelectionSheet(sideB ? term.layerB : term.layerA);
    // There is an origin when the chosen side's origin layer has a land or its terminal layer has
    // a terminal.
    const bool hasOrigin = (originSheet && originSheet->GetKindCount(KIND_LAND) > 0) ||
                           (termSheet && termSheet->GetKindCount(KIND_TER) > 0);
    // Without an origin the user may go on; the part's origin then stays at the centre of the
    // selection.
    if (!hasOrigin && AfxMessageBox(_J("実装原点データが認識できません。\n続行しますか？"),
                                    MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;

    // Items of layers that do not belong to a part go back to the board.
    CDRect dirty;
    std::vector<int> partLayers;
    bool leftOnBoard = false;
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        CSheet& sel = (*m_board.GetSelectionSheet(layer));
        if (sel.IsEmpty())
            continue;
        // A layer is kept for the part when its board sheet's type has bit 0x1 or the selection
        // counts it as a part layer; any other layer's selected items join the board again and
        // leave the selection.
        if (((*m_board.GetBoardSheet(layer)).GetType() & 0x1) || m_selection.IsPartLayer(layer)) {
            partLayers.push_back(layer);
            continue;
        }
        leftOnBoard = true;
        dirty |= sel.GetBoundingRect();
        (*m_board.GetBoardSheet(layer)) += sel;
        sel.DeleteContents();
        (*m_board.GetReplacedSheet(layer)).DeleteContents();
    }
    // Selected parts are not taken into the new part: each returns to the board sheet and leaves
    // the selection.
    for (POSITION pos = selViaParts.GetFirstPartPos(); pos;) {
        const POSITION here = pos;
        CPart* part = selViaParts.GetNextPart(pos);
        dirty |= part->GetBoundingRect();
        boardViaParts.AddItem(part);
        selViaParts.DeleteItemAt(KIND_PART, here);
    }
    m_board.GetPartList().clear();
    if (!dirty.IsRectNull() && host) {
        m_state.RepaintRect() = dirty;
        host->UpdateAllViews(UpdateHint::RepaintArea, &m_state.RepaintRect(), nullptr);
    }
    // A part stores each item by the part-layer code of its layer; a layer without one has no
    // place in a part, and the user is told once why those items stayed behind.
    if (leftOnBoard)
        AfxMessageBox(_J("部品レイヤに設定されていないレイヤのデータは部品に含めず、元のレイヤに残します"),
                      MB_OK | MB_ICONINFORMATION);

    // Terminal numbers are checked across all part layers together, and the scan stops at the
    // first repeat: "1", "2", "1" stops at the third. By this point the items of other layers and
    // the parts are already on the board, and they stay there if the user stops.
    std::set<std::string> seen;
    bool duplicate = false;
    for (int layer : partLayers) {
        CSheet& sel = (*m_board.GetSelectionSheet(layer));
        for (POSITION pos = sel.GetFirstTerPos(); pos && !duplicate;)
            duplicate = !seen.insert(sel.GetNextTer(pos)->GetNo()).second;
    }
    if (duplicate &&
        AfxMessageBox(_J("端子番号が重複しています\n続行しますか？"), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;

    // The dialog starts from the board texts' strings and the number of terminals; empty reference
    // and value are left unset when there is no such text.
    MakePartChoice choice;
    choice.name = name.GetName();
    if (ref)
        choice.reference = ref->GetName();
    if (value)
        choice.value = value->GetName();
    for (int layer : partLayers)
        choice.terminals += (*m_board.GetSelectionSheet(layer)).GetKindCount(KIND_TER);
    // No dialog host, or the dialog cancelled, ends the command with the remaining selection
    // untouched.
    if (!dialogs || !dialogs->RunMakePartDialog(choice))
        return;
    // The texts on the board say "Name", "Ref" and "Val"; the part carries what the user gave.
    name.SetName(choice.name);
    if (ref && choice.reference)
        ref->SetName(*choice.reference);
    if (value && choice.value)
        value->SetName(*choice.value);
    const CDRect selectionBounds = m_selection.GetItemsRect(SheetSet::Selection);
    // The default origin is the centre of the selection bounds: left 0 and right 10 give x 5.
    CDPoint originPoint((selectionBounds.left + selectionBounds.right) / 2,
                        (selectionBounds.top + selectionBounds.bottom) / 2);

    // Recorded before the part is built; the Replacement of the placed part closes the step.
    m_undo.StoreUndo(SheetSet::Selection, UndoKind::Replaced);
    CPart blank;
    // A blank part on the selection sheet receives the name, labels, package and type. It is
    // copied into made below, and then deleted with the sheet's contents.
    CPart* part = selViaParts.NewPart(blank);
    part->SetPartName(name);
    if (ref)
        part->SetRefName(*ref);
    if (value)
        part->SetValue(*value);
    part->SetPackage(choice.blockNumber);
    part->SetType(choice.typeWord);
    part->ResetBounding();

    if (termSheet) {
        // Terminals are sorted by number and given IDs 1, 2, 3 and so on in that order, with their
        // net condition cleared.
        SheetOrder(*termSheet).SortTerNo();
        unsigned id = 1;
        for (POSITION pos = termSheet->GetFirstTerPos(); pos;) {
            CTer* ter = termSheet->GetNextTer(pos);
            ter->SetID(id++);
            ter->SetNetCondition(0);
        }
    }
    for (POSITION pos = selViaParts.GetFirstViaPos(); pos;)
        selViaParts.GetNextVia(pos)->ResetAllWire();

    if (hasOrigin) {
        // A land on the origin layer wins, the first after SortLand; otherwise the head terminal
        // is used, which after the sort above is the lowest numbered one.
        if (originSheet && !originSheet->IsEmpty() && originSheet->GetKindCount(KIND_LAND) > 0) {
            SheetOrder(*originSheet).SortLand();
            originPoint = originSheet->GetHeadLand()->GetPoint();
        } else if (termSheet && termSheet->GetHeadTer()) {
            originPoint = termSheet->GetHeadTer()->GetPoint();
        }
    }
    part->SetOrg(originPoint);

    // The loose items go into the part, which then joins the board. They are gathered on the
    // via and part selection sheet, whose items keep their own layers: each item of the part stays
    // on the layer it was drawn on, which its part-layer code names when the part is stored.
    for (int layer : partLayers)
        selViaParts += (*m_board.GetSelectionSheet(layer));
    // The part is built on a copy, because DeleteContents next empties the sheet that holds the
    // blank part.
    CPart made(*part);
    SheetTransform(selViaParts).MakePart(made);
    selViaParts.DeleteContents();
    // The side bits 0x1010 are set for a part made from side B and cleared for side A.
    if (sideB)
        made.ModifyType(0x1010, 0);
    else
        made.ModifyType(0, 0x1010);
    // A reference with "?" after its first character is unnumbered and gets ID 0: "R?" has size 2
    // and "?" at 1. A lone "?" keeps its ID.
    if (made.GetRefName().size() > 1 && made.GetRefName().find('?', 1) != std::string::npos)
        made.SetID(0);
    CPart* placed = boardViaParts.NewPart(made);
    // Terminal IDs are worked out again once the part sits in the board sheet.
    PartTerminalIds(*placed).ReCalcTerID(&m_board);
    m_undo.StoreUndoItem(placed, LAYER_MAX, 0, UndoKind::Replacement);
    // Clearing the selection does not empty the part layers' selection sheets, so they are emptied
    // one by one.
    m_selection.ClearSheets(SheetSet::Selection, false);
    for (int layer : partLayers)
        (*m_board.GetSelectionSheet(layer)).DeleteContents();
    placed->ResetBounding();
    m_state.RepaintRect() = placed->GetBoundingRect();
    if (host) {
        host->UpdateAllViews(UpdateHint::RepaintItem, nullptr, placed);
        tool->EndCommand();
    }
}
