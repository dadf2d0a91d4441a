/*
 * Renumbers parts one click at a time against a reference kept in the shared BoardInputState
 * m_ref. Ctrl+click copies the hit part's name pieces, package unit, value and part name into
 * m_ref. A plain click advances the reference number, unless the part is the next unit of the same
 * package. It then gives that number to the part, with undo states stored before and after and the
 * old and new bounds repainted. The clicked part becomes the next reference. Profile keys in
 * section CopyIncrement decide whether any prefix is accepted and whether the whole name is
 * rewritten.
 */
#include "app/ReferenceNumbering.h"

#include "app/BoardInputCalls.h"
#include "app/BoardInputCodes.h"
#include "app/BoardInputState.h"
#include "app/ViewPort.h"
#include "document/undo/UndoStore.h"
#include "model/items/ItemVisit.h"
#include "model/items/Part.h"
#include "model/items/PartReference.h"
#include "platform/Profile.h"

#include <string>

namespace {

// Only ASCII letters are folded; other bytes must match exactly.
bool SameWithoutCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

int ProfileInt(const char* key, int fallback)
{
    return platform::GetProfile().GetInt("CopyIncrement", key, fallback);
}

// Element count and index of a part's package.
int UnitsOf(const CPart& part)
{
    return static_cast<int>(part.GetPackageMax());
}

int UnitOf(const CPart& part)
{
    // A one-element package reports unit 0, which blocks the next-element case in Click.
    return UnitsOf(part) >= 2 ? static_cast<int>(part.GetPackage()) : 0;
}

} // namespace

using namespace board_input;

ReferenceNumbering::ReferenceNumbering(BoardInputState& state, BoardInputCalls& machine, UndoStore& undo,
                                       ViewPort& port)
    : m_in(state), m_machine(machine), m_undo(undo), m_port(port)
{
}

void ReferenceNumbering::Click(const CDPoint& point, int flags)
{
    int layer = 0;
    // A hit that is not a part is ignored.
    CPart* part = ItemAs<CPart>(m_machine.HitTest(point, layer, 0, false));
    if (!part)
        return;
    // Control alone takes the reference; Shift+Control counts as a plain click.
    if ((flags & (MK_SHIFT | MK_CONTROL)) == MK_CONTROL) {
        BoardInputState::PartReference ref;
        part->GetRefName(ref.prefix, ref.suffix, ref.number);
        ref.units = UnitsOf(*part);
        ref.unit = UnitOf(*part);
        ref.value = part->GetValName();
        ref.name = part->GetPartName();
        m_in.m_ref = std::move(ref);
        m_port.ShowStatusText(point);
        return;
    }
    std::string prefix;
    std::string suffix;
    int number = 0;
    part->GetRefName(prefix, suffix, number);
    const bool anyPrefix = ProfileInt("OrderRef", 0) != 0;
    // Unless OrderRef is set, a part with another prefix is skipped and the number does not
    // advance.
    if (!anyPrefix && !SameWithoutCase(prefix, m_in.m_ref.prefix))
        return;
    const int units = UnitsOf(*part);
    const int unit = UnitOf(*part);
    // Example: the reference is U3, unit 1 of 4. Clicking unit 2 of a part with the same value and
    // name keeps 3. Any other part gets 3 + OrderOff (default 1) = 4.
    const bool nextElement = m_in.m_ref.unit != 0 && units == m_in.m_ref.units && unit > m_in.m_ref.unit &&
                             part->GetValName() == m_in.m_ref.value && part->GetPartName() == m_in.m_ref.name;
    if (!nextElement)
        m_in.m_ref.number += ProfileInt("OrderOff", 1);
    const bool wholeName = ProfileInt("OrderRef2", 0) != 0;
    // A part that already carries the number (and, with OrderRef2, the prefix) is left unchanged
    // and gets no undo.
    const bool numbered = PartReference(*part).GetRefNo() == m_in.m_ref.number &&
                          (!wholeName || SameWithoutCase(prefix, m_in.m_ref.prefix));
    if (!numbered) {
        // The Replaced state must be stored before the edit and the Replacement state after it, so
        // undo can swap the two.
        m_undo.StoreUndoForItem(part, UndoKind::Replaced);
        const CDRect before = part->GetBoundingRect();
        m_in.m_bShowNets = false;
        if (wholeName)
            part->SetRefName(
                (m_in.m_ref.prefix + std::to_string(m_in.m_ref.number) + m_in.m_ref.suffix).c_str());
        else
            part->SetRefNo(m_in.m_ref.number, 1);
        part->ResetBounding();
        CDRect after = part->GetBoundingRect();
        // The union repaints where the old text was as well as the new.
        after |= before;
        m_port.InvalidateBoardRect(after);
        m_undo.StoreUndoForItem(part, UndoKind::Replacement);
        prefix.clear();
        suffix.clear();
        // The name is read again so the reference takes the part's name as stored after the
        // change.
        part->GetRefName(prefix, suffix, number);
    }
    // The clicked part is the reference from now on.
    m_in.m_ref.prefix = prefix;
    m_in.m_ref.suffix = suffix;
    m_in.m_ref.units = units;
    m_in.m_ref.unit = unit;
    m_in.m_ref.value = part->GetValName();
    m_in.m_ref.name = part->GetPartName();
    m_port.ShowStatusText(point);
}
