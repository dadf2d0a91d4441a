#pragma once
// Net binding: the board's nets from the project's net-list file. When and where the file is read,
// the read itself, the merge of nets that share a node, the binding of nets to part terminals and
// the rubber lines. It owns whether a net list is in use, the net file's time and the rubber
// lines' rectangle; the nets themselves stay on the board.

#include "document/host/HostLink.h"
#include "model/geometry/DRect.h"
#include "model/geometry/RectUnion.h"
#include "model/sheet/Sheet.h"
#include "platform/AddressHash.h"

#include <array>
#include <compare>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Board;
class BoardViewsHost;
class CNet;
class CPart;
class CSheet;
class DocumentState;
class MainFrameHost;
class NetReach;
class PlacedParts;
class ProjectHost;
class Selection;
class UndoStore;

class NetBinding
{
public:
    NetBinding(Board& board, Selection& selection, PlacedParts& parts, UndoStore& undo,
               DocumentState& state, const HostLink<ProjectHost>& projectHost,
               const HostLink<MainFrameHost>& mainFrame, const HostLink<BoardViewsHost>& views)
        : m_board(board), m_selection(selection), m_parts(parts), m_undo(undo), m_state(state),
          m_projectHost(projectHost), m_mainFrame(mainFrame), m_views(views)
    {
    }
    NetBinding(const NetBinding&) = delete;
    NetBinding& operator=(const NetBinding&) = delete;

    // Net list of the project: reread when the file changed (force: always), while nets are on.
    void ReloadNetFile(bool force);
    // Reads the text of a net-list file (path: CP932, for the message) in the dialect into a new
    // net list that replaces the document's only when it holds nets; then merges shared nodes,
    // binds the terminals and builds the rubber lines. False, with a message, when no net was found.
    bool ReadNetList(const std::string& text, int format, const std::string& path);
    // Merges every later net that shares a node (reference and pin, without case) into the earlier
    // one; adds a line per merge to `said`, in the order the merges happen.
    void MergeSharedNets(std::vector<std::string>& said);
    // Binds each net's nodes to the terminals of the part list: at once when the list holds the
    // parts it was last bound from, each as it was then, and the nets are those it bound.
    void SetNetTerminals();
    // The terminals' net ids were cleared, or the nets changed, without a binding: the next
    // SetNetTerminals binds them in full.
    void ForgetBinding()
    {
        m_boundFrom.valid = false;
        m_listKept = false;
        m_listIndexed = false;
    }
    // Copper groups, net ids and the rubber lines of every net, while nets are on. True when the
    // copper of every wiring layer was grouped (CopperGroups::MakeRubberGroup): nets on, and a
    // placed part listed.
    bool MakeRubberLines();
    // The board's wiring as its groups depend on it: the count, then each wiring layer in stack
    // order, a plane's as ~layer.
    std::vector<int> Wiring() const;
    // After a change of the settings (the layer structure, or a save that took the settings of
    // another folder): when the wiring is no longer `before`, every id, group and terminal link
    // goes, the groups of layers no longer wired too, and the copper of the wiring the board has
    // now is grouped and linked afresh, as a rebuild groups it, with the rubber lines while nets
    // are on; true then. The plated marks are the caller's.
    bool FollowWiring(const std::vector<int>& before);
    // After a user's edit: when the board changed since the rubber lines were last made (an edit,
    // an undo or a redo), the part list and the rubber lines are made again, so that parts placed,
    // unplaced or renamed and tracks routed show at once. True when they were made again, here or
    // by the end of a step since the last call (the views repaint GetReplacedRect then).
    // Cheap when nothing changed; waits while a selection or a long operation is open.
    bool FollowBoard();
    // The end of a step (no selection open): the part list and the rubber lines made again when
    // the board changed since they were last made, as FollowBoard does, so that nothing reads
    // stale lines or terminal links; the next FollowBoard says so. True when they were made, with
    // the copper without an id on every wiring layer grouped on the way (MakeRubberLines).
    bool FollowStep();
    // Where the lines lay that the ends of steps replaced since FollowBoard last ran (what the
    // views may still show); FollowBoard empties it.
    const CDRect& GetReplacedRect() const { return m_replacedRect; }
    // The net at a 0-based position of the list, or null.
    CNet* GetNetAt(int index) const;
    // The name of the first net with the id, or "未定義".
    std::string GetNetName(int id) const;
    // The net file's time when it was last looked at, to the nanosecond where the file system
    // keeps it: a file written again within the same second still counts as newer.
    struct NetFileTime
    {
        std::time_t seconds = 0;
        long nanoseconds = 0;
        auto operator<=>(const NetFileTime&) const = default;
    };
    void SetNetFileTime(const NetFileTime& time) { m_netFileTime = time; }
    bool IsNetFileNewer(const NetFileTime& time) const { return time > m_netFileTime; }
    // Where the board's net-list file is looked for (beside the schematic project or the board).
    std::string GetNetFilePath() const;
    // Nets on: the last reload or open that found the board's work saw a net list in use.
    bool IsNetsOn() const { return m_bProjectNet != 0; }
    bool IsProjectNetList() const { return m_bProjectNet != 0; }
    // What the project's work says when the board opens; the nets colour the board once read.
    void SetProjectNetList(bool inUse) { m_bProjectNet = inUse ? 1 : 0; }
    const CDRect& GetRubberRect() const { return m_rubberRect; }
    // Whether the rubber lines were made for the board as it stands (else the next follow makes them).
    bool AreLinesCurrent() const;

private:
    void SetNetsOn(bool on);
    // A file that could not be opened or read: said, nets off, and the views shown without them.
    void FailedToRead(const std::string& path, const std::string& reason);
    // The common tail of a read on the document's present list; what the merges said is shown in
    // one box at its end.
    void BindNets();
    // The lines made again when stale and nets are on; true when made. grouped: whether
    // MakeRubberLines grouped every wiring layer.
    bool RemakeWhenStale(bool* grouped = nullptr);

    Board& m_board;
    Selection& m_selection;
    PlacedParts& m_parts;
    UndoStore& m_undo;
    DocumentState& m_state;
    const HostLink<ProjectHost>& m_projectHost;
    const HostLink<MainFrameHost>& m_mainFrame;
    const HostLink<BoardViewsHost>& m_views;
    NetFileTime m_netFileTime;
    std::uint8_t m_bProjectNet = 0;
    CDRect m_rubberRect;
    CDRect m_replacedRect;                 // see GetReplacedRect
    bool m_remadeUnfollowed = false;       // made again by a step's end since FollowBoard last ran
    std::uint64_t m_madeForGeneration = 0; // the board state the rubber lines were last made for
    // The epoch of copper-group changes begun when the tours were last made (CNetLine::GetStamp),
    // and the wiring layers they were made over: a net whose terminals reach no group changed
    // since keeps its tour.
    std::uint64_t m_toursEpoch = 0;
    std::vector<std::uint8_t> m_toursLayers;
    // The groups joined through vias and holes as the last tours found them, and what they were
    // found for: the id clears and, per wiring sheet, how many groups had left its list.
    struct ReachKey
    {
        std::uint64_t idClears = 0;
        std::vector<std::pair<const CSheet*, std::uint64_t>> lists;
        bool operator==(const ReachKey&) const = default;
    };
    std::shared_ptr<NetReach> m_reach;
    ReachKey m_reachKey;
    // What the terminals were last bound from. The counts of parts stored or taken on the board's
    // via and part sheet and on the undo sheet (an edit of a part in place records it there) tell
    // that the parts listed are the same objects, unchanged.
    struct BoundFrom
    {
        std::vector<const CPart*> parts;
        std::vector<const CNet*> nets;
        std::uint64_t boardParts = 0;
        std::uint64_t recordedParts = 0;
        bool valid = false;
        bool operator==(const BoundFrom&) const = default;
    };
    BoundFrom BindingInputs() const;
    // Every net bound afresh to the terminals of the part list.
    void BindAll();
    // Only the nodes of the references of the parts stored or taken off since the last binding
    // (refs) bound again, as BindAll would bind them; false where that cannot be told exactly (a
    // node shared by two nets, a node that finds two terminals, or the rest of the list not as it
    // was: before, the list bound last, with the parts gone since among it): BindAll must run.
    bool BindChanged(const std::vector<const CPart*>& before, const std::vector<std::string>& refs,
                     const std::vector<const void*>& gone);
    // What the part logs of the via and part sheet and of the undo sheet held when taken.
    struct PartLogs
    {
        std::vector<std::string> refs;   // every reference logged on either sheet
        std::vector<const void*> gone;   // the board's parts taken off (they may be freed)
        std::vector<CPart*> stored;      // the board's parts stored since, still on it
        std::vector<CPart*> recorded;    // the undo sheet's records stored since
        bool storedKnown = false;        // whether stored and recorded hold them
    };
    // The logs since last taken; false when anything may have changed.
    bool TakePartLogs(PartLogs& logs);
    // The kept part list brought up to date from the logs of a step, and bound again where it
    // changed: false, with the logs spent and the binding forgotten, where the list cannot be
    // followed (the caller makes it whole).
    bool FollowParts();
    // The list without the parts gone, the parts stored or changed in place (those a record of the
    // undo sheet may stand for) listed, unlisted or filed anew as they are now, each at its place
    // in the board's order; touched takes the folded references of every part looked at. False
    // where an unnamed part may be involved (the list's leading unnamed parts follow the order of
    // the whole board), the list may hold a part twice, or the index cannot be made.
    bool FollowPartList(const PartLogs& logs, std::unordered_set<std::string>& touched);
    // m_listed for the kept list, and m_partKeys and m_partsByKey for the parts of the board.
    bool IndexParts();
    // After FollowPartList: the nodes of the touched references bound again to the listed parts of
    // those references, as BindChanged binds them; false where BindAll must run.
    bool BindFollowed(std::unordered_set<std::string> touched);
    // Whether BindChanged or BindFollowed may bind: no node key found two terminals at the last
    // whole binding, and no node is in two nets.
    bool BindsPieceByPiece();
    // The common tail of BindChanged and BindFollowed: the nodes of the touched references bound
    // again to the terminals of the changed parts.
    bool RebindTouched(const std::unordered_set<std::string>& touched, const std::vector<CPart*>& changed);
    // m_nodesByRef and m_keysShared for the nets as they are.
    void IndexNetRefs();
    // The counts of parts stored or taken off the board's via and part sheet and the undo sheet.
    std::pair<std::uint64_t, std::uint64_t> PartCounts() const;
    std::pair<std::uint64_t, std::uint64_t> m_listedAt; // PartCounts when the part list was made
    bool m_listKept = false; // the cached part list is the one MakeRubberLines last bound
    std::vector<CPart*> m_keptList; // that list, while no other binding took the logs since
    // While the list is followed: the listed parts, and each part of the via and part sheet by the
    // folded reference it is filed under (for a listed part the one it was bound under, which is
    // its reference now unless the logs say otherwise).
    platform::AddressSet<const CPart*> m_listed;
    platform::AddressMap<const CPart*, std::string> m_partKeys;
    std::unordered_map<std::string, std::vector<CPart*>> m_partsByKey;
    bool m_listIndexed = false;
    std::vector<CPart*> m_listedNow; // the parts the last follow put on the list
    // The stores of parts on the via and part sheet (that sheet) and the undo sheet when the logs
    // were last taken.
    CSheet::PartStoreMark m_boardStores;
    CSheet::PartStoreMark m_recordStores;
    const CSheet* m_storesSheet = nullptr;
    // The nets by id and by pointer, as positions in the list; made when first needed after a
    // whole binding (the nets change only with one).
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> m_netsById;
    platform::AddressMap<const CNet*, std::uint32_t> m_netIndex;
    bool m_netsIndexed = false;
    // What MakeRubberLines last gave the vias, listed parts and holes their ids against: the id
    // clears, the via stores, the part counts, the hole stores and the via and part sheet.
    std::array<std::uint64_t, 6> m_idsGivenAt{UINT64_MAX, 0, 0, 0, 0, 0};
    // m_rubberRect is the union of the nets' bounds as last made, which m_netRects counts.
    bool m_rubberRectKept = false;
    RectUnion m_netRects;
    BoundFrom m_boundFrom;
    bool m_rebound = true; // the terminals were bound again since the tours were last made
    // Per folded reference (CNetNodeKeys::MakeKey with no pin), the nodes of it: the position of
    // the net in the net list and of the node in the net, in list order; made when first needed
    // after a whole binding.
    struct NodePlace
    {
        std::uint32_t net;
        std::uint32_t node;
    };
    std::unordered_map<std::string, std::vector<NodePlace>> m_nodesByRef;
    bool m_netRefsIndexed = false;
    bool m_oneTerminalPerNode = false; // at the last whole binding, no node key found two terminals
    bool m_keysShared = false; // some node (reference and pin) is in two nets
    // The reference each listed part was last bound under: a part renamed in place leaves the nodes
    // of its old name.
    platform::AddressMap<const CPart*, std::string> m_boundRefs;
    // The nets bound again by BindChanged since the tours were last made.
    platform::AddressSet<const CNet*> m_retour;
    std::uint64_t m_leftMark = 0; // CNetLine::TerminalNetsLeftSince
};
