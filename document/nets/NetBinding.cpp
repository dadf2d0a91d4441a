// The board's nets from the project's net-list file: when to read it, where it lies, the read and
// the small net queries. The common tail of a read: nets that share a node are merged, the nets are
// bound to the terminals of the placed parts and the rubber lines are built. Nodes and terminals
// are found through indexes keyed by reference and pin folded as the node comparison folds them,
// so that a net list of many thousand nets binds in linear time.

#include "document/nets/NetBinding.h"

#include "document/BoardFileSupport.h"
#include "document/DocumentState.h"
#include "document/FileLock.h"
#include "document/board/Board.h"
#include "document/host/BoardViewsHost.h"
#include "document/host/MainFrameHost.h"
#include "document/host/ProjectHost.h"
#include "document/host/WaitCursor.h"
#include "document/nets/NetListReader.h"
#include "document/parts/PlacedParts.h"
#include "document/select/Selection.h"
#include "document/undo/UndoStore.h"
#include "model/items/Hole.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/net/NetLine.h"
#include "model/net/NetReach.h"
#include "model/sheet/CopperGroups.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "platform/AddressHash.h"
#include "platform/Clock.h"
#include "platform/FileErrorReason.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using docfile::FileError;
using docfile::ReportFileError;

namespace {

std::string OneLineEach(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

// The whole file; false when it cannot be read to its end.
bool ReadWholeFile(std::ifstream& in, std::string& text)
{
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    return in.gcount() == size;
}

// Lists filed by key in one buffer: the entries of key k are at begin[k] .. begin[k + 1], in the
// order they were added.
struct KeyedLists
{
    // counts: the entries per key; afterwards Put files them.
    explicit KeyedLists(const std::vector<std::uint32_t>& counts)
        : begin(counts.size() + 1, 0), next(counts.size())
    {
        for (std::size_t k = 0; k < counts.size(); ++k)
            begin[k + 1] = begin[k] + counts[k];
        std::copy(begin.begin(), begin.end() - 1, next.begin());
        entries.resize(begin.back());
    }
    void Put(std::uint32_t key, std::uint32_t entry) { entries[next[key]++] = entry; }
    const std::uint32_t* First(std::uint32_t key) const { return entries.data() + begin[key]; }
    const std::uint32_t* Last(std::uint32_t key) const { return entries.data() + begin[key + 1]; }

    std::vector<std::size_t> begin;
    std::vector<std::size_t> next;
    std::vector<std::uint32_t> entries;
};

// The nodes of a net list in order, each node's key queued a few nodes before it is taken, so that
// the key table's memory is on its way when the key is looked up.
class NodesAhead
{
public:
    NodesAhead(const std::vector<std::unique_ptr<CNet>>& nets, CNetNodeKeys& keys)
        : m_nets(nets), m_keys(keys)
    {
        for (int n = 0; n < 16; ++n)
            QueueNext();
    }
    // Queues the next node not yet queued, if any.
    void QueueNext()
    {
        while (m_net < m_nets.size() && m_node == m_nets[m_net]->GetNodes().size()) {
            ++m_net;
            m_node = 0;
        }
        if (m_net < m_nets.size()) {
            const auto& node = m_nets[m_net]->GetNodes()[m_node++];
            m_keys.Queue(node->GetRefName(), node->GetPinName());
        }
    }

private:
    const std::vector<std::unique_ptr<CNet>>& m_nets;
    CNetNodeKeys& m_keys;
    std::size_t m_net = 0;
    std::size_t m_node = 0;
};

// The file's last write time; false when its status cannot be read.
bool LastWrite(const fs::path& file, NetBinding::NetFileTime& time)
{
    platform::FileTimes times;
    if (!platform::GetClock().GetFileTimes(file, times))
        return false;
    time = {times.lastWrite, times.lastWriteNanoseconds};
    return true;
}

} // namespace

void NetBinding::SetNetsOn(bool on)
{
    m_bProjectNet = on ? 1 : 0;
    m_board.SetNetColoring(on);
}

std::string NetBinding::GetNetFilePath() const
{
    const ProjectWork& project = m_state.GetProjectWork();
    const fs::path board = docfile::ToPath(m_state.GetDocPathName());
    fs::path folder = board.parent_path();
    if (!project.schematicProject.empty())
        folder = platform::ResolveStoredPath(project.schematicProject, folder).parent_path();
    const std::string& name = project.netFile;
    fs::path file;
    if (platform::IsWindowsPath(name) || platform::Cp932ToPath(name).is_absolute())
        file = platform::ResolveStoredPath(name, folder);
    else
        file = folder / platform::Cp932ToPath(name);
    return docfile::ToCp932(file);
}

void NetBinding::ReloadNetFile(bool force)
{
    // A selection defers the reload: the view's timer tries again.
    if (m_state.IsBusy() || (!force && !IsNetsOn()) || !m_selection.IsSelectionEmpty())
        return;
    const DocumentState::BusyScope busy(m_state);
    ProjectHost* const host = m_projectHost.Get();
    const std::string board = m_state.GetDocPathName();
    if (!host || board.empty())
        return;
    const std::optional<ProjectWorkEntry> work =
        host->FindProjectWork(docfile::ToCp932(docfile::ToPath(board).filename()));
    if (!work)
        return;
    ProjectWork& project = m_state.GetProjectWork();
    project.boardFile = work->boardFile;
    project.settingsFile = work->settingFile;
    project.netFile = work->netFile;
    project.partFile = work->partFile;
    project.schematicProject = work->schematicProject;
    project.spareFlag = work->spareFlag ? 1 : 0;
    project.useNet = work->useNetList ? 1 : 0;
    project.netFormat = work->netFormat;
    SetNetsOn(work->useNetList && !work->netFile.empty());
    if (!IsNetsOn())
        return;

    const std::string path = GetNetFilePath();
    const fs::path file = docfile::ToPath(path);
    std::string reason;
    if (!docfile::CanRead(file, reason)) {
        FailedToRead(path, reason);
        return;
    }
    // Other writers are kept out while the file is read.
    const FileLock lock(file, false);
    std::ifstream in(file, std::ios::binary);
    if (!lock.Held() || !in) {
        FailedToRead(path, lock.Held() ? platform::FileErrorReason(errno) : lock.Reason());
        return;
    }
    NetFileTime seen;
    if (!LastWrite(file, seen))
        return;
    bool read = force;
    if (!force) {
        if (!IsNetFileNewer(seen))
            return;
        read = AfxMessageBox(_J("ネットファイルが更新されています。再読込みしますか？"),
                             MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    // Yes or No: the question comes again only after the file changes once more.
    SetNetFileTime(seen);
    if (!read)
        return;

    WaitCursor wait(m_mainFrame.Get());
    std::string text;
    bool whole = false;
    try {
        whole = ReadWholeFile(in, text);
    } catch (const std::bad_alloc&) {
        wait.End();
        FailedToRead(path, platform::FileErrorReason(ENOMEM));
        return;
    }
    wait.End();
    // A file written again since it was looked at (a writer not done yet, or a new file put in its
    // place) is not taken half-way: the nets stay as they are, and the next look asks about the
    // file as it is then.
    NetFileTime after;
    if (!LastWrite(file, after) || after != seen)
        return;
    if (!whole) {
        FailedToRead(path, platform::FileErrorReason(EIO));
        return;
    }
    ReadNetList(text, project.netFormat, path);
    m_views.Get()->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

void NetBinding::FailedToRead(const std::string& path, const std::string& reason)
{
    ReportFileError(FileError::Open, path, reason);
    SetNetsOn(false);
    if (BoardViewsHost* views = m_views.Get())
        views->UpdateAllViews(UpdateHint::RepaintAll, nullptr, nullptr);
}

bool NetBinding::ReadNetList(const std::string& text, int format, const std::string& path)
{
    CNetListReader::NetList nets = CNetListReader::Read(text, format);
    if (nets.empty()) {
        AfxMessageBox(platform::Format(_J("ネットリスト %s にネットが見つかりません（%s 形式）").c_str(),
                                       path.c_str(), GetNetDialectName(format)));
        // Dialects without a reader still bind and draw the nets the board has.
        if (!CNetListReader::HasReader(format))
            BindNets();
        return false;
    }
    m_board.GetNets() = std::move(nets);
    BindNets();
    for (const auto& net : m_board.GetNets())
        net->SetColor(0xFFFFFF);
    return true;
}

void NetBinding::BindNets()
{
    ForgetBinding();
    // A large list may merge hundreds of nets: one box for the whole read, a line per merge,
    // rather than a box to close for each.
    std::vector<std::string> merged;
    MergeSharedNets(merged);
    m_board.GetPartList().clear();
    MakeRubberLines();
    if (!merged.empty())
        AfxMessageBox(OneLineEach(merged), MB_OK);
}

CNet* NetBinding::GetNetAt(int index) const
{
    const auto& nets = m_board.GetNets();
    if (index < 0 || static_cast<std::size_t>(index) >= nets.size())
        return nullptr;
    return nets[static_cast<std::size_t>(index)].get();
}

std::string NetBinding::GetNetName(int id) const
{
    for (const auto& net : m_board.GetNets())
        if (net->GetID() == static_cast<std::uint32_t>(id))
            return net->GetNetName();
    return _J("未定義");
}

void NetBinding::MergeSharedNets(std::vector<std::string>& said)
{
    ForgetBinding();
    // Each net is taken in list order and takes over every later net that shares a node with it,
    // as it grows; a later net is looked at again whenever an earlier one of the pass was taken over
    // (a pass restarts at the net after this one). Nets before this one share no node with any later
    // net, so merges happen exactly as with a restart at the head of the list.
    std::vector<std::unique_ptr<CNet>>& nets = m_board.GetNets();
    const std::size_t count = nets.size();
    std::size_t nodes = 0;
    for (const auto& net : nets)
        nodes += static_cast<std::size_t>(net->GetNodeCount());
    // Each net's distinct keys in node order, one list after another.
    CNetNodeKeys keys(nodes);
    std::vector<std::uint32_t> netKeys;
    std::vector<std::size_t> netBegin(count + 1, 0);
    std::vector<std::uint32_t> holderCount; // per key, the nets holding it
    std::vector<std::size_t> lastHolder;    // per key, 1 + the last net holding it
    netKeys.reserve(nodes);
    std::vector<char> repeated(count, 0);
    NodesAhead ahead(nets, keys);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t n = nets[i]->GetNodes().size(); n > 0; --n) {
            ahead.QueueNext();
            const auto [key, added] = keys.AddQueued();
            if (added) {
                holderCount.push_back(0);
                lastHolder.push_back(0);
            }
            if (lastHolder[key] == i + 1) {
                repeated[i] = 1;
                continue;
            }
            lastHolder[key] = i + 1;
            ++holderCount[key];
            netKeys.push_back(key);
        }
        netBegin[i + 1] = netKeys.size();
    }
    // Per key, the nets holding it, ascending.
    KeyedLists holders(holderCount);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t k = netBegin[i]; k < netBegin[i + 1]; ++k)
            holders.Put(netKeys[k], static_cast<std::uint32_t>(i));

    std::vector<char> gone(count, 0);
    std::vector<std::size_t> expandedBy(keys.Size(), count); // the net whose candidates a key gave
    for (std::size_t i = 0; i < count; ++i) {
        if (gone[i])
            continue;
        CNet* net = nets[i].get();
        if (repeated[i])
            net->DupCorrection();
        std::set<std::size_t> candidates;
        auto offerKeysOf = [&](std::size_t from) {
            for (std::size_t k = netBegin[from]; k < netBegin[from + 1]; ++k) {
                const std::uint32_t key = netKeys[k];
                if (expandedBy[key] == i)
                    continue;
                expandedBy[key] = i;
                for (const std::uint32_t* j = holders.First(key); j != holders.Last(key); ++j)
                    if (*j > i && !gone[*j])
                        candidates.insert(*j);
            }
        };
        offerKeysOf(i);
        std::size_t cursor = i;
        while (!candidates.empty()) {
            auto next = candidates.upper_bound(cursor);
            if (next == candidates.end()) {
                cursor = i; // the next pass
                continue;
            }
            const std::size_t j = *next;
            candidates.erase(next);
            cursor = j;
            // Tells the user and takes over the nodes.
            if (!net->DupCorrection(nets[j].get(), said))
                continue;
            gone[j] = 1;
            offerKeysOf(j);
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!gone[i])
            nets[kept++] = std::move(nets[i]);
    nets.resize(kept);
}

NetBinding::BoundFrom NetBinding::BindingInputs() const
{
    BoundFrom inputs;
    const std::vector<CPart*>& partList = m_board.GetPartList();
    inputs.parts.assign(partList.begin(), partList.end());
    for (const auto& net : m_board.GetNets())
        inputs.nets.push_back(net.get());
    if (const CSheet* viaParts = m_board.GetBoardSheet(LAYER_MAX))
        inputs.boardParts = viaParts->GetPartChanges();
    inputs.recordedParts = m_undo.GetUndoSheet()->GetPartChanges();
    inputs.valid = true;
    return inputs;
}

void NetBinding::SetNetTerminals()
{
    // A step that changed no part and no net (a track drawn or moved) binds nothing again.
    BoundFrom inputs = BindingInputs();
    if (inputs == m_boundFrom)
        return;
    const bool sameNets = m_boundFrom.valid && inputs.nets == m_boundFrom.nets;
    // The logs are taken whatever is done next: each begins again from this binding, and the
    // index of a followed list misses what they held.
    PartLogs logs;
    const bool logged = TakePartLogs(logs);
    m_listIndexed = false;
    m_keptList.clear();
    const std::vector<const CPart*> before = std::move(m_boundFrom.parts);
    m_boundFrom = std::move(inputs);
    if (sameNets && logged && BindChanged(before, logs.refs, logs.gone))
        return;
    BindAll();
}

bool NetBinding::TakePartLogs(PartLogs& logs)
{
    CSheet* viaParts = m_board.GetBoardSheet(LAYER_MAX);
    CSheet& undo = *m_undo.GetUndoSheet();
    const bool board = viaParts && viaParts->TakePartLog(logs.refs, &logs.gone);
    // An edit of a part in place records it on the undo sheet as it was and as it is.
    const bool recorded = undo.TakePartLog(logs.refs, nullptr);
    // The parts stored since, from the sheets' journals of stored parts, marked at each take.
    logs.storedKnown = board && recorded && viaParts == m_storesSheet &&
                       viaParts->PartsStoredSince(m_boardStores, logs.stored) &&
                       undo.PartsStoredSince(m_recordStores, logs.recorded);
    m_storesSheet = viaParts;
    if (viaParts)
        m_boardStores = viaParts->GetPartStoreMark();
    m_recordStores = undo.GetPartStoreMark();
    return board && recorded;
}

bool NetBinding::FollowParts()
{
    PartLogs logs;
    std::unordered_set<std::string> touched;
    if (!TakePartLogs(logs) || !logs.storedKnown || !FollowPartList(logs, touched)) {
        // The logs are spent: the binding of the whole list must not take them for all that changed.
        m_boundFrom.valid = false;
        m_listIndexed = false;
        return false;
    }
    BoundFrom inputs = BindingInputs();
    const bool sameNets = m_boundFrom.valid && inputs.nets == m_boundFrom.nets;
    m_boundFrom = std::move(inputs);
    // The parts gone may be freed: their references as bound are forgotten.
    for (const void* part : logs.gone)
        m_boundRefs.erase(static_cast<const CPart*>(part));
    if (!sameNets || !BindFollowed(std::move(touched)))
        BindAll();
    return true;
}

bool NetBinding::IndexParts()
{
    m_partKeys.clear();
    m_partsByKey.clear();
    m_listed.clear();
    // The listed parts are only compared here: one gone since the list was bound may be freed.
    for (const CPart* part : m_board.GetPartList())
        if (!m_listed.insert(part).second)
            return false;
    CSheet& viaParts = *m_board.GetBoardSheet(LAYER_MAX);
    std::string key;
    for (POSITION pos = viaParts.GetFirstPartPos(); pos;) {
        CPart* part = viaParts.GetNextPart(pos);
        if (m_listed.count(part) != 0) {
            const auto bound = m_boundRefs.find(part);
            if (bound == m_boundRefs.end())
                return false;
            CNetNodeKeys::MakeKey(bound->second, {}, key);
        } else {
            CNetNodeKeys::MakeKey(part->GetRefName(), {}, key);
        }
        m_partKeys.emplace(part, key);
        m_partsByKey[key].push_back(part);
    }
    m_listIndexed = true;
    return true;
}

bool NetBinding::FollowPartList(const PartLogs& logs, std::unordered_set<std::string>& touched)
{
    std::vector<CPart*>& list = m_board.GetPartList();
    CSheet* viaParts = m_board.GetBoardSheet(LAYER_MAX);
    if (list.empty() || !viaParts || (!m_listIndexed && !IndexParts()) || m_listed.size() != list.size())
        return false;
    std::string key;
    auto named = [](const std::string& ref) { return !ref.empty() && ref.size() <= 0x7F; };
    for (const std::string& ref : logs.refs) {
        if (!named(ref))
            return false;
        CNetNodeKeys::MakeKey(ref, {}, key);
        touched.insert(key);
    }
    auto file = [&](CPart* part, const std::string& under) {
        m_partKeys[part] = under;
        m_partsByKey[under].push_back(part);
    };
    auto unfile = [&](const CPart* part) {
        const auto it = m_partKeys.find(part);
        if (it == m_partKeys.end())
            return;
        touched.insert(it->second);
        std::vector<CPart*>& filed = m_partsByKey[it->second];
        filed.erase(std::find(filed.begin(), filed.end(), part));
        if (filed.empty())
            m_partsByKey.erase(it->second);
        m_partKeys.erase(it);
    };
    // Every listed part is named while the first is (an unnamed part is listed only before it);
    // without the first, the unnamed parts after it may lead the list.
    const CPart* const first = list.front();
    if (const auto bound = m_boundRefs.find(first); bound == m_boundRefs.end() || bound->second.empty())
        return false;
    auto unlist = [&](const CPart* part) {
        if (m_listed.erase(part) == 0)
            return true;
        list.erase(std::find(list.begin(), list.end(), part));
        return part != first;
    };
    // Gone first: a part stored since may hold the address of one gone.
    for (const void* gone : logs.gone) {
        unfile(static_cast<const CPart*>(gone));
        if (!unlist(static_cast<const CPart*>(gone)))
            return false;
    }
    // The parts stored, and those a record may stand for: the parts of its reference (a part
    // edited in place is recorded as it was and as it is), and the first part equal to it (one
    // renamed since the parts of its old name were looked at).
    std::vector<CPart*> looked = logs.stored;
    for (const CPart* record : logs.recorded) {
        CNetNodeKeys::MakeKey(record->GetRefName(), {}, key);
        if (const auto filed = m_partsByKey.find(key); filed != m_partsByKey.end())
            looked.insert(looked.end(), filed->second.begin(), filed->second.end());
        if (POSITION pos = viaParts->FindFirstEqual(*record))
            looked.push_back(static_cast<CPart*>(viaParts->GetNextItem(KIND_PART, pos)));
    }
    std::sort(looked.begin(), looked.end());
    looked.erase(std::unique(looked.begin(), looked.end()), looked.end());
    std::vector<CPart*> toList;
    for (CPart* part : looked) {
        const std::string& ref = part->GetRefName();
        if (!named(ref))
            return false;
        CNetNodeKeys::MakeKey(ref, {}, key);
        touched.insert(key);
        if (const auto it = m_partKeys.find(part); it == m_partKeys.end() || it->second != key) {
            // Stored, or renamed in place: its old reference's nodes are bound again too.
            unfile(part);
            file(part, key);
        }
        const bool placed = (part->GetType() & PART_PLACED) != 0;
        if (m_listed.count(part) == 0) {
            if (placed)
                toList.push_back(part);
        } else if (!placed && !unlist(part)) {
            return false;
        }
    }
    // Each goes after the nearest part before it on the board that is listed: parts listed later
    // in this loop go after their own, so that the order comes out as the board's either way.
    for (CPart* part : toList) {
        POSITION pos = viaParts->FindItemPos(part);
        if (!pos)
            return false;
        viaParts->GetPrevItem(KIND_PART, pos);
        const CPart* after = nullptr;
        while (pos && !after) {
            const CPart* before = static_cast<const CPart*>(viaParts->GetPrevItem(KIND_PART, pos));
            if (m_listed.count(before) != 0)
                after = before;
        }
        list.insert(after ? std::find(list.begin(), list.end(), after) + 1 : list.begin(), part);
        m_listed.insert(part);
        m_listedNow.push_back(part);
    }
    return true;
}

bool NetBinding::BindsPieceByPiece()
{
    // Only a binding where each node found one terminal at most is followed piece by piece: there
    // the order in which terminals are offered decides nothing.
    if (!m_oneTerminalPerNode)
        return false;
    if (!m_netRefsIndexed)
        IndexNetRefs();
    return !m_keysShared;
}

bool NetBinding::BindFollowed(std::unordered_set<std::string> touched)
{
    if (!BindsPieceByPiece())
        return false;
    // The listed parts of the touched references, and those of the references they were bound
    // under, until no reference is added.
    std::vector<std::string> pending(touched.begin(), touched.end());
    platform::AddressSet<const CPart*> seen;
    std::vector<CPart*> changed;
    std::string key;
    while (!pending.empty()) {
        const std::string ref = std::move(pending.back());
        pending.pop_back();
        const auto filed = m_partsByKey.find(ref);
        if (filed == m_partsByKey.end())
            continue;
        for (CPart* part : filed->second) {
            if (m_listed.count(part) == 0 || !seen.insert(part).second)
                continue;
            changed.push_back(part);
            const auto bound = m_boundRefs.find(part);
            if (bound == m_boundRefs.end())
                continue;
            if (bound->second.empty() || bound->second.size() > 0x7F)
                return false;
            CNetNodeKeys::MakeKey(bound->second, {}, key);
            if (touched.insert(key).second)
                pending.push_back(key);
        }
    }
    return RebindTouched(touched, changed);
}

void NetBinding::IndexNetRefs()
{
    m_nodesByRef.clear();
    m_keysShared = false;
    const std::vector<std::unique_ptr<CNet>>& nets = m_board.GetNets();
    std::size_t nodes = 0;
    for (const auto& net : nets)
        nodes += net->GetNodes().size();
    CNetNodeKeys keys(nodes);
    std::vector<std::uint32_t> holder; // per node key, 1 + the last net holding it
    std::string ref;
    for (std::size_t i = 0; i < nets.size() && !m_keysShared; ++i) {
        const auto& netNodes = nets[i]->GetNodes();
        for (std::size_t n = 0; n < netNodes.size(); ++n) {
            const auto [key, added] = keys.Add(netNodes[n]->GetRefName(), netNodes[n]->GetPinName());
            if (added)
                holder.push_back(0);
            if (holder[key] != 0 && holder[key] != i + 1) {
                m_keysShared = true;
                break;
            }
            holder[key] = static_cast<std::uint32_t>(i + 1);
            CNetNodeKeys::MakeKey(netNodes[n]->GetRefName(), {}, ref);
            m_nodesByRef[ref].push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(n)});
        }
    }
    m_netRefsIndexed = true;
}

bool NetBinding::BindChanged(const std::vector<const CPart*>& before, const std::vector<std::string>& refs,
                             const std::vector<const void*>& gone)
{
    if (!BindsPieceByPiece())
        return false;
    // The references touched, folded as nodes are compared. An unnamed part is listed or not by
    // the parts before it: only a whole binding follows that.
    std::unordered_set<std::string> touched;
    std::string key;
    std::vector<char> lengths; // a folded reference keeps the reference's length
    auto touch = [&](const std::string& ref) {
        if (ref.empty() || ref.size() > 0x7F)
            return false;
        CNetNodeKeys::MakeKey(ref, {}, key);
        touched.insert(key);
        if (lengths.size() <= ref.size())
            lengths.resize(ref.size() + 1, 0);
        lengths[ref.size()] = 1;
        return true;
    };
    for (const std::string& ref : refs)
        if (!touch(ref))
            return false;
    // The parts gone may be freed: their references as bound are forgotten.
    const platform::AddressSet<const void*> left(gone.begin(), gone.end());
    for (const void* part : gone)
        m_boundRefs.erase(static_cast<const CPart*>(part));
    // The listed parts of those references. A part renamed in place is logged under its new name:
    // the name it was bound under is touched too, and so on until no name is added.
    const std::vector<CPart*>& partList = m_board.GetPartList();
    platform::AddressSet<const CPart*> changed;
    for (std::size_t names = 0; names != touched.size();) {
        names = touched.size();
        for (CPart* part : partList) {
            const std::string& ref = part->GetRefName();
            if (ref.size() >= lengths.size() || !lengths[ref.size()] || changed.count(part) != 0)
                continue;
            CNetNodeKeys::MakeKey(ref, {}, key);
            if (touched.count(key) == 0)
                continue;
            changed.insert(part);
            if (const auto it = m_boundRefs.find(part); it != m_boundRefs.end() && !touch(it->second))
                return false;
        }
    }
    // Every other part is listed as it was bound, in the same order: else something changed that
    // the logs do not tell. A part bound under a touched name may have left the list.
    auto wasTouched = [&](const CPart* part) {
        if (changed.count(part) != 0 || left.count(part) != 0)
            return true;
        const auto it = m_boundRefs.find(part);
        if (it == m_boundRefs.end())
            return false;
        CNetNodeKeys::MakeKey(it->second, {}, key);
        return touched.count(key) != 0;
    };
    {
        auto now = partList.begin();
        auto was = before.begin();
        for (;;) {
            if (now != partList.end() && was != before.end() && *now == *was && changed.count(*now) == 0) {
                ++now;
                ++was;
                continue;
            }
            while (now != partList.end() && changed.count(*now) != 0)
                ++now;
            while (was != before.end() && wasTouched(*was))
                ++was;
            if (now == partList.end() || was == before.end())
                break;
            if (*now != *was)
                return false;
        }
        if (now != partList.end() || was != before.end())
            return false;
    }
    std::vector<CPart*> inOrder;
    for (CPart* part : partList)
        if (changed.count(part) != 0)
            inOrder.push_back(part);
    return RebindTouched(touched, inOrder);
}

bool NetBinding::RebindTouched(const std::unordered_set<std::string>& touched, const std::vector<CPart*>& changed)
{
    for (const CPart* part : changed)
        m_boundRefs[part] = part->GetRefName();
    // The nodes of those references: their keys, and the first node of each key in its net.
    const std::vector<std::unique_ptr<CNet>>& nets = m_board.GetNets();
    CNetNodeKeys keys;
    struct FirstNode
    {
        std::uint32_t net;
        std::uint32_t node;
    };
    std::vector<FirstNode> firstNode;
    std::vector<std::uint32_t> rebind;
    for (const std::string& ref : touched) {
        const auto it = m_nodesByRef.find(ref);
        if (it == m_nodesByRef.end())
            continue;
        for (const auto& [n, i] : it->second) {
            nets[n]->UnbindNode(i);
            const CNet::CNetNode& node = *nets[n]->GetNodes()[i];
            const auto [k, added] = keys.Add(node.GetRefName(), node.GetPinName());
            if (added)
                firstNode.push_back({n, i});
            rebind.push_back(n);
        }
    }
    // The terminals of the changed parts start unbound, as a whole binding starts them; each that
    // matches a node binds to the first node of its key, one terminal per key.
    std::vector<char> taken(keys.Size(), 0);
    for (CPart* part : changed) {
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            CTer* ter = part->GetNextTer(pos);
            ter->SetNetID(0);
            ter->SetNetCondition(0);
            const std::uint32_t k = keys.Find(part->GetRefName(), ter->GetNo());
            if (k == CNetNodeKeys::npos)
                continue;
            if (taken[k])
                return false;
            taken[k] = 1;
            nets[firstNode[k].net]->SetPartTerAt(firstNode[k].node, ter);
        }
    }
    for (const std::uint32_t n : rebind)
        m_retour.insert(nets[n].get());
    return true;
}

void NetBinding::BindAll()
{
    m_rebound = true;
    m_netRefsIndexed = false;
    m_netsIndexed = false;
    m_oneTerminalPerNode = true;
    m_boundRefs.clear();
    // The terminals of the part list in list order, filed by part reference and terminal number.
    std::vector<CTer*> ters;
    std::vector<std::uint32_t> terKeys;
    std::vector<std::uint32_t> terCount; // per key
    const std::vector<CPart*>& partList = m_board.GetPartList();
    const std::vector<std::unique_ptr<CNet>>& nets = m_board.GetNets();
    CNetNodeKeys keys(partList.size() * 16);
    m_boundRefs.reserve(partList.size());
    for (CPart* part : partList) {
        m_boundRefs.emplace(part, part->GetRefName());
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            CTer* ter = part->GetNextTer(pos);
            ter->SetNetID(0);
            ter->SetNetCondition(0);
            const auto [key, added] = keys.Add(part->GetRefName(), ter->GetNo());
            if (added)
                terCount.push_back(0);
            ++terCount[key];
            ters.push_back(ter);
            terKeys.push_back(key);
        }
    }
    KeyedLists byKey(terCount);
    for (std::size_t t = 0; t < ters.size(); ++t)
        byKey.Put(terKeys[t], static_cast<std::uint32_t>(t));
    std::vector<std::size_t> boundBy(keys.Size(), 0); // 1 + the net that last bound a node of the key
    // Per key, 1 + the net whose nodes last held it, and the first of them that does: the node a
    // terminal of the key binds to, found without comparing names node by node.
    struct FirstNode
    {
        std::size_t net = 0;
        std::size_t node = 0;
    };
    std::vector<FirstNode> firstNode(keys.Size());
    std::vector<std::uint32_t> offered;
    std::size_t netNumber = 0;
    NodesAhead ahead(nets, keys);
    for (const auto& net : nets) {
        ++netNumber;
        net->ResetPartTer();
        // The terminals that match a node, offered in the part list's order until every node has
        // one. A node counts once: a second terminal of the same number (a part with two pads of
        // one pin) must not end the search before the other nodes are bound.
        offered.clear();
        const std::size_t nodes = net->GetNodes().size();
        for (std::size_t n = 0; n < nodes; ++n) {
            ahead.QueueNext();
            const std::uint32_t key = keys.FindQueued();
            if (key == CNetNodeKeys::npos || firstNode[key].net == netNumber)
                continue;
            firstNode[key] = {netNumber, n};
            if (byKey.Last(key) - byKey.First(key) > 1)
                m_oneTerminalPerNode = false;
            offered.insert(offered.end(), byKey.First(key), byKey.Last(key));
        }
        std::sort(offered.begin(), offered.end());
        offered.erase(std::unique(offered.begin(), offered.end()), offered.end());
        int left = net->GetNodeCount();
        for (const std::uint32_t t : offered) {
            if (left == 0)
                break;
            net->SetPartTerAt(firstNode[terKeys[t]].node, ters[t]);
            std::size_t& mark = boundBy[terKeys[t]];
            if (mark != netNumber) {
                mark = netNumber;
                --left;
            }
        }
    }
}

bool NetBinding::FollowBoard()
{
    if (!m_selection.IsSelectionEmpty())
        return false;
    const bool remade = RemakeWhenStale() || m_remadeUnfollowed;
    m_remadeUnfollowed = false;
    m_replacedRect.SetRectEmpty();
    return remade;
}

bool NetBinding::FollowStep()
{
    const CDRect was = m_rubberRect;
    bool grouped = false;
    if (!RemakeWhenStale(&grouped))
        return false;
    m_replacedRect |= was;
    m_remadeUnfollowed = true;
    return grouped;
}

bool NetBinding::RemakeWhenStale(bool* grouped)
{
    if (m_undo.CurrentGeneration() == m_madeForGeneration || m_state.IsBusy())
        return false;
    if (!IsNetsOn() || m_board.GetNets().empty()) {
        m_madeForGeneration = m_undo.CurrentGeneration();
        return false;
    }
    const bool all = MakeRubberLines();
    if (grouped)
        *grouped = all;
    return true;
}

bool NetBinding::AreLinesCurrent() const
{
    return m_undo.CurrentGeneration() == m_madeForGeneration;
}

std::pair<std::uint64_t, std::uint64_t> NetBinding::PartCounts() const
{
    const CSheet* viaParts = m_board.GetBoardSheet(LAYER_MAX);
    return {viaParts ? viaParts->GetPartChanges() : 0, m_undo.GetUndoSheet()->GetPartChanges()};
}

std::vector<int> NetBinding::Wiring() const
{
    std::vector<int> wiring{m_board.GetWireLayerCount()};
    for (const std::uint8_t layer : m_board.GetLayerStack().wireLayers) {
        const CSheet* sheet = m_board.GetBoardSheet(layer);
        wiring.push_back(sheet && sheet->IsNega() ? ~int{layer} : int{layer});
    }
    return wiring;
}

bool NetBinding::FollowWiring(const std::vector<int>& before)
{
    if (Wiring() == before)
        return false;
    // Ids carry the wiring position they were made for, and a hole or via keeps one per position:
    // none is kept.
    for (int layer = 0; layer <= LAYER_MAX; ++layer)
        if (CSheet* sheet = m_board.GetBoardSheet(layer))
            CopperGroups(*sheet).ResetNetID();
    m_board.GetPartList().clear();
    ForgetBinding();
    m_parts.BuildPartList(false);
    for (const std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (CSheet* sheet = m_board.GetBoardSheet(layer))
            CopperGroups(*sheet).MakeRubberGroup();
    MakeRubberLines();
    return true;
}

bool NetBinding::MakeRubberLines()
{
    m_madeForGeneration = m_undo.CurrentGeneration();
    const std::vector<std::unique_ptr<CNet>>& nets = m_board.GetNets();
    if (!IsNetsOn() || nets.empty()) {
        m_rubberRect.SetRectEmpty();
        m_rubberRectKept = false;
        return false;
    }
    // The cached list is kept only as the binding made it (an output lists unnamed parts too), and
    // only while no part was stored on the board, taken off or recorded: placed flags and
    // references change in place only with an undo record of the part. Once they were, the list
    // as last bound is followed from what the sheets logged where it can be (a walk of every part
    // costs more than the step): the board drops its own once parts moved, as it may name parts
    // since freed, which the follow only compares.
    std::vector<CPart*>& partList = m_board.GetPartList();
    const bool partsChanged = PartCounts() != m_listedAt;
    m_listedNow.clear();
    bool followed = false;
    if (m_listKept && partsChanged && !m_keptList.empty()) {
        partList = m_keptList;
        followed = FollowParts();
    }
    if (!followed && (!m_listKept || partsChanged)) {
        partList.clear();
        m_listIndexed = false;
    }
    if (partList.empty()) {
        m_parts.BuildPartList(false);
    } else if (!followed) {
        // The nets may have changed since the list was bound.
        SetNetTerminals();
    }
    m_listedAt = PartCounts();
    m_listKept = true;
    m_keptList = partList;
    const WaitCursor wait(m_mainFrame.Get());
    const std::vector<std::uint8_t>& wiring = m_board.GetLayerStack().wireLayers;
    for (const std::uint8_t layer : wiring)
        if (CSheet* sheet = m_board.GetBoardSheet(layer))
            CopperGroups(*sheet).MakeRubberGroup();
    // Every via, listed part and hole has an id once this is done. Until an id goes to 0, or a
    // via, part or hole is stored or a part recorded, none is without one.
    CSheet& viaParts = *m_board.GetBoardSheet(LAYER_MAX);
    const auto [boardParts, recordedParts] = PartCounts();
    const std::array<std::uint64_t, 6> idsAt{CItemBase::GetIdClears(), viaParts.GetStores(KIND_VIA), boardParts,
                                             recordedParts, HoleStores(viaParts),
                                             reinterpret_cast<std::uintptr_t>(&viaParts)};
    // Each kind is looked at only when what could leave one of it without an id happened: a part
    // moved stores no via, and a walk of the vias of a large board costs more than the step.
    const bool cleared = idsAt[0] != m_idsGivenAt[0] || idsAt[5] != m_idsGivenAt[5];
    if (cleared || idsAt[1] != m_idsGivenAt[1])
        for (POSITION pos = viaParts.GetFirstViaPos(); pos;) {
            CVia* via = viaParts.GetNextVia(pos);
            if (via->GetID() == 0) {
                CopperGroups(viaParts).SetNextNetID(via);
                m_board.NoteViaIdGiven(via->GetID());
            }
        }
    if (cleared || idsAt[2] != m_idsGivenAt[2] || idsAt[3] != m_idsGivenAt[3]) {
        // After a follow only the parts it listed can be without one; a few are taken in list
        // order, as the walk takes them.
        constexpr std::size_t kFewListed = 8;
        if (!cleared && followed && m_listedNow.size() <= kFewListed) {
            std::vector<std::pair<std::ptrdiff_t, CPart*>> listed;
            for (CPart* part : m_listedNow)
                listed.emplace_back(std::find(partList.begin(), partList.end(), part) - partList.begin(), part);
            std::sort(listed.begin(), listed.end());
            for (const auto& [place, part] : listed)
                if (part->GetID() == 0)
                    CopperGroups(viaParts).SetNextNetID(part);
        } else {
            for (CPart* part : partList)
                if (part->GetID() == 0)
                    CopperGroups(viaParts).SetNextNetID(part);
        }
    }
    if (cleared || idsAt[4] != m_idsGivenAt[4]) {
        std::vector<CHole*> holes;
        m_board.CollectHoles(holes, false);
        if (CSheet* first = wiring.empty() ? nullptr : m_board.GetBoardSheet(wiring.front())) {
            // The ids the holes carry were given when the counter stood elsewhere, or read from the
            // file: a new one goes past them all and past the counter, so that no two holes share
            // one. The counter stays: the ids of the groups made next follow those made before
            // without a gap, as a fresh open numbers them.
            std::uint32_t top = 0;
            for (const CHole* hole : holes)
                top = std::max(top, hole->GetID());
            const std::uint32_t counter = first->NetIDCounter();
            std::uint32_t next = std::max(counter, (top & ~0xFFu) | (counter & 0xFFu));
            for (CHole* hole : holes)
                if (hole->GetID() == 0) {
                    hole->SetID(next += 256);
                    m_board.NoteHoleIdGiven(hole->GetID());
                }
        }
    }
    m_idsGivenAt = idsAt;
    if (partList.empty()) {
        m_rubberRect.SetRectEmpty();
        m_rubberRectKept = false;
        // No placed part binds a node: each tour leaves its net without lines, so that the lines
        // made for parts since deleted go too. The vias and holes took their ids all the same: a
        // board's ids do not hang on whether a part stands on it.
        const auto reach = std::make_shared<NetReach>(&m_board);
        for (const auto& net : nets)
            net->MakeTour(reach);
        return false;
    }
    // Each tour asks for the groups its terminals reach through vias and holes, by id; the groups
    // stay as they are until the tours are done.
    struct Unindex
    {
        Board& board;
        ~Unindex() { board.DropNetLineIndex(); }
    } const unindex{m_board};
    m_board.IndexNetLines();
    // A net's tour changes only where its terminals, their places or their groups changed, or
    // where a group they reach through vias and holes did: the nets of the terminals on every
    // group reached from a changed one are toured again, the others keep their lines.
    const bool all = m_toursLayers != wiring;
    std::vector<CNetLine*> changed;
    bool joinsChanged = false;
    ReachKey key{CItemBase::GetIdClears(), {}};
    for (const std::uint8_t layer : wiring)
        if (CSheet* sheet = m_board.GetBoardSheet(layer)) {
            for (CNetLine* group : sheet->NetLines().Changes().Take()) {
                joinsChanged = true;
                if (!all && group->GetStamp() >= m_toursEpoch)
                    changed.push_back(group);
            }
            key.lists.emplace_back(sheet, sheet->NetLines().Changes().LeftCount());
        }
    // The groups joined through vias and holes are found once for all the tours, and kept from
    // pass to pass while no group took or lost a via or hole, took another id or left its list:
    // a ground pour reaches most groups of the board, and a step that moves a track or a part
    // there changes none of that.
    if (all || joinsChanged || !m_reach || key != m_reachKey)
        m_reach = std::make_shared<NetReach>(&m_board);
    m_reachKey = std::move(key);
    const std::shared_ptr<NetReach>& reach = m_reach;
    std::unordered_set<std::uint32_t> reachedNets;
    for (CNetLine* group : reach->Spread(changed))
        for (auto pos = group->GetFirstTerPos(); pos;)
            reachedNets.insert(group->GetNextTer(pos)->GetNetID());
    // A terminal that left a group or joined one changes its own net's tour (a group freed since is
    // on no group changed, and a group that reaches the whole board reaches every net): that net
    // is toured too. Groups are noted changed above only where what joins them to other groups
    // changed. While the terminals are bound as they were, those are all that can have changed a
    // tour; after a new binding each net's inputs are compared.
    std::vector<std::uint32_t> left;
    std::vector<const CTer*> leftTers;
    const bool eachNet = !CNetLine::TerminalNetsLeftSince(m_leftMark, left, leftTers) || m_rebound;
    reachedNets.insert(left.begin(), left.end());
    // A net toured for what changed reads again only its nodes bound since and those whose
    // terminals joined or left a group, while the reach is the one its last tour had.
    const platform::AddressSet<const CTer*> moved(leftTers.begin(), leftTers.end());
    // The lines' bounds are the union of every net's, kept edge by edge while the nets are those it
    // was made from (a new binding or a tour of every net counts them again): a net toured again
    // takes its old bounds out and puts its new ones in. A large net's lines span the board, and a
    // walk of every net's bounds costs more than the tours of a step.
    bool wholeRect = !m_rubberRectKept || all || eachNet;
    std::vector<std::pair<CNet*, CDRect>> toured;
    auto tour = [&](CNet& net, bool changed) {
        toured.emplace_back(&net, net.GetBoundingRect());
        if (changed)
            net.MakeTour(reach, moved);
        else
            net.MakeTour(reach);
    };
    if (all || eachNet) {
        for (const auto& net : nets)
            if (all || reachedNets.count(net->GetID()) != 0 || m_retour.count(net.get()) != 0 ||
                !net->IsTourCurrent()) {
                tour(*net, false);
            }
    } else {
        // Only the nets named are looked at, in list order.
        if (!m_netsIndexed) {
            m_netsById.clear();
            m_netIndex.clear();
            for (std::size_t i = 0; i < nets.size(); ++i) {
                m_netsById[nets[i]->GetID()].push_back(static_cast<std::uint32_t>(i));
                m_netIndex.emplace(nets[i].get(), static_cast<std::uint32_t>(i));
            }
            m_netsIndexed = true;
        }
        std::vector<std::uint32_t> named;
        for (const std::uint32_t id : reachedNets)
            if (const auto it = m_netsById.find(id); it != m_netsById.end())
                named.insert(named.end(), it->second.begin(), it->second.end());
        for (const CNet* net : m_retour)
            if (const auto it = m_netIndex.find(net); it != m_netIndex.end())
                named.push_back(it->second);
        std::sort(named.begin(), named.end());
        named.erase(std::unique(named.begin(), named.end()), named.end());
        for (const std::uint32_t i : named) {
            tour(*nets[i], true);
        }
    }
    for (std::size_t i = 0; i < toured.size() && !wholeRect; ++i) {
        // Bounds not counted in are no base for the union: it is counted again.
        wholeRect = !m_netRects.Remove(toured[i].second);
        m_netRects.Add(toured[i].first->GetBoundingRect());
    }
    if (wholeRect) {
        m_netRects.Clear();
        for (const auto& net : nets)
            m_netRects.Add(net->GetBoundingRect());
    }
    if (m_netRects.IsExact()) {
        m_rubberRect = m_netRects.Bounds();
    } else {
        m_rubberRect.SetRectEmpty();
        for (const auto& net : nets)
            m_rubberRect |= net->GetBoundingRect();
    }
    m_rubberRectKept = true;
    m_toursEpoch = CNetLine::BeginEpoch();
    m_toursLayers = wiring;
    m_rebound = false;
    m_retour.clear();
    return true;
}
