#pragma once
// Net: one signal of the board's net list. A name and its nodes (part reference and pin number),
// each node bound to a board terminal once the document offers the terminals; the rubber lines
// that show the net's unrouted connections between copper groups; the net compare of the design
// check; and the net's text in the net-list dialects of other tools (NetDialect).
//
// Only ID, type and name are stored in the board file; nodes and rubber lines are rebuilt.

#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "platform/AddressHash.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

class CArchive;
class CNetLine;
class CPart;
class NetReach;
class CTer;
class DocumentServices;

namespace platform {
class DrawContext;
}

class CNet
{
public:
    // A part reference and a pin number, and the terminal and copper groups found for them.
    class CNetNode
    {
    public:
        // Unbound; the strings are taken as given.
        CNetNode(std::string reference, std::string pin);
        // The reference of the terminal's part (empty for a loose terminal) and the terminal's
        // number; the terminal is bound.
        explicit CNetNode(CTer* ter);

        // Reference and pin both equal, without case (CP932 rules: u1/A equals U1/a).
        bool operator==(const CNetNode& other) const;

        const std::string& GetRefName() const { return m_strRef; }
        const std::string& GetPinName() const { return m_strPin; }
        // What the net-list texts name: the reference of the bound terminal's part and the
        // terminal's number; the node's own reference and pin when it is not bound to a part's
        // terminal.
        std::string GetTerRefName() const;
        std::string GetTerPinName() const;
        CTer* GetTer() const { return m_pTer; }
        void SetTer(CTer* ter) { m_pTer = ter; }
        int GetGroup() const { return m_nGroup; }
        void SetGroup(int group) { m_nGroup = group; }
        // Every copper group reachable from the terminal, as the last MakeTour found them: the
        // terminal's own groups and those joined to them through vias and holes, each once, in the
        // order in which CNetLine::GetAllNetLine from each of the terminal's groups in turn lists
        // them. Made when asked for: the nodes of a pass share what the pass found.
        std::vector<CNetLine*> GetNetLines() const;
        // What a tour found: the terminal's groups and the reach of the groups of the pass.
        void SetNetLines(std::vector<CNetLine*> groups, std::shared_ptr<const NetReach> reach);
        // SetNetLines with the groups the bound terminal is on now, mixed into the digest as
        // CNet::TourInputs mixes them. The record of the last tour is filled again where no copy
        // of the node shares it: a tour of a large net allocates nothing per node.
        void GatherNetLines(const std::shared_ptr<const NetReach>& reach, const std::function<void(std::uint64_t)>& mix);
        // The terminal's own groups at the last tour.
        const std::vector<CNetLine*>& TerNetLines() const;

    private:
        // The part that holds the terminal, or null for none or a loose terminal.
        static const CPart* PartOf(const CTer* ter);
        static std::string PartRefOf(const CTer* ter);

        int m_nGroup = 0;
        std::string m_strRef;
        std::string m_strPin;
        CTer* m_pTer = nullptr; // not owned
        // What the last tour found for a bound node: the terminal's groups (not owned) and the
        // groups they reach. Apart, so that the many unbound nodes of a large list stay small.
        struct Reached
        {
            std::vector<CNetLine*> groups;
            std::shared_ptr<const NetReach> reach;
        };
        std::shared_ptr<Reached> m_reached; // shared by copies of the node: filled again only alone
    };

    // One unrouted connection between two nodes of the net.
    struct CRubberLine
    {
        std::uint8_t chosen = 0;  // 1 between copper groups, 0 on a tour of unjoined terminals
        CNetNode* from = nullptr; // nodes of the same net; not owned
        CNetNode* to = nullptr;
        double length = 0.0; // Manhattan length, for lines between groups
        CDPoint fromPoint;
        CDPoint toPoint;
    };

    using NodeList = std::vector<std::unique_ptr<CNetNode>>;
    using RubberLineList = std::vector<std::unique_ptr<CRubberLine>>;

    // ID 0, type 0, empty name and lists.
    CNet();
    // ID 0, type 0, the given name.
    explicit CNet(const std::string& name);
    // ID, type and name, and copies of the other's nodes (bound to the same terminals). Rubber
    // lines, colour, bounds and the marked flag are not copied.
    CNet(const CNet& other);
    // As the copy constructor; this net's own nodes and rubber lines are deleted first (the rubber
    // lines named the old nodes). Colour, bounds and the marked flag stay.
    CNet& operator=(const CNet& other);
    ~CNet();

    std::uint32_t GetID() const { return m_nID; }
    void SetID(std::uint32_t id) { m_nID = id; }
    // 1 when every bound terminal lies on one copper group, 0 when no two are joined (MakeTour).
    int GetType() const { return m_nType; }
    const std::string& GetNetName() const { return m_strName; }
    void SetNetName(const std::string& name) { m_strName = name; }
    COLORREF GetColor() const { return m_Color; }
    void SetColor(COLORREF color) { m_Color = color; }
    // The mark of one net-compare pass.
    void SetMaker() { m_nMarked = 1; }
    void ResetMaker() { m_nMarked = 0; }
    int IsMarked() const { return m_nMarked; }

    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    const NodeList& GetNodes() const { return m_Nodes; }
    // The node at a 0-based index, or null past the end.
    CNetNode* GetNode(int index) const;
    // Reference and pin of the node at a 0-based index; an index past the end leaves both as they are.
    void GetNetNode(int index, std::string& ref, std::string& pin) const;
    const RubberLineList& GetRubberLines() const { return m_RubberLines; }
    // The rectangle of the rubber lines as the last MakeTour left it.
    const CDRect& GetBoundingRect() const { return m_rcBound; }

    // Deletes every node and every rubber line.
    void DeleteContents();

    // --- Terminals ---
    // Binds the terminal to the first node of its part's reference and its number, and gives the
    // terminal this net's ID; false (nothing changed) when no node matches.
    bool SetPartTer(CTer* ter);
    // As SetPartTer, where the caller knows the first matching node: its place in GetNodes().
    void SetPartTerAt(std::size_t node, CTer* ter);
    // Unbinds the node at that place in GetNodes(); the next tour reads it again.
    void UnbindNode(std::size_t node);
    // Unbinds every node.
    void ResetPartTer();
    // Appends a node made from the terminal, even when an equal node is already there.
    void AddTailPartTer(CTer* ter);

    // --- Net compare ---
    // More than one node.
    bool CheckNet() const;
    // Marks this net and the first unmarked listed net that has exactly this net's nodes.
    bool CheckNet(const std::vector<CNet*>& nets);
    // The difference report against the listed nets: "=== " the nodes on none of them, then per
    // listed net that shares a node "!!! " the shared nodes and "### " its other nodes.
    void GetSameNet(const std::vector<CNet*>& nets, std::vector<std::string>& report) const;
    // Removes repeated nodes; whether any was removed.
    bool DupCorrection();
    // When the other net shares a node with this one, adds the line that tells the user to `said`
    // and takes over the other's nodes (the caller then deletes the other net); false when they
    // share none. The caller shows what a whole read merged at once.
    bool DupCorrection(CNet* other, std::vector<std::string>& said);

    // --- Copper and rubber lines ---
    // The copper length of the first node's copper groups; 0 without nodes.
    double GetNetLength() const;
    // Groups the bound terminals by copper and joins the groups with rubber lines; the bounds.
    CDRect MakeTour(DocumentServices* doc);
    // MakeTour with the groups reached through vias and holes found by `reach`, which the tours of
    // a pass share (NetReach: one walk of the board's groups for all of them).
    CDRect MakeTour(const std::shared_ptr<NetReach>& reach);
    // MakeTour where the caller knows what changed since this net's last tour: the nodes bound
    // again since (SetPartTerAt, UnbindNode) and the terminals in `moved`, which joined or left a
    // group; the reach is the one that tour had, or the tour is made whole. A large net reads again
    // only those nodes: a ground net of thousands of terminals is toured for one part moved at
    // the cost of that part. The lines are those a whole tour makes.
    CDRect MakeTour(const std::shared_ptr<NetReach>& reach, const platform::AddressSet<const CTer*>& moved);
    // Nets of at least this many nodes keep what their tour found for the next (256 unless set).
    static void SetKeptTourNodes(std::size_t nodes);
    // Whether the last tour was made from what the net is now: its nodes bound to the same
    // terminals at the same places, each terminal of this net and linked to the same copper groups,
    // none of which changed since (CNetLine::GetStamp). Groups reached only through vias and holes
    // are the caller's to look at.
    bool IsTourCurrent() const;

    // --- Board-file record: ID, type, name ---
    void Serialize(CArchive& ar, int version);
    void DataWrite(CArchive& ar) const;
    // A record cut short throws ArchiveError and leaves the net as it was.
    void DataRead(CArchive& ar, int version);

    // Appends a node of that reference and pin, even when an equal node is already there (for a
    // reader that keeps its own index of the nodes, NetDialect::MakeNet).
    CNetNode* AddTailNode(std::string reference, std::string pin);

protected:
    // The node equal to reference and pin (both trimmed), appended when absent.
    CNetNode* SetRefPin(const std::string& ref, const std::string& pin);
    // Takes over the other net's nodes (an equal node is not repeated) with their terminals.
    void AddNode(const CNet* other);
    // The closest pair of nodes between two groups (the first pair on ties) into out.
    void GetMinNode(int a, int b, CRubberLine* out) const;

private:
    struct TourState;
    // The whole tour's first steps: every bound node read, grouped by the copper its terminal
    // reaches; the number of groups, and what was found in `state`.
    int GroupAllNodes(const std::shared_ptr<NetReach>& reach, TourState& state);
    // The same from the last tour's state, reading again the nodes changed since; -1 where the
    // state is no base for it.
    int GroupChangedNodes(const std::shared_ptr<NetReach>& reach,
                          const platform::AddressSet<const CTer*>& moved);
    // The rubber lines between the groups of the bound nodes, and their bounds. With `kept`, the
    // state the groups were found in: the candidate lines between groups that no node left, joined
    // or moved in since its last join are taken from that join.
    void JoinGroups(const std::vector<CNetNode*>& bound, const std::vector<CDPoint>& points,
                    const std::vector<int>& groups, int count, TourState* kept = nullptr);
    // The nodes changed in a way no noted change tells of: the next tour reads all.
    void ForgetTourState();
    void CopyNodes(const CNet& other);
    void DeleteRubberLines() { m_RubberLines.clear(); }
    // A digest of what a tour is made from (see IsTourCurrent).
    std::uint64_t TourInputs() const;

    std::uint32_t m_nID = 0;
    std::string m_strName;
    std::int32_t m_nType = 0;
    CDRect m_rcBound;
    NodeList m_Nodes;
    RubberLineList m_RubberLines;
    // TourInputs when the last tour was made; whether one was made since the nodes last changed.
    std::uint64_t m_tourInputs = 0;
    bool m_toured = false;
    // What the last tour of a large net found, for the next; the nodes bound again since.
    std::unique_ptr<TourState> m_tourState;
    std::vector<std::uint32_t> m_reboundNodes;
    COLORREF m_Color = RGB(255, 255, 255);
    int m_nMarked = 0;
};

// The nodes of a net list filed by key: equal keys exactly for nodes equal under
// CNet::CNetNode::operator== (reference and pin without case, CP932 rules). Keys are numbered from
// 0 in the order they were first added and kept in one buffer under one open-addressing table, so
// that a list of millions of nodes is filed without an allocation per node.
class CNetNodeKeys
{
public:
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    // Room for about that many keys.
    explicit CNetNodeKeys(std::size_t expected = 0) { Clear(expected); }
    // Forgets every key.
    void Clear(std::size_t expected = 0);
    // The number of the node's key, and whether the key was added now.
    std::pair<std::uint32_t, bool> Add(std::string_view ref, std::string_view pin);
    // The number of the node's key, or npos.
    std::uint32_t Find(std::string_view ref, std::string_view pin);
    // Add in two steps, for long runs of nodes: Queue makes a node's key and fetches its place in
    // the table ahead; AddQueued adds the oldest queued key and gives what Add would have given.
    void Queue(std::string_view ref, std::string_view pin);
    std::pair<std::uint32_t, bool> AddQueued();
    // As Find, for the oldest queued key.
    std::uint32_t FindQueued();
    std::size_t Size() const { return m_begin.size() - 1; }

    // The key of a node into out: the length of the folded reference, then the folded reference and
    // pin, each character's folded code in its own width (folding keeps a code's width, so two
    // different folded texts never give one key).
    static void MakeKey(std::string_view ref, std::string_view pin, std::string& out);

private:
    struct Slot
    {
        std::uint32_t tag; // high bits of the key's hash
        std::uint32_t id;  // npos: empty
    };
    struct Queued
    {
        std::size_t begin, size, hash; // the key in m_queue
    };
    // The slot holding the key, or the empty slot where it would go.
    std::size_t Probe(std::string_view key, std::size_t hash) const;
    std::pair<std::uint32_t, bool> Add(std::string_view key, std::size_t hash);
    std::string_view KeyOf(const Queued& q) const
    {
        return std::string_view(m_queue).substr(q.begin, q.size);
    }
    void Grow();

    std::string m_key;                // the key being looked up
    std::string m_text;               // every key, one after another
    std::vector<std::size_t> m_begin; // where each key starts in m_text, and the end
    std::vector<Slot> m_slots;        // a power of two, at most half full
    std::string m_queue;              // queued keys, one after another
    std::vector<Queued> m_queued;
    std::size_t m_nextQueued = 0;
};
