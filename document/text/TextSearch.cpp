// Finding text on the board, and the text selection of the selected items.

#include "document/text/TextSearch.h"

#include "document/board/Board.h"
#include "document/select/Selection.h"

#include "document/host/BoardViewsHost.h"
#include "document/host/InputToolHost.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/sheet/SheetClean.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cmath>
#include <set>

// ---------------------------------------------------------------------------------------------
// Finding text

bool TextSearch::FindString(bool next)
{
    // The search is set up from the profile's Find section: the pattern (Find1, trailing spaces
    // dropped), a target bit mask (default 514), case, hidden-text and whole-word switches,
    // select-all, and the layer mode.
    const platform::Profile& profile = platform::GetProfile();
    const char* section = "Find";
    std::string pattern = profile.GetString(section, "Find1");
    while (!pattern.empty() && pattern.back() == ' ')
        pattern.pop_back();
    const int target = profile.GetInt(section, "Target", 514);
    const int matchCase = profile.GetInt(section, "MatchCase", 0);
    const int hidden = profile.GetInt(section, "Hide", 0);
    const int whole = profile.GetInt(section, "Word", 0);
    const int selectAll = profile.GetInt(section, "SelectItem", 0);
    const int layerMode = profile.GetInt(section, "LayMode", 0);
    // With an empty pattern nothing is searched and the find position stays unchanged.
    if (pattern.empty())
        return false;
    // Without case matching, the pattern is raised to upper case and Find is told the case switch.
    if (!matchCase)
        pattern = platform::ToUpperAscii(pattern);
    // A fresh search restarts from the first hit, while a next search continues past the
    // m_nFindPosition hits already shown.
    if (!next)
        m_nFindPosition = 0;

    if (selectAll) {
        // The hits join a resting selection; an edit in progress (something moving or floating)
        // ends first, as Esc ends it, so that what Esc later puts back is what was taken.
        InputToolHost* const tool = m_inputTool.Get();
        if (tool && tool->IsInputInProgress())
            tool->EndCommand();
        // Parts are searched on the parts sheet and then selected there, after the walk ends.
        std::vector<CPart*> parts;
        for (POSITION pos = m_board.GetBoardSheet(LAYER_MAX)->GetFirstPartPos(); pos;) {
            CPart* part = m_board.GetBoardSheet(LAYER_MAX)->GetNextPart(pos);
            CDPoint at;
            if (part->Find(at, pattern, matchCase, whole, hidden, target))
                parts.push_back(part);
        }
        for (CPart* part : parts)
            m_selection.SelectItem(part, LAYER_MAX);
        std::vector<CItemBase*> hits;
        // In select-all mode, line names and texts are searched on the current layer only,
        // whatever the layer mode says.
        for (POSITION pos = m_board.GetCurrentBoardSheet()->GetFirstLinePos(); pos;) {
            CLine* line = m_board.GetCurrentBoardSheet()->GetNextLine(pos);
            CDPoint at;
            if ((target & 0x100) && !line->IsNameEmpty() &&
                line->GetNameText()->Find(at, pattern, matchCase, whole, hidden))
                hits.push_back(line);
        }
        for (POSITION pos = m_board.GetCurrentBoardSheet()->GetFirstTextPos(); pos;) {
            CText* text = m_board.GetCurrentBoardSheet()->GetNextText(pos);
            CDPoint at;
            if ((target & 0x200) && text->Find(at, pattern, matchCase, whole, hidden))
                hits.push_back(text);
        }
        for (CItemBase* item : hits)
            m_selection.SelectItem(item, m_board.GetCurrentLayer());
        // The method returns true even when nothing matched, and the tool is told only when the
        // selection is not empty.
        if (!m_selection.IsSelectionEmpty() && tool)
            tool->SelectionMade();
        return true;
    }

    // The layer modes are: 0 for the current layer, 1 for displayed layers, 2 for all layers, and
    // any other value for the Layer list of 1-based numbers. For example, "3,1,3" gives layers {0,
    // 2}, sorted and without duplicates.
    std::vector<int> layers;
    if (layerMode == 0) {
        layers.push_back(m_board.GetCurrentLayer());
    } else if (layerMode == 1) {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            if (m_board.GetBoardSheet(layer)->IsDisp())
                layers.push_back(layer);
    } else if (layerMode == 2) {
        for (int layer = 0; layer < LAYER_MAX; ++layer)
            layers.push_back(layer);
    } else {
        std::set<int> listed;
        for (const std::string& field : platform::Split(profile.GetString(section, "Layer"), ',')) {
            const int n = std::atoi(field.c_str());
            if (n >= 1 && n <= LAYER_MAX)
                listed.insert(n - 1);
        }
        layers.assign(listed.begin(), listed.end());
    }

    // Every match in walk order is counted, and the first one whose count exceeds m_nFindPosition
    // becomes the result. For example, a position of 2 yields the third match.
    int count = 0;
    bool found = false;
    CDPoint result;
    auto hit = [&](const CDPoint& at) {
        if (found)
            return;
        if (++count > m_nFindPosition) {
            found = true;
            result = at;
        }
    };
    const tagPARTLAYER silk = m_board.GetLayerStack().partLayers[PL_SILKTEXT];
    // Parts are searched on every call whatever the layer mode, and always before line names and
    // texts.
    for (POSITION pos = m_board.GetBoardSheet(LAYER_MAX)->GetFirstPartPos(); pos && !found;) {
        CPart* part = m_board.GetBoardSheet(LAYER_MAX)->GetNextPart(pos);
        // When the silk layer of the part's side is hidden, the hit points at the part origin
        // instead of the text.
        const int silkLayer = part->IsPartSide() ? silk.layerA : silk.layerB;
        const bool silkShown = m_board.IsDisplayedLayer(silkLayer);
        const struct
        {
            int bit;
            CText* text;
        } own[] = {{1, part->GetPartNameText()}, {2, part->GetRefNameText()}, {4, part->GetValNameText()}};
        for (const auto& entry : own) {
            CDPoint at;
            if ((target & entry.bit) && entry.text->Find(at, pattern, matchCase, whole, hidden))
                hit(silkShown ? at : part->GetOrg());
        }
        if (target & 0x20) {
            for (POSITION tp = part->GetFirstTextPos(); tp;) {
                CText* text = part->GetNextText(tp);
                CDPoint at;
                if (text->Find(at, pattern, matchCase, whole, hidden))
                    hit(m_board.IsDisplayedLayer(text->GetLayerNo()) ? at : part->GetOrg());
            }
        }
        if (target & 0x100) {
            for (POSITION lp = part->GetFirstLinePos(); lp;) {
                CLine* line = part->GetNextLine(lp);
                CDPoint at;
                if (!line->IsNameEmpty() && line->GetNameText()->Find(at, pattern, matchCase, whole, hidden))
                    hit(m_board.IsDisplayedLayer(line->GetLayerNo()) ? at : part->GetOrg());
            }
        }
    }
    if (target & 0x100) {
        for (int layer : layers) {
            CSheet& sheet = *m_board.GetBoardSheet(layer);
            // Once a hit is found, each inner walk stops at once, and the remaining layers are
            // passed over.
            for (POSITION pos = sheet.GetFirstLinePos(); pos && !found;) {
                CLine* line = sheet.GetNextLine(pos);
                CDPoint at;
                if (!line->IsNameEmpty() && line->GetNameText()->Find(at, pattern, matchCase, whole, hidden))
                    hit(at);
            }
        }
    }
    if (target & 0x200) {
        for (int layer : layers) {
            CSheet& sheet = *m_board.GetBoardSheet(layer);
            for (POSITION pos = sheet.GetFirstTextPos(); pos && !found;) {
                CDPoint at;
                if (sheet.GetNextText(pos)->Find(at, pattern, matchCase, whole, hidden))
                    hit(at);
            }
        }
    }
    // When no hit remains past the position, the position resets to 0, so the next search starts
    // again from the first hit.
    if (!found) {
        m_nFindPosition = 0;
        return false;
    }
    if (m_views.Get())
        m_views.Get()->ShowFoundPoint(result);
    // The position advances even when no view host exists to show the point.
    ++m_nFindPosition;
    return true;
}

// Marks text selection in the area on the selection sheet of each displayed layer that has one,
// and also on the parts selection sheet at LAYER_MAX.
void TextSearch::SetTextSelection(const CDRect& area)
{
    for (const auto& entry : m_board.GetDisplayList())
        if (CSheet* sheet = m_selection.GetSetSheet(SheetSet::Selection, entry.second))
            SheetClean(*sheet).SetTextSel(area);
    SheetClean(*m_board.GetSelectionSheet(LAYER_MAX)).SetTextSel(area);
}

// Clears the text selection on the same sheets that SetTextSelection marks.
void TextSearch::ResetTextSelection()
{
    for (const auto& entry : m_board.GetDisplayList())
        if (CSheet* sheet = m_selection.GetSetSheet(SheetSet::Selection, entry.second))
            SheetClean(*sheet).ResetTextSel();
    SheetClean(*m_board.GetSelectionSheet(LAYER_MAX)).ResetTextSel();
}
