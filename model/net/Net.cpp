// Net: nodes, binding to terminals, the net compare, repeated-node clean-up, the board-file
// record, and the rubber lines (grouping a net's bound terminals by the copper that joins them, and
// the unrouted connections between the groups). Drawing is in NetDraw.cpp, the dialect texts in
// NetDialect.cpp.

#include "model/net/Net.h"

#include "model/items/ItemVisit.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/net/NearestPoints.h"
#include "model/net/NetDialect.h"
#include "model/net/NetLine.h"
#include "model/net/NetReach.h"
#include "model/net/NodeGroups.h"
#include "platform/AddressHash.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <unordered_map>

// --- Nodes ---

// What a net's nodes take from the part that holds their terminal.

const CPart* CNet::CNetNode::PartOf(const CTer* ter)
{
    const CItemBase* parent = ter ? ter->GetParent() : nullptr;
    return ItemAs<CPart>(parent);
}

std::string CNet::CNetNode::PartRefOf(const CTer* ter)
{
    const CPart* part = PartOf(ter);
    return part ? part->GetRefName() : std::string();
}

std::string CNet::CNetNode::GetTerRefName() const
{
    if (PartOf(m_pTer))
        return PartRefOf(m_pTer);
    return m_strRef;
}

std::string CNet::CNetNode::GetTerPinName() const
{
    if (PartOf(m_pTer))
        return m_pTer->GetNo();
    return m_strPin;
}

CNet::CNetNode::CNetNode(std::string reference, std::string pin)
    : m_strRef(std::move(reference)), m_strPin(std::move(pin))
{
}

CNet::CNetNode::CNetNode(CTer* ter) : m_strRef(PartRefOf(ter)), m_strPin(ter->GetNo()), m_pTer(ter) {}

std::vector<CNetLine*> CNet::CNetNode::GetNetLines() const
{
    return m_reached ? m_reached->reach->Groups(m_reached->groups) : std::vector<CNetLine*>();
}

const std::vector<CNetLine*>& CNet::CNetNode::TerNetLines() const
{
    static const std::vector<CNetLine*> none;
    return m_reached ? m_reached->groups : none;
}

namespace {

// The digest of what a tour is made from (CNet::TourInputs).
struct TourDigest
{
    std::uint64_t value = 0x243F6A8885A308D3u;
    void Mix(std::uint64_t v)
    {
        value = (value ^ v) * 0x9E3779B97F4A7C15u;
        value ^= value >> 29;
    }
};

// Disjoint sets over 0 .. n-1.
class DisjointSets
{
public:
    explicit DisjointSets(std::size_t n) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    std::size_t Find(std::size_t i)
    {
        while (m_parent[i] != i) {
            m_parent[i] = m_parent[m_parent[i]];
            i = m_parent[i];
        }
        return i;
    }
    // Whether the two were apart.
    bool Unite(std::size_t a, std::size_t b)
    {
        a = Find(a);
        b = Find(b);
        if (a == b)
            return false;
        m_parent[std::max(a, b)] = std::min(a, b);
        return true;
    }

private:
    std::vector<std::size_t> m_parent;
};

} // namespace

// What a tour found: the bound nodes in node order, their terminals and places, the group each was
// given and the sets of NetReach its terminal's groups are in.
struct CNet::TourState
{
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    std::shared_ptr<NetReach> reach; // the sets are this one's
    std::vector<CNetNode*> bound;
    std::vector<CTer*> ters;
    std::vector<CDPoint> points;
    std::vector<int> groups;
    // Per bound node, its sets: sets[setsAt[i]] on, setsCount[i] of them. A node read again appends
    // its own; those left behind are dropped when they come to half the list.
    std::vector<std::uint32_t> setsAt;
    std::vector<std::uint32_t> setsCount;
    std::vector<std::uint32_t> sets;
    std::size_t setsLeft = 0;
    // Per node of the net, its place among the bound, or npos; and per terminal, its node's.
    std::vector<std::uint32_t> boundOf;
    platform::AddressMap<const CTer*, std::uint32_t> boundByTer;
    // The groups kept for a tour of what changed, while `grouped` (NodeGroups: the groups a node
    // read again leaves and meets are formed again, not the whole net).
    NodeGroups nodeGroups;
    bool grouped = false;
    // What the last join made from this state found: the number of groups, per group id its number
    // then, and the candidate line of every pair of groups in JoinGroups' order. Only while `joined`.
    // And per group id, the points of its large group filed at the last join it was filed in.
    bool joined = false;
    std::size_t joinCount = 0;
    std::vector<std::size_t> joinNumber;
    std::vector<CRubberLine> joinCandidates;
    std::vector<double> joinLengths;
    std::vector<std::shared_ptr<NearestPoints>> filedById;

    void Clear()
    {
        grouped = false;
        joined = false;
        joinCount = 0;
        joinNumber.clear();
        joinCandidates.clear();
        joinLengths.clear();
        filedById.clear();
        bound.clear();
        ters.clear();
        points.clear();
        groups.clear();
        setsAt.clear();
        setsCount.clear();
        sets.clear();
        setsLeft = 0;
        boundOf.clear();
        boundByTer.clear();
    }
    // The sets of bound node i: those of the groups its terminal was on when read.
    void ReadSets(std::uint32_t i, NetReach& from)
    {
        setsAt[i] = static_cast<std::uint32_t>(sets.size());
        for (CNetLine* group : bound[i]->TerNetLines())
            sets.push_back(from.SetOf(group));
        setsCount[i] = static_cast<std::uint32_t>(sets.size()) - setsAt[i];
    }
    void DropLeftSets()
    {
        std::vector<std::uint32_t> kept;
        kept.reserve(sets.size() - setsLeft);
        for (std::size_t i = 0; i < bound.size(); ++i) {
            const auto at = static_cast<std::uint32_t>(kept.size());
            kept.insert(kept.end(), sets.begin() + setsAt[i], sets.begin() + setsAt[i] + setsCount[i]);
            setsAt[i] = at;
        }
        sets = std::move(kept);
        setsLeft = 0;
    }
    // The points of group `number` as they were filed at the last join of the group, with the nodes
    // that joined, left or were read again since taken out and put in again; null where there are
    // none, or too much changed, or a point does not fit them.
    std::shared_ptr<NearestPoints> FiledAgain(int number, const std::vector<CDPoint>& at)
    {
        const std::uint32_t id = nodeGroups.IdOf(number);
        if (id >= filedById.size() || !filedById[id] || nodeGroups.Fresh(number))
            return nullptr;
        std::shared_ptr<NearestPoints> filed = std::move(filedById[id]);
        std::vector<std::uint32_t> touched = nodeGroups.Touched(number);
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (const std::uint32_t i : touched)
            filed->Remove(i);
        for (const std::uint32_t i : touched)
            if (nodeGroups.NumberOf(i) == number && !filed->Add(at[i], i))
                return nullptr;
        if (filed->Size() != nodeGroups.Members(number).size())
            return nullptr;
        return filed;
    }
    // The sets bound node i reaches.
    void Reached(NetReach& from, std::uint32_t i, std::vector<std::uint32_t>& out)
    {
        from.SetsReached(sets.data() + setsAt[i], setsCount[i], out);
    }
    // The bound nodes joined where the groups they reach meet, numbered from 1 in the order of
    // their first node; the number of groups.
    int Group(NetReach& reach)
    {
        DisjointSets joined(bound.size());
        reach.BeginTour();
        for (std::size_t i = 0; i < bound.size(); ++i)
            for (std::uint32_t k = 0; k < setsCount[i]; ++k)
                reach.ReachSet(i, sets[setsAt[i] + k], [&](std::size_t a, std::size_t b) { joined.Unite(a, b); });
        int count = 0;
        std::vector<int> numberOfRoot(bound.size(), 0);
        for (std::size_t i = 0; i < bound.size(); ++i) {
            int& number = numberOfRoot[joined.Find(i)];
            if (number == 0)
                number = ++count;
            // The node is written only when its group changed: most of a large net's keep theirs.
            if (groups[i] != number) {
                groups[i] = number;
                bound[i]->SetGroup(number);
            }
        }
        return count;
    }
};


void CNet::CNetNode::SetNetLines(std::vector<CNetLine*> groups, std::shared_ptr<const NetReach> reach)
{
    if (reach)
        m_reached = std::make_shared<Reached>(Reached{std::move(groups), std::move(reach)});
    else
        m_reached.reset();
}

void CNet::CNetNode::GatherNetLines(const std::shared_ptr<const NetReach>& reach,
                                     const std::function<void(std::uint64_t)>& mix)
{
    if (!m_reached || m_reached.use_count() != 1)
        m_reached = std::make_shared<Reached>();
    m_reached->reach = reach;
    std::vector<CNetLine*>& groups = m_reached->groups;
    groups.clear();
    for (CTer::NetLinePos pos = m_pTer->GetFirstNetLinePos(); pos;) {
        CNetLine* group = m_pTer->GetNextNetLine(pos);
        mix(reinterpret_cast<std::uintptr_t>(group));
        if (group) {
            mix(group->GetStamp());
            groups.push_back(group);
        }
    }
}

bool CNet::CNetNode::operator==(const CNetNode& other) const
{
    return platform::MbsICmp(m_strRef, other.m_strRef) == 0 &&
           platform::MbsICmp(m_strPin, other.m_strPin) == 0;
}

// --- Construction ---

CNet::CNet() = default;

CNet::CNet(const std::string& name) : m_strName(name) {}

CNet::CNet(const CNet& other) : m_nID(other.m_nID), m_strName(other.m_strName), m_nType(other.m_nType)
{
    CopyNodes(other);
}

CNet& CNet::operator=(const CNet& other)
{
    if (this == &other)
        return *this;
    m_nID = other.m_nID;
    m_strName = other.m_strName;
    m_nType = other.m_nType;
    DeleteContents();
    CopyNodes(other);
    return *this;
}

CNet::~CNet() = default;

void CNet::CopyNodes(const CNet& other)
{
    ForgetTourState();
    m_Nodes.reserve(other.m_Nodes.size());
    for (const auto& node : other.m_Nodes)
        m_Nodes.push_back(std::make_unique<CNetNode>(*node));
}

void CNet::DeleteContents()
{
    // Rubber lines name nodes: they go first.
    m_RubberLines.clear();
    m_Nodes.clear();
    m_toured = false;
    ForgetTourState();
}

CNet::CNetNode* CNet::GetNode(int index) const
{
    if (index < 0 || index >= GetNodeCount())
        return nullptr;
    return m_Nodes[static_cast<std::size_t>(index)].get();
}

void CNet::GetNetNode(int index, std::string& ref, std::string& pin) const
{
    if (const CNetNode* node = GetNode(index)) {
        ref = node->GetRefName();
        pin = node->GetPinName();
    }
}

CNet::CNetNode* CNet::SetRefPin(const std::string& ref, const std::string& pin)
{
    auto node = std::make_unique<CNetNode>(TrimNetText(ref), TrimNetText(pin));
    // A node found is bound again by the caller; a new one changes the list.
    ForgetTourState();
    for (const auto& n : m_Nodes) {
        if (*n == *node)
            return n.get();
    }
    m_Nodes.push_back(std::move(node));
    return m_Nodes.back().get();
}

void CNet::AddNode(const CNet* other)
{
    if (other == this)
        return;
    for (const auto& n : other->m_Nodes)
        SetRefPin(n->GetRefName(), n->GetPinName())->SetTer(n->GetTer());
}

// --- Terminals ---

bool CNet::SetPartTer(CTer* ter)
{
    if (!ter)
        return false;
    const CNetNode probe(ter);
    for (std::size_t n = 0; n < m_Nodes.size(); ++n) {
        if (*m_Nodes[n] == probe) {
            SetPartTerAt(n, ter);
            return true;
        }
    }
    return false;
}

void CNet::SetPartTerAt(std::size_t node, CTer* ter)
{
    m_Nodes[node]->SetTer(ter);
    ter->SetNetID(m_nID);
    if (m_tourState)
        m_reboundNodes.push_back(static_cast<std::uint32_t>(node));
}

void CNet::UnbindNode(std::size_t node)
{
    m_Nodes[node]->SetTer(nullptr);
    if (m_tourState)
        m_reboundNodes.push_back(static_cast<std::uint32_t>(node));
}

void CNet::ResetPartTer()
{
    ForgetTourState();
    for (const auto& n : m_Nodes)
        n->SetTer(nullptr);
}

void CNet::AddTailPartTer(CTer* ter)
{
    ForgetTourState();
    if (ter)
        m_Nodes.push_back(std::make_unique<CNetNode>(ter));
}

// --- Net compare ---

bool CNet::CheckNet() const
{
    return m_Nodes.size() > 1;
}

namespace {

bool HoldsEqualNode(const CNet::NodeList& nodes, const CNet::CNetNode& node)
{
    return std::any_of(nodes.begin(), nodes.end(), [&](const auto& n) { return *n == node; });
}

} // namespace

bool CNet::CheckNet(const std::vector<CNet*>& nets)
{
    if (m_Nodes.empty())
        return false;
    for (CNet* net : nets) {
        if (!net || net->IsMarked() || net->GetNodeCount() != GetNodeCount())
            continue;
        const bool all = std::all_of(m_Nodes.begin(), m_Nodes.end(),
                                     [&](const auto& n) { return HoldsEqualNode(net->m_Nodes, *n); });
        if (all) {
            net->SetMaker();
            SetMaker();
            return true;
        }
    }
    return false;
}

void CNet::GetSameNet(const std::vector<CNet*>& nets, std::vector<std::string>& report) const
{
    // Scratch lists only borrow the nodes.
    std::vector<const CNetNode*> open;
    std::vector<const CNet*> noted;
    for (const auto& node : m_Nodes) {
        bool found = false;
        for (const CNet* net : nets) {
            if (!net || !HoldsEqualNode(net->m_Nodes, *node))
                continue;
            found = true;
            if (std::find(noted.begin(), noted.end(), net) == noted.end())
                noted.push_back(net);
        }
        if (!found)
            open.push_back(node.get());
    }
    if (!open.empty())
        report.push_back("=== " + NetDialect::FormatNet(-1, 0, "OPEN_NET", open));
    for (const CNet* net : noted) {
        std::vector<const CNetNode*> shared;
        std::vector<const CNetNode*> others;
        for (const auto& n : net->m_Nodes)
            (HoldsEqualNode(m_Nodes, *n) ? shared : others).push_back(n.get());
        if (!shared.empty())
            report.push_back("!!! " + NetDialect::FormatNet(-1, 0, net->GetNetName(), shared));
        if (!others.empty())
            report.push_back("### " + NetDialect::FormatNet(-1, 0, net->GetNetName(), others));
    }
}

bool CNet::DupCorrection()
{
    bool removed = false;
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        for (std::size_t j = i + 1; j < m_Nodes.size();) {
            if (!(*m_Nodes[j] == *m_Nodes[i])) {
                ++j;
                continue;
            }
            // A rubber line must never name a node that is gone.
            const CNetNode* gone = m_Nodes[j].get();
            std::erase_if(m_RubberLines, [&](const auto& r) { return r->from == gone || r->to == gone; });
            m_Nodes.erase(m_Nodes.begin() + static_cast<std::ptrdiff_t>(j));
            ForgetTourState();
            removed = true;
        }
    }
    return removed;
}

bool CNet::DupCorrection(CNet* other, std::vector<std::string>& said)
{
    if (!other || other == this)
        return false;
    for (const auto& node : m_Nodes) {
        if (!HoldsEqualNode(other->m_Nodes, *node))
            continue;
        said.push_back(platform::Format(_J("%sと%sが%s(%s)で同じネットになりました").c_str(),
                                        m_strName.c_str(), other->m_strName.c_str(),
                                        node->GetRefName().c_str(), node->GetPinName().c_str()));
        AddNode(other);
        return true;
    }
    return false;
}

// --- Record ---

void CNet::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        DataRead(ar, version);
    else
        DataWrite(ar);
}

void CNet::DataWrite(CArchive& ar) const
{
    ar << static_cast<std::int32_t>(m_nID) << m_nType << m_strName;
}

void CNet::DataRead(CArchive& ar, int /*version*/)
{
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::string name;
    ar >> id >> type >> name;
    m_nID = static_cast<std::uint32_t>(id);
    m_nType = type;
    m_strName = std::move(name);
}

// --- Node keys ---

void CNetNodeKeys::MakeKey(std::string_view ref, std::string_view pin, std::string& out)
{
    // Single-byte codes fold through a table made from the one folding rule.
    static const std::array<char, 256> single = [] {
        std::array<char, 256> table{};
        for (unsigned code = 0; code < 256; ++code)
            table[code] = static_cast<char>(platform::FoldCaseCode(code) & 0xFF);
        return table;
    }();
    auto fold = [&out](std::string_view s) {
        for (const platform::Cp932Char c : platform::Chars(s)) {
            if (!c.IsDoubleByte()) {
                out += single[c.code & 0xFF];
                continue;
            }
            const unsigned code = platform::FoldCaseCode(c.code);
            out += static_cast<char>((code >> 8) & 0xFF);
            out += static_cast<char>(code & 0xFF);
        }
    };
    out.clear();
    // The folded reference has the reference's length.
    for (std::size_t n = ref.size();; n >>= 7) {
        out += static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
        if (n <= 0x7F)
            break;
    }
    fold(ref);
    fold(pin);
}

void CNetNodeKeys::Clear(std::size_t expected)
{
    m_text.clear();
    m_begin.assign(1, 0);
    m_queue.clear();
    m_queued.clear();
    m_nextQueued = 0;
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * expected));
    if (m_slots.size() == slots)
        std::fill(m_slots.begin(), m_slots.end(), Slot{0, npos});
    else
        m_slots.assign(slots, Slot{0, npos});
}

std::size_t CNetNodeKeys::Probe(std::string_view key, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.id == npos)
            return at;
        if (slot.tag == tag &&
            std::string_view(m_text).substr(m_begin[slot.id], m_begin[slot.id + 1] - m_begin[slot.id]) == key)
            return at;
    }
}

void CNetNodeKeys::Grow()
{
    m_slots.assign(m_slots.size() * 2, Slot{0, npos});
    const std::size_t mask = m_slots.size() - 1;
    for (std::uint32_t id = 0; id < Size(); ++id) {
        const std::size_t hash = std::hash<std::string_view>{}(
            std::string_view(m_text).substr(m_begin[id], m_begin[id + 1] - m_begin[id]));
        std::size_t at = hash & mask;
        while (m_slots[at].id != npos)
            at = (at + 1) & mask;
        m_slots[at] = {static_cast<std::uint32_t>(hash >> 32), id};
    }
}

std::pair<std::uint32_t, bool> CNetNodeKeys::Add(std::string_view key, std::size_t hash)
{
    Slot& slot = m_slots[Probe(key, hash)];
    if (slot.id != npos)
        return {slot.id, false};
    const auto id = static_cast<std::uint32_t>(Size());
    slot = {static_cast<std::uint32_t>(hash >> 32), id};
    m_text += key;
    m_begin.push_back(m_text.size());
    if (2 * Size() > m_slots.size())
        Grow();
    return {id, true};
}

std::pair<std::uint32_t, bool> CNetNodeKeys::Add(std::string_view ref, std::string_view pin)
{
    MakeKey(ref, pin, m_key);
    return Add(m_key, std::hash<std::string_view>{}(m_key));
}

void CNetNodeKeys::Queue(std::string_view ref, std::string_view pin)
{
    // The keys already taken go now and then, so that the queue holds about the keys ahead.
    if (m_nextQueued >= 1024 || m_nextQueued == m_queued.size()) {
        const std::size_t cut =
            m_nextQueued == m_queued.size() ? m_queue.size() : m_queued[m_nextQueued].begin;
        m_queue.erase(0, cut);
        m_queued.erase(m_queued.begin(), m_queued.begin() + static_cast<std::ptrdiff_t>(m_nextQueued));
        for (Queued& q : m_queued)
            q.begin -= cut;
        m_nextQueued = 0;
    }
    MakeKey(ref, pin, m_key);
    const std::size_t hash = std::hash<std::string_view>{}(m_key);
    __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    m_queued.push_back({m_queue.size(), m_key.size(), hash});
    m_queue += m_key;
}

std::pair<std::uint32_t, bool> CNetNodeKeys::AddQueued()
{
    const Queued q = m_queued[m_nextQueued++];
    return Add(KeyOf(q), q.hash);
}

std::uint32_t CNetNodeKeys::FindQueued()
{
    const Queued q = m_queued[m_nextQueued++];
    return m_slots[Probe(KeyOf(q), q.hash)].id;
}

std::uint32_t CNetNodeKeys::Find(std::string_view ref, std::string_view pin)
{
    MakeKey(ref, pin, m_key);
    return m_slots[Probe(m_key, std::hash<std::string_view>{}(m_key))].id;
}

CNet::CNetNode* CNet::AddTailNode(std::string reference, std::string pin)
{
    ForgetTourState();
    m_Nodes.push_back(std::make_unique<CNetNode>(std::move(reference), std::move(pin)));
    return m_Nodes.back().get();
}

// --- Rubber lines and copper length ---

namespace {


// A group of this many terminals has its points filed for the closest pairs, once the pairs of two
// groups, or those of the group with all other terminals of its net, come to this many.
constexpr std::size_t kFiledTerminals = 64;
constexpr std::size_t kFiledPairs = 4096;
// A net keeps the candidate lines of its last join for the next up to this many (some 3 MB).
constexpr std::size_t kKeptCandidates = 65536;

// The bound nodes of a tour and their terminals' places, by their place in the tour.
struct BoundNodes
{
    const std::vector<CNet::CNetNode*>& nodes;
    const std::vector<CDPoint>& points;
};

void SetLine(const BoundNodes& bound, std::uint32_t p, std::uint32_t r, double d, CNet::CRubberLine* out)
{
    out->from = bound.nodes[p];
    out->to = bound.nodes[r];
    out->length = d;
    out->fromPoint = bound.points[p];
    out->toPoint = bound.points[r];
}

bool AllFinite(const BoundNodes& bound, const std::vector<std::uint32_t>& nodes)
{
    return std::all_of(nodes.begin(), nodes.end(), [&](std::uint32_t node) {
        return std::isfinite(bound.points[node].x) && std::isfinite(bound.points[node].y);
    });
}

// The closest pair between two sets of bound nodes, both walked in node order (the first pair wins
// ties); out is left alone when a set is empty. When a set's points are filed (a large group, keyed
// by node), each node of the other is looked up among them instead: the same pair, the least
// length and of the pairs at that length the first in that order.
void MinNodeBetween(const BoundNodes& bound, const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                    CNet::CRubberLine* out, const NearestPoints* filedA = nullptr,
                    const NearestPoints* filedB = nullptr)
{
    if (filedB && filedB->Usable() && AllFinite(bound, a)) {
        double best = std::numeric_limits<double>::max();
        for (const std::uint32_t p : a) {
            const NearestPoints::Found found = filedB->Nearest(bound.points[p]);
            if (found.index != NearestPoints::npos && found.length < best) {
                best = found.length;
                SetLine(bound, p, static_cast<std::uint32_t>(found.index), best, out);
            }
        }
        return;
    }
    if (filedA && filedA->Usable() && AllFinite(bound, b)) {
        // Per node of b, its nearest in a; of the least, the one whose node of a comes first (the
        // points are keyed by node, and a rises).
        double best = std::numeric_limits<double>::max();
        std::size_t from = NearestPoints::npos, to = b.size();
        for (std::size_t j = 0; j < b.size(); ++j) {
            const NearestPoints::Found found = filedA->Nearest(bound.points[b[j]]);
            if (found.index == NearestPoints::npos)
                continue;
            if (found.length < best || (found.length == best && found.index < from)) {
                best = found.length;
                from = found.index;
                to = j;
            }
        }
        if (from != NearestPoints::npos)
            SetLine(bound, static_cast<std::uint32_t>(from), b[to], best, out);
        return;
    }
    double best = std::numeric_limits<double>::max();
    for (const std::uint32_t p : a) {
        for (const std::uint32_t r : b) {
            const double d = bound.points[p].GetMLength(bound.points[r]);
            if (d < best) {
                best = d;
                SetLine(bound, p, r, d, out);
            }
        }
    }
}

// A net of this many nodes keeps what its tour found for the next: a small net is toured whole
// for less than the kept state costs.
std::atomic<std::size_t> g_keptTourNodes{256};

} // namespace

void CNet::SetKeptTourNodes(std::size_t nodes)
{
    g_keptTourNodes.store(std::max<std::size_t>(nodes, 1), std::memory_order_relaxed);
}

void CNet::ForgetTourState()
{
    m_tourState.reset();
    m_reboundNodes.clear();
}

double CNet::GetNetLength() const
{
    if (m_Nodes.empty())
        return 0.0;
    double length = 0.0;
    for (CNetLine* group : m_Nodes.front()->GetNetLines())
        length += group->GetLength();
    return length;
}

void CNet::GetMinNode(int a, int b, CRubberLine* out) const
{
    if (!out)
        return;
    std::vector<CNetNode*> nodes;
    std::vector<CDPoint> points;
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    for (const auto& n : m_Nodes) {
        if (!n->GetTer())
            continue;
        const auto i = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back(n.get());
        points.push_back(n->GetTer()->GetPoint());
        if (n->GetGroup() == a)
            first.push_back(i);
        if (n->GetGroup() == b)
            second.push_back(i);
    }
    MinNodeBetween(BoundNodes{nodes, points}, first, second, out);
}

CDRect CNet::MakeTour(DocumentServices* doc)
{
    return MakeTour(std::make_shared<NetReach>(doc));
}

CDRect CNet::MakeTour(const std::shared_ptr<NetReach>& reach)
{
    // A state kept from an earlier tour is made again here or dropped.
    std::unique_ptr<TourState> state = std::move(m_tourState);
    if (!state)
        state = std::make_unique<TourState>();
    m_reboundNodes.clear();
    const int count = GroupAllNodes(reach, *state);
    const bool keep = state->bound.size() >= g_keptTourNodes.load(std::memory_order_relaxed);
    // The groups are kept for the next tour where nodes are found by terminal and the sets they
    // reach are not too many to count.
    if (keep && !state->boundOf.empty())
        state->grouped = state->nodeGroups.Build(
            state->groups, count,
            [&](std::uint32_t i, std::vector<std::uint32_t>& out) { state->Reached(*reach, i, out); },
            8 * state->bound.size() + 4096);
    JoinGroups(state->bound, state->points, state->groups, count, keep ? state.get() : nullptr);
    if (keep)
        m_tourState = std::move(state);
    return m_rcBound;
}

CDRect CNet::MakeTour(const std::shared_ptr<NetReach>& reach, const platform::AddressSet<const CTer*>& moved)
{
    const int count = m_tourState && m_tourState->reach == reach ? GroupChangedNodes(reach, moved) : -1;
    if (count < 0)
        return MakeTour(reach);
    JoinGroups(m_tourState->bound, m_tourState->points, m_tourState->groups, count, m_tourState.get());
    // What the tour was made from is known only as what changed: a check of the inputs finds it
    // stale, and the tour is made whole then.
    m_toured = false;
    return m_rcBound;
}

int CNet::GroupAllNodes(const std::shared_ptr<NetReach>& reach, TourState& state)
{
    state.Clear();
    state.reach = reach;
    const bool kept = m_Nodes.size() >= g_keptTourNodes.load(std::memory_order_relaxed);
    // 1. The bound nodes and their terminals' copper groups, on any layer.
    // What the tour is made from is digested on the way, as TourInputs digests it: the tour leaves
    // the terminals and groups as they are.
    TourDigest digest;
    const std::function<void(std::uint64_t)> mix = [&digest](std::uint64_t value) { digest.Mix(value); };
    if (kept)
        state.boundOf.assign(m_Nodes.size(), TourState::npos);
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        CNetNode* n = m_Nodes[i].get();
        n->SetGroup(0);
        CTer* ter = n->GetTer();
        digest.Mix(reinterpret_cast<std::uintptr_t>(ter));
        if (!ter) {
            n->SetNetLines({}, nullptr);
            continue;
        }
        digest.Mix(std::bit_cast<std::uint64_t>(ter->GetPoint().x));
        digest.Mix(std::bit_cast<std::uint64_t>(ter->GetPoint().y));
        n->GatherNetLines(reach, mix);
        digest.Mix(0xFFu);
        if (kept)
            state.boundOf[i] = static_cast<std::uint32_t>(state.bound.size());
        state.bound.push_back(n);
        state.ters.push_back(ter);
        state.points.push_back(ter->GetPoint());
    }
    m_tourInputs = digest.value;
    m_toured = true;

    // 2. Nodes that reach a common copper group through vias and holes, directly or through other
    // nodes, form one group; groups are numbered from 1 in the order of their first node.
    const std::size_t count = state.bound.size();
    state.groups.assign(count, 0);
    state.setsAt.assign(count, 0);
    state.setsCount.assign(count, 0);
    for (std::uint32_t i = 0; i < count; ++i)
        state.ReadSets(i, *reach);
    if (kept) {
        state.boundByTer.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            // A terminal bound to two nodes is no key to either: such a net is toured whole.
            if (!state.boundByTer.emplace(state.ters[i], i).second) {
                state.boundOf.clear();
                break;
            }
    }
    return state.Group(*reach);
}

int CNet::GroupChangedNodes(const std::shared_ptr<NetReach>& reach,
                            const platform::AddressSet<const CTer*>& moved)
{
    TourState& state = *m_tourState;
    if (state.boundOf.size() != m_Nodes.size() || !state.grouped)
        return -1;
    // The nodes bound again and those whose terminals joined or left a group; a node bound or
    // unbound since changes the list of bound nodes, which is made whole.
    std::vector<std::uint32_t> changed;
    for (const std::uint32_t node : m_reboundNodes) {
        const std::uint32_t i = state.boundOf[node];
        if ((i != TourState::npos) != (m_Nodes[node]->GetTer() != nullptr))
            return -1;
        if (i != TourState::npos)
            changed.push_back(i);
    }
    m_reboundNodes.clear();
    for (const CTer* ter : moved)
        if (const auto it = state.boundByTer.find(ter); it != state.boundByTer.end())
            changed.push_back(it->second);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    const std::function<void(std::uint64_t)> none = [](std::uint64_t) {};
    // The sets each changed node had, for the groups it leaves (the sets read before stay in the
    // list until it is next made small).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> before;
    before.reserve(changed.size());
    for (const std::uint32_t i : changed)
        before.emplace_back(state.setsAt[i], state.setsCount[i]);
    for (const std::uint32_t i : changed) {
        CNetNode* n = state.bound[i];
        CTer* ter = n->GetTer();
        if (ter != state.ters[i]) {
            if (const auto it = state.boundByTer.find(state.ters[i]); it != state.boundByTer.end() && it->second == i)
                state.boundByTer.erase(it);
            if (!state.boundByTer.emplace(ter, i).second)
                return -1;
            state.ters[i] = ter;
        }
        state.points[i] = ter->GetPoint();
        n->GatherNetLines(reach, none);
        state.setsLeft += state.setsCount[i];
        state.ReadSets(i, *reach);
    }
    NetReach& sets = *reach;
    state.nodeGroups.Change(
        changed,
        [&](std::uint32_t i, std::vector<std::uint32_t>& out) {
            const auto at = static_cast<std::size_t>(std::lower_bound(changed.begin(), changed.end(), i) - changed.begin());
            sets.SetsReached(state.sets.data() + before[at].first, before[at].second, out);
        },
        [&](std::uint32_t i, std::vector<std::uint32_t>& out) { state.Reached(sets, i, out); },
        // A group that may have come apart is walked as the whole grouping walks the net, on the
        // reach's own marks: no set is looked up, and a walk stops at sets walked before.
        NodeGroups::Walk{[&] { sets.BeginTour(); },
                         [&](std::uint32_t place, std::uint32_t i, std::vector<std::uint32_t>& fresh,
                             std::vector<std::uint32_t>& met) {
                             const std::function<void(std::size_t, std::size_t)> join =
                                 [&](std::size_t, std::size_t other) { met.push_back(static_cast<std::uint32_t>(other)); };
                             for (std::uint32_t k = 0; k < state.setsCount[i]; ++k)
                                 sets.ReachSet(place, state.sets[state.setsAt[i] + k], join, fresh);
                         }});
    if (2 * state.setsLeft > state.sets.size())
        state.DropLeftSets();
    // Only nodes whose group or its number changed are written: most of a large net's keep theirs.
    for (const std::uint32_t i : state.nodeGroups.Renumbered()) {
        const int number = state.nodeGroups.NumberOf(i);
        if (state.groups[i] != number) {
            state.groups[i] = number;
            state.bound[i]->SetGroup(number);
        }
    }
    return state.nodeGroups.Count();
}

void CNet::JoinGroups(const std::vector<CNetNode*>& nodes, const std::vector<CDPoint>& points,
                      const std::vector<int>& groups, int count, TourState* kept)
{
    const BoundNodes bound{nodes, points};
    // The last join's findings serve this one only where its state went on from it.
    const bool fromLast = kept && kept->joined;
    if (kept)
        kept->joined = false;
    NodeGroups* grouped = kept && kept->grouped ? &kept->nodeGroups : nullptr;
    std::vector<std::shared_ptr<NearestPoints>> filed; // per group, its points where filed now
    // 3. The old rubber lines go.
    DeleteRubberLines();

    // 4. New ones.
    const std::size_t n = static_cast<std::size_t>(count);
    if (n == 1) {
        m_nType = 1;
    } else if (n >= 2 && n == nodes.size()) {
        // No two terminals joined: a nearest-neighbour tour from the terminal nearest the origin.
        m_nType = 0;
        std::vector<bool> visited(n, false);
        std::size_t current = 0;
        for (std::size_t i = 1; i < n; ++i) {
            const CDPoint& p = points[i];
            const CDPoint& c = points[current];
            if (p.x + p.y < c.x + c.y)
                current = i;
        }
        visited[current] = true;
        for (std::size_t step = 1; step < n; ++step) {
            std::size_t next = n;
            double best = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                if (visited[i])
                    continue;
                const double d = points[current].GetMLength(points[i]);
                if (next == n || d < best) {
                    next = i;
                    best = d;
                }
            }
            auto line = std::make_unique<CRubberLine>();
            line->chosen = 0;
            line->from = nodes[current];
            line->to = nodes[next];
            line->fromPoint = points[current];
            line->toPoint = points[next];
            m_RubberLines.push_back(std::move(line));
            visited[next] = true;
            current = next;
        }
    } else if (n >= 2) {
        // Per group (from 1) its bound nodes, rising: those the kept groups hold, or found here.
        std::vector<std::vector<std::uint32_t>> own;
        std::vector<const std::vector<std::uint32_t>*> members(n + 1, nullptr);
        if (grouped) {
            for (std::size_t g = 1; g <= n; ++g)
                members[g] = &grouped->Members(static_cast<int>(g));
        } else {
            own.resize(n + 1);
            for (std::uint32_t i = 0; i < nodes.size(); ++i)
                own[static_cast<std::size_t>(groups[i])].push_back(i);
            for (std::size_t g = 1; g <= n; ++g)
                members[g] = &own[g];
        }
        // Per group, the last join's number of the same group where none of its nodes joined, left
        // or was read again since, or 0. Groups are numbered by their first node, so such groups
        // keep their order. Large groups are filed only among more than two, which finds the same
        // pairs: the last join's count is asked to be on the same side anyway.
        std::vector<std::size_t> was(n + 1, 0);
        const std::size_t lastCount = fromLast ? kept->joinCount : 0;
        if (fromLast && grouped && (lastCount > 2) == (n > 2))
            for (std::size_t g = 1; g <= n; ++g)
                if (!grouped->Changed(static_cast<int>(g)))
                    was[g] = kept->joinNumber[grouped->IdOf(static_cast<int>(g))];
        // A group of many terminals (a ground pour's) has its points filed once for all the pairs
        // it is in, and kept for the next join: a group that a few nodes joined or left since has
        // those taken out and put in again. A filing finds what the walk finds, so whether a pair
        // is filed is a matter of speed only: a large group met by many single terminals is filed.
        filed.assign(n + 1, nullptr);
        const auto filedOf = [&](std::size_t g) -> const NearestPoints* {
            if (filed[g] || members[g]->size() < kFiledTerminals || n <= 2)
                return filed[g].get();
            if (grouped)
                filed[g] = kept->FiledAgain(static_cast<int>(g), points);
            if (!filed[g]) {
                std::vector<CDPoint> filedPoints;
                filedPoints.reserve(members[g]->size());
                for (const std::uint32_t i : *members[g])
                    filedPoints.push_back(points[i]);
                filed[g] = std::make_shared<NearestPoints>(std::move(filedPoints), *members[g]);
            }
            return filed[g].get();
        };
        const auto worth = [&](std::size_t g) {
            return members[g]->size() >= kFiledTerminals &&
                   members[g]->size() * (nodes.size() - members[g]->size()) >= kFiledPairs;
        };
        // The index of pair (a, b), a < b, among the pairs of `groups` groups: the count of pairs
        // before row a plus b - a - 1.
        const auto index = [](std::size_t groupCount, std::size_t a, std::size_t b) {
            return (a - 1) * groupCount - (a - 1) * a / 2 + (b - a - 1);
        };
        const auto between = [&](std::size_t a, std::size_t b) {
            CRubberLine line;
            line.chosen = 1;
            const bool many = members[a]->size() * members[b]->size() >= kFiledPairs;
            MinNodeBetween(bound, *members[a], *members[b], &line, many || worth(a) ? filedOf(a) : nullptr,
                           many || worth(b) ? filedOf(b) : nullptr);
            return line;
        };
        // Candidates for every pair of groups, a = 1 .. n-1, b = a+1 .. n, and their lengths apart
        // for the choice, which reads them all. Where every group the last join had keeps its
        // number, its candidates are taken as they lie and only those of changed groups found again.
        std::vector<CRubberLine> candidates;
        std::vector<double> lengths;
        bool inPlace = lastCount == n && kept->joinCandidates.size() == n * (n - 1) / 2 &&
                       kept->joinLengths.size() == kept->joinCandidates.size();
        for (std::size_t g = 1; inPlace && g <= n; ++g)
            inPlace = was[g] == 0 || was[g] == g;
        if (inPlace) {
            candidates = std::move(kept->joinCandidates);
            lengths = std::move(kept->joinLengths);
            for (std::size_t a = 1, i = 0; a < n; ++a) {
                for (std::size_t b = a + 1; b <= n; ++b, ++i) {
                    if (was[a] == 0 || was[b] == 0) {
                        candidates[i] = between(a, b);
                        lengths[i] = candidates[i].length;
                    }
                }
            }
        } else {
            candidates.reserve(n * (n - 1) / 2);
            lengths.reserve(n * (n - 1) / 2);
            for (std::size_t a = 1; a < n; ++a) {
                for (std::size_t b = a + 1; b <= n; ++b) {
                    if (was[a] != 0 && was[b] > was[a])
                        candidates.push_back(kept->joinCandidates[index(lastCount, was[a], was[b])]);
                    else
                        candidates.push_back(between(a, b));
                    lengths.push_back(candidates.back().length);
                }
            }
        }
        std::vector<bool> chosen(candidates.size(), false);
        if (n == 2) {
            chosen[0] = true;
        } else {
            // Each group k = 1 .. n-1 takes its shortest candidate not yet taken (the first on ties).
            for (std::size_t k = 1; k < n; ++k) {
                std::size_t best = candidates.size();
                auto consider = [&](std::size_t i) {
                    if (!chosen[i] && (best == candidates.size() || lengths[i] < lengths[best]))
                        best = i;
                };
                for (std::size_t a = 1; a < k; ++a)
                    consider(index(n, a, k));
                for (std::size_t b = k + 1; b <= n; ++b)
                    consider(index(n, k, b));
                chosen[best] = true;
            }
            // That rule can close a loop and leave a group out. Then the lines become a minimum
            // spanning tree over the same candidates instead, shorter first, candidate order on ties.
            DisjointSets joined(n + 1);
            std::size_t unions = 0;
            for (std::size_t a = 1, i = 0; a < n; ++a)
                for (std::size_t b = a + 1; b <= n; ++b, ++i)
                    if (chosen[i] && joined.Unite(a, b))
                        ++unions;
            if (unions != n - 1) {
                // Lengths are finite (a pair of no finite length keeps 0), so length then place
                // orders the candidates strictly, and the tree a walk of them in that order makes
                // (shortest first, candidate order on ties) is the one tree least in it: grown
                // from group 1, each time by the least candidate out of the tree.
                std::fill(chosen.begin(), chosen.end(), false);
                const auto less = [&](std::size_t x, std::size_t y) {
                    return lengths[x] < lengths[y] || (lengths[x] == lengths[y] && x < y);
                };
                const std::size_t none = candidates.size();
                std::vector<std::size_t> link(n + 1, none); // per group out of the tree, its least candidate to it
                std::vector<bool> inTree(n + 1, false);
                std::size_t added = 1;
                for (std::size_t step = 1; step < n; ++step) {
                    inTree[added] = true;
                    std::size_t next = 0;
                    for (std::size_t g = 1; g <= n; ++g) {
                        if (inTree[g])
                            continue;
                        const std::size_t i = added < g ? index(n, added, g) : index(n, g, added);
                        if (link[g] == none || less(i, link[g]))
                            link[g] = i;
                        if (next == 0 || less(link[g], link[next]))
                            next = g;
                    }
                    chosen[link[next]] = true;
                    added = next;
                }
            }
        }
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (chosen[i])
                m_RubberLines.push_back(std::make_unique<CRubberLine>(candidates[i]));
        }
        // Kept for the next join where they are few enough to keep, and the groups are kept.
        if (grouped && candidates.size() <= kKeptCandidates) {
            kept->joinCount = n;
            kept->joinNumber.assign(grouped->IdCount(), 0);
            for (std::size_t g = 1; g <= n; ++g)
                kept->joinNumber[grouped->IdOf(static_cast<int>(g))] = g;
            kept->joinCandidates = std::move(candidates);
            kept->joinLengths = std::move(lengths);
            kept->joined = true;
        }
    }
    if (kept && !kept->joined) {
        kept->joinCount = 0;
        kept->joinNumber.clear();
        kept->joinCandidates.clear();
        kept->joinLengths.clear();
    }
    if (grouped) {
        // The points filed now are kept; those of a group that changed and was not filed now no
        // longer hold, nor those of groups gone.
        kept->filedById.resize(grouped->IdCount());
        for (const std::uint32_t id : grouped->Retired())
            kept->filedById[id].reset();
        for (int g = 1; g <= grouped->Count(); ++g) {
            const std::uint32_t id = grouped->IdOf(g);
            if (static_cast<std::size_t>(g) < filed.size() && filed[static_cast<std::size_t>(g)])
                kept->filedById[id] = filed[static_cast<std::size_t>(g)];
            else if (grouped->Changed(g))
                kept->filedById[id].reset();
        }
        grouped->MarkSeen();
    }

    // 5. Bounds of the lines, grown a little so that they are never empty.
    m_rcBound.SetRectEmpty();
    for (const auto& line : m_RubberLines) {
        CDRect r(line->fromPoint, line->toPoint);
        r.NormalizeRect();
        m_rcBound |= r;
    }
    m_rcBound.InflateRect(0.2);
    // A group changed from now on carries a stamp this tour has not seen.
    CNetLine::BeginEpoch();
}

std::uint64_t CNet::TourInputs() const
{
    TourDigest digest;
    for (const auto& node : m_Nodes) {
        const CTer* ter = node->GetTer();
        digest.Mix(reinterpret_cast<std::uintptr_t>(ter));
        if (!ter)
            continue;
        digest.Mix(std::bit_cast<std::uint64_t>(ter->GetPoint().x));
        digest.Mix(std::bit_cast<std::uint64_t>(ter->GetPoint().y));
        for (CTer::NetLinePos pos = const_cast<CTer*>(ter)->GetFirstNetLinePos(); pos;) {
            const CNetLine* group = const_cast<CTer*>(ter)->GetNextNetLine(pos);
            digest.Mix(reinterpret_cast<std::uintptr_t>(group));
            if (group)
                digest.Mix(group->GetStamp());
        }
        digest.Mix(0xFFu);
    }
    return digest.value;
}

bool CNet::IsTourCurrent() const
{
    if (!m_toured)
        return false;
    // A terminal is found by its net id when the groups it reaches change.
    for (const auto& node : m_Nodes)
        if (const CTer* ter = node->GetTer(); ter && ter->GetNetID() != m_nID)
            return false;
    return TourInputs() == m_tourInputs;
}
