// Linking part terminals to the copper groups of a layer sheet: the groups a terminal's items
// touch, the ids shorted together through a part, and the net condition of terminals that share a
// net.

#include "model/sheet/TerminalLinks.h"

#include "model/items/PartCopper.h"
#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/net/NetLine.h"
#include "model/sheet/NearGroupsScope.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"

#include <algorithm>

namespace {

// A header run stores the part id and the net index in the two values after it, so its ids start
// at the fourth value. The scans here skip those three values so they are never taken for ids.
constexpr std::uint32_t kPartIdsHeader = 0xFFFFFFFFu; // -1: a run of ids of one part's internal connection

// The runs of a group array: [begin, end) of each run's ids (after any header), the header's
// start (or npos), and the index of its terminating 0.
struct Run
{
    std::size_t start; // first value of the run (the header's -1 when it has one)
    std::size_t first; // first id
    std::size_t end;   // index of the terminating 0 (or the array's size when it is missing)
    bool header;
};

// Splits the array into its runs, in order. For {5,7,0,-1,12,3,9,0} the first run has no header
// and ids [0,2); the second starts at 3, has a header and ids [6,7).
std::vector<Run> Runs(const std::vector<std::uint32_t>& groups)
{
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < groups.size()) {
        Run run{i, i, i, false};
        if (groups[i] == kPartIdsHeader) {
            run.header = true;
            // Clamped so that a header cut short at the array's end gives an empty run instead of
            // reading past it.
            run.first = std::min(i + 3, groups.size());
        }
        std::size_t j = run.first;
        while (j < groups.size() && groups[j] != 0)
            ++j;
        run.end = j;
        runs.push_back(run);
        // Resumes after the terminating 0. When that 0 is missing, j equals the size and the loop
        // ends.
        i = j + 1;
    }
    return runs;
}

// Searches only the run's ids, never the header's part and index.
bool RunHolds(const std::vector<std::uint32_t>& groups, const Run& run, std::uint32_t id)
{
    return std::find(groups.begin() + static_cast<std::ptrdiff_t>(run.first),
                     groups.begin() + static_cast<std::ptrdiff_t>(run.end),
                     id) != groups.begin() + static_cast<std::ptrdiff_t>(run.end);
}

} // namespace

// Appends to found each sheet group that CheckShortItem reports touching the given group and that
// is not listed yet. Returns how many were added, or 0 for a null argument.
int TerminalLinks::GetShortItemID(CNetLine* group, std::vector<CNetLine*>* found)
{
    if (!group || !found)
        return 0;
    int added = 0;
    auto test = [&](CNetLine* line) {
        if (std::find(found->begin(), found->end(), line) != found->end())
            return;
        if (line->CheckShortItem(group)) {
            found->push_back(line);
            ++added;
        }
    };
    // When a scope has indexed the groups near this rectangle, only those are tested; otherwise
    // every group of the sheet is walked.
    if (const std::vector<CNetLine*>* near = NearGroupsScope::Near(m_sheet, group->GetBoundingRect())) {
        for (CNetLine* line : *near)
            test(line);
        return added;
    }
    for (auto pos = m_sheet.GetFirstNetLinePos(); pos;)
        test(m_sheet.GetNextNetLine(pos));
    return added;
}

// Returns 1 when id appears as a run's id anywhere in the array; 0 otherwise or for a null array.
int TerminalLinks::CheckID(const std::vector<std::uint32_t>* ids, std::uint32_t id)
{
    if (!ids)
        return 0;
    for (std::size_t i = 0; i < ids->size();) {
        if ((*ids)[i] == kPartIdsHeader) {
            // Jumps over the header and its part and index values.
            i += 3;
            continue;
        }
        if ((*ids)[i] == id)
            return 1;
        ++i;
    }
    return 0;
}

// Records that ids a and b are joined in one run. Returns 1 when the array changed, 0 otherwise.
int TerminalLinks::CheckAndSetID(std::vector<std::uint32_t>* groups, std::uint32_t a, std::uint32_t b,
                                 int add)
{
    if (!groups)
        return 0;
    // For the same id nothing is written; the result is 1 only when the id is in no run.
    if (a == b)
        return CheckID(groups, a) ? 0 : 1;
    const std::size_t before = groups->size();
    // Only the first run holding either id is used; later runs are not looked at.
    for (const Run& run : Runs(*groups)) {
        const bool hasA = RunHolds(*groups, run, a), hasB = RunHolds(*groups, run, b);
        if (!hasA && !hasB)
            continue;
        if (hasA && hasB)
            return 0;
        // The run moves to the end with the other id added.
        std::vector<std::uint32_t> moved(groups->begin() + static_cast<std::ptrdiff_t>(run.start),
                                         groups->begin() + static_cast<std::ptrdiff_t>(run.end));
        moved.push_back(hasA ? b : a);
        moved.push_back(0);
        // The run's terminating 0 goes too, unless it was missing. For {5,7,0,9,0} with a=7 and
        // b=11, the result is {9,0,5,7,11,0} and the return is 1.
        const std::size_t stop = std::min(run.end + 1, groups->size());
        groups->erase(groups->begin() + static_cast<std::ptrdiff_t>(run.start),
                      groups->begin() + static_cast<std::ptrdiff_t>(stop));
        groups->insert(groups->end(), moved.begin(), moved.end());
        return groups->size() != before ? 1 : 0;
    }
    // Neither id is in any run: with add, a new run a, b, 0 is appended; without it, the array
    // stays as it was and 0 is returned.
    if (add) {
        groups->push_back(a);
        groups->push_back(b);
        groups->push_back(0);
    }
    return groups->size() != before ? 1 : 0;
}

// Adds id once to the header run of this part and net index. When no such run exists, appends -1,
// part, index, id, 0.
void TerminalLinks::CheckAndSetID(std::vector<std::uint32_t>* groups, std::uint32_t part, std::uint32_t index,
                                  std::uint32_t id)
{
    if (!groups)
        return;
    for (const Run& run : Runs(*groups)) {
        // start+2 must lie inside the array before the part and index can be read.
        if (!run.header || run.start + 2 >= groups->size() || (*groups)[run.start + 1] != part ||
            (*groups)[run.start + 2] != index)
            continue;
        if (!RunHolds(*groups, run, id))
            groups->insert(groups->begin() + static_cast<std::ptrdiff_t>(run.end), id);
        return;
    }
    groups->insert(groups->end(), {kPartIdsHeader, part, index, id, 0u});
}

// For each terminal with a nonzero id, finds the groups its copper on the sheet's layer touches,
// attaches them to the terminal and records their ids in the array. The part's nets numbered past
// its terminals are then recorded under header runs.
void TerminalLinks::SetTerNetID(CPart* part, std::vector<std::uint32_t>* groups)
{
    if (!part || !groups)
        return;
    for (POSITION pos = part->GetFirstTerPos(); pos;) {
        CTer* ter = part->GetNextTer(pos);
        if (ter->GetID() == 0)
            continue;
        // A scratch group without a layer leaves the part's items' ids as they are.
        CNetLine work(ter->GetID(), 0, 0);
        std::vector<CNetLine*> touching;
        if (PartCopper::GetTerItem(*part, m_sheet.GetLayerNo(), &work))
            GetShortItemID(&work, &touching);
        std::vector<std::uint32_t> ids;
        for (CNetLine* line : touching) {
            ter->AddTailNetLine(line);
            ids.push_back(line->GetID());
        }
        // Clears the scratch group's contents before it goes out of scope.
        work.DeleteContents();

        // The terminal already has a net id: its touching ids plus that id go into the first run
        // holding any of them, at the place of the matching value.
        if (ter->GetDisNetID() != 0) {
            std::vector<std::uint32_t> candidate = ids;
            candidate.push_back(ter->GetDisNetID());
            bool placed = false;
            for (std::size_t i = 0; i < groups->size() && !placed;) {
                if ((*groups)[i] == kPartIdsHeader) {
                    i += 3;
                    continue;
                }
                const std::uint32_t value = (*groups)[i];
                if (value != 0 && std::find(candidate.begin(), candidate.end(), value) != candidate.end()) {
                    // With {4,6,0}, touching {8} and net id 6, the candidate is {8,6}. The value 6
                    // at index 1 matches and is replaced, giving {4,8,6,0}.
                    groups->erase(groups->begin() + static_cast<std::ptrdiff_t>(i));
                    groups->insert(groups->begin() + static_cast<std::ptrdiff_t>(i), candidate.begin(),
                                   candidate.end());
                    placed = true;
                }
                ++i;
            }
            // No run matched, so the candidate becomes a run of its own.
            if (!placed) {
                groups->insert(groups->end(), candidate.begin(), candidate.end());
                groups->push_back(0);
            }
        } else if (!ids.empty()) {
            // With no net id yet, the first touching group's id becomes it. A single id needs no
            // run; two or more are recorded as joined.
            ter->SetDisNetID(ids.front());
            if (ids.size() >= 2) {
                groups->insert(groups->end(), ids.begin(), ids.end());
                groups->push_back(0);
            }
        }
    }

    const std::uint32_t partId = part->GetID();
    // Nets numbered above the terminal count, up to the part's net count, are the part's own
    // connections.
    const std::uint32_t from = static_cast<std::uint32_t>(part->GetTerCount()) + 1;
    for (std::uint32_t index = from; index <= part->GetNetCount(); ++index) {
        CNetLine work(index, 0, 0);
        std::vector<CNetLine*> touching;
        if (PartCopper::GetTerItem(*part, m_sheet.GetLayerNo(), &work))
            GetShortItemID(&work, &touching);
        work.DeleteContents();
        if (touching.empty())
            continue;
        std::vector<std::uint32_t> ids;
        for (CNetLine* line : touching)
            ids.push_back(line->GetID());
        bool placed = false;
        for (std::size_t i = 0; i < groups->size() && !placed;) {
            if ((*groups)[i] == kPartIdsHeader) {
                // The part's header run for this net takes the ids right after its header.
                if (i + 2 < groups->size() && (*groups)[i + 1] == partId && (*groups)[i + 2] == index) {
                    groups->insert(groups->begin() + static_cast<std::ptrdiff_t>(i + 3), ids.begin(),
                                   ids.end());
                    placed = true;
                }
                // Only the header triple is skipped; the ids that follow it are compared like any
                // plain value.
                i += 3;
                continue;
            }
            const std::uint32_t value = (*groups)[i];
            if (value != 0 && std::find(ids.begin(), ids.end(), value) != ids.end()) {
                groups->erase(groups->begin() + static_cast<std::ptrdiff_t>(i));
                groups->insert(groups->begin() + static_cast<std::ptrdiff_t>(i), ids.begin(), ids.end());
                placed = true;
            }
            ++i;
        }
        // Nothing matched, so a new header run is made for this part and net.
        if (!placed) {
            groups->insert(groups->end(), {kPartIdsHeader, partId, index});
            groups->insert(groups->end(), ids.begin(), ids.end());
            groups->push_back(0);
        }
    }
}

// The plane form: instead of testing contacts, reads the id that each via and hole of the
// terminal's copper carries on the sheet's W-layer.
void TerminalLinks::SetTerNetIDNega(CPart* part, std::vector<std::uint32_t>* groups)
{
    if (!part || !groups)
        return;
    const int layer = m_sheet.GetWLayer();
    for (POSITION pos = part->GetFirstTerPos(); pos;) {
        CTer* ter = part->GetNextTer(pos);
        if (ter->GetID() == 0)
            continue;
        CNetLine work(ter->GetID(), 0, 0);
        PartCopper::GetTerItem(*part, m_sheet.GetLayerNo(), &work);
        auto join = [&](std::uint32_t id) {
            // Vias and holes with no id on this layer are ignored.
            if (id == 0)
                return;
            // The first id becomes the terminal's net id. Any different id is joined to it in the
            // array, and a run is created when needed.
            if (ter->GetDisNetID() == 0)
                ter->SetDisNetID(id);
            else if (ter->GetDisNetID() != id)
                CheckAndSetID(groups, ter->GetDisNetID(), id, 1);
        };
        for (auto it = work.GetFirstViaPos(); it;)
            join(work.GetNextVia(it)->GetLayerID(layer));
        for (auto it = work.GetFirstHolePos(); it;)
            join(work.GetNextHole(it)->GetLayerID(layer));
        work.DeleteContents();
    }
    const std::uint32_t partId = part->GetID();
    const std::uint32_t from = static_cast<std::uint32_t>(part->GetTerCount()) + 1;
    // Each internal net's via and hole ids are added to the part's header run for that net.
    for (std::uint32_t index = from; index <= part->GetNetCount(); ++index) {
        CNetLine work(index, 0, 0);
        PartCopper::GetTerItem(*part, m_sheet.GetLayerNo(), &work);
        for (auto it = work.GetFirstViaPos(); it;)
            if (const std::uint32_t id = work.GetNextVia(it)->GetLayerID(layer))
                CheckAndSetID(groups, partId, index, id);
        for (auto it = work.GetFirstHolePos(); it;)
            if (const std::uint32_t id = work.GetNextHole(it)->GetLayerID(layer))
                CheckAndSetID(groups, partId, index, id);
        work.DeleteContents();
    }
}

// Sets net condition 1 on every terminal of the placed parts that shares this terminal's net id,
// and on the terminal itself when at least one other does. Terminals with net id 0 are skipped,
// and no condition is ever cleared.
void TerminalLinks::CalcNetCondition(CTer* ter)
{
    if (!ter || ter->GetDisNetID() == 0)
        return;
    bool any = false;
    for (CPart* part : PlacedParts(m_sheet))
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            CTer* other = part->GetNextTer(pos);
            if (other != ter && other->GetDisNetID() == ter->GetDisNetID()) {
                other->SetNetCondition(1);
                any = true;
            }
        }
    if (any)
        ter->SetNetCondition(1);
}
