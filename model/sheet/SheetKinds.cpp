#include "model/sheet/SheetKinds.h"

#include "model/items/ItemVisit.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/services/Records.h"
#include "model/sheet/Sheet.h"

#include <array>
#include <bit>
#include <optional>
#include <stdexcept>

namespace {

// The nine kinds' entries. Each class has its overload; the table is filled through VisitKind, so
// a class without one fails to compile.

SheetKindOps KindOps(KindTag<CLine>)
{
    SheetKindOps ops = DefaultSheetKindOps<CLine>();
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        return std::make_unique<CLine>(static_cast<const CLine&>(item));
    };
    // Lines count by aperture.
    ops.countSlot = [](const CItemBase& item) { return item.GetTurretNo(); };
    return ops;
}

SheetKindOps KindOps(KindTag<CLand>)
{
    SheetKindOps ops = DefaultSheetKindOps<CLand>();
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        return std::make_unique<CLand>(static_cast<const CLand&>(item));
    };
    // Lands count by aperture.
    ops.countSlot = [](const CItemBase& item) { return item.GetTurretNo(); };
    return ops;
}

SheetKindOps KindOps(KindTag<CPart>)
{
    SheetKindOps ops = DefaultSheetKindOps<CPart>();
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        const CPart& part = static_cast<const CPart&>(item);
        auto copy = std::make_unique<CPart>(part);
        // The copper-group links of a placed board part belong to the board: the copy is not in
        // those groups, so it must not point at them.
        const CSheet* from = part.GetSheet<CSheet>();
        if (part.IsPlaced() && from && from->GetSheetType() == SHEET_BOARD_VIAPART)
            for (POSITION pos = copy->GetFirstTerPos(); pos;)
                copy->GetNextTer(pos)->RemoveAllNetLine();
        return copy;
    };
    // Parts keep the layers of their items.
    ops.takesSheetLayer = false;
    ops.stored = [](CSheet& sheet, CItemBase& item) {
        CPart& part = static_cast<CPart&>(item);
        part.RefreshItemEntries();
        // A part kept as it was taken up, or for undo or redo, is no part of the board: its
        // terminals are in no copper group (a copy of a terminal joins its original's groups, and
        // the copy above unlinks only a placed board part's). One that comes back is linked again.
        const int type = sheet.GetSheetType();
        if ((sheet.GetSheetBitType() & SHEETBIT_REPLACED) || type == SHEET_UNDO || type == SHEET_REDO)
            for (POSITION pos = part.GetFirstTerPos(); pos;)
                part.GetNextTer(pos)->RemoveAllNetLine();
        if (type != SHEET_BOARD_VIAPART)
            return;
        for (POSITION pos = part.GetFirstSurPos(); pos;)
            part.GetNextSur(pos)->MakeSurLine(false);
    };
    return ops;
}

SheetKindOps KindOps(KindTag<CArc>)
{
    SheetKindOps ops;
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        return std::make_unique<CArc>(static_cast<const CArc&>(item));
    };
    // An arc with one end marked is being stretched and stays unless every arc is to move; then
    // its marked end follows the move like a line's.
    ops.offset = [](CItemBase& item, const CDPoint& delta, int allArcs) {
        CArc& arc = static_cast<CArc&>(item);
        if (allArcs != 0 || arc.CheckStartEdge() == arc.CheckEndEdge())
            arc.OffsetInc(delta);
    };
    ops.equal = [](const CItemBase& stored, const CItemBase& given) {
        return static_cast<const CArc&>(stored) == static_cast<const CArc&>(given);
    };
    ops.mirrorX = [](CItemBase& item, double x, bool) { static_cast<CArc&>(item).MirrorX(x); };
    ops.mirrorY = [](CItemBase& item, double y, bool) { static_cast<CArc&>(item).MirrorY(y); };
    ops.rotate = [](CItemBase& item, const CDPoint& centre, double angle, bool) {
        static_cast<CArc&>(item).Rotate(centre, angle);
    };
    // Arcs count by aperture.
    ops.countSlot = [](const CItemBase& item) { return item.GetTurretNo(); };
    return ops;
}

SheetKindOps KindOps(KindTag<CVia>)
{
    SheetKindOps ops = DefaultSheetKindOps<CVia>();
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        return std::make_unique<CVia>(static_cast<const CVia&>(item));
    };
    // A via belongs to every layer it joins: it keeps its own layer number.
    ops.takesSheetLayer = false;
    // The board's via and part sheet keeps vias of all layers; copper-group ids are made again
    // there. The selection and the replaced items keep a via's ids, so that a via put back as it
    // was taken up joins its groups by them.
    ops.stored = [](CSheet& sheet, CItemBase& item) {
        if (sheet.GetSheetType() == SHEET_BOARD_VIAPART)
            static_cast<CVia&>(item).ResetLayerID();
    };
    // Vias count by via number.
    ops.countSlot = [](const CItemBase& item) { return item.GetViaNo(); };
    return ops;
}

SheetKindOps KindOps(KindTag<CText>)
{
    SheetKindOps ops;
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        return std::make_unique<CText>(static_cast<const CText&>(item));
    };
    ops.equal = [](const CItemBase& stored, const CItemBase& given) {
        return static_cast<const CText&>(stored) == static_cast<const CText&>(given);
    };
    ops.offset = [](CItemBase& item, const CDPoint& delta, int) { static_cast<CText&>(item).Offset(delta); };
    ops.rotate = [](CItemBase& item, const CDPoint& centre, double angle, bool) {
        static_cast<CText&>(item).Rotate(centre, angle);
    };
    // A whole sheet mirrored turns its texts so that they still read the right way round.
    ops.mirrorX = [](CItemBase& item, double x, bool) { static_cast<CText&>(item).MirrorX(x, true); };
    ops.mirrorY = [](CItemBase& item, double y, bool) { static_cast<CText&>(item).MirrorY(y, true); };
    // Only stroke texts use an aperture.
    ops.countSlot = [](const CItemBase& item) {
        return (item.GetType() & TEXT_STROKE) ? item.GetTurretNo() : -1;
    };
    return ops;
}

SheetKindOps KindOps(KindTag<CHole>)
{
    SheetKindOps ops = DefaultSheetKindOps<CHole>();
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        return std::make_unique<CHole>(static_cast<const CHole&>(item));
    };
    // Holes use no aperture and are not counted.
    return ops;
}

// Whether storing a surface into the sheet makes its fill (see SurfaceStored).
bool StoringMakesFill(const CSheet& sheet, const CSur& sur)
{
    return !(sheet.GetSheetBitType() & SHEETBIT_OWN_LAYERS) && !sur.IsNoCont();
}

// A surface stored into a sheet whose items take the sheet's layer takes it down to every outline
// item, and its fill is made for the outline it now has.
void SurfaceStored(CSheet& sheet, CItemBase& item)
{
    CSur& sur = static_cast<CSur&>(item);
    sur.RefreshOutlineEntries();
    if (!(sheet.GetSheetBitType() & SHEETBIT_OWN_LAYERS))
        sur.SetLayerNo(sheet.GetLayerNo());
    if (StoringMakesFill(sheet, sur))
        sur.MakeSurLine(true);
}

SheetKindOps KindOps(KindTag<CSur>)
{
    SheetKindOps ops;
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        return std::make_unique<CSur>(static_cast<const CSur&>(item));
    };
    ops.equal = [](const CItemBase& stored, const CItemBase& given) {
        return static_cast<const CSur&>(stored) == static_cast<const CSur&>(given);
    };
    // A surface on a sheet is saved: moved, flipped or turned, its outline's ends are joined as
    // reading its record joins them (a stretch, which moves marked ends only, aside).
    ops.offset = [](CItemBase& item, const CDPoint& delta, int) {
        CSur& sur = static_cast<CSur&>(item);
        sur.Offset(delta);
        if (!sur.CheckEdge())
            sur.JoinOutlineEnds();
    };
    ops.mirrorX = [](CItemBase& item, double x, bool fill) {
        static_cast<CSur&>(item).MirrorX(x, fill);
        static_cast<CSur&>(item).JoinOutlineEnds();
    };
    ops.mirrorY = [](CItemBase& item, double y, bool fill) {
        static_cast<CSur&>(item).MirrorY(y, fill);
        static_cast<CSur&>(item).JoinOutlineEnds();
    };
    ops.rotate = [](CItemBase& item, const CDPoint& centre, double angle, bool fill) {
        static_cast<CSur&>(item).Rotate(centre, angle, fill);
        static_cast<CSur&>(item).JoinOutlineEnds();
    };
    // The layer goes down to the outline through CSur::SetLayerNo.
    ops.takesSheetLayer = false;
    ops.stored = SurfaceStored;
    ops.merged = [](CSheet& sheet, CItemBase& item) {
        MakeSurfaceFillCurrent(sheet, static_cast<CSur&>(item));
    };
    // Surfaces count by aperture.
    ops.countSlot = [](const CItemBase& item) { return item.GetTurretNo(); };
    return ops;
}

SheetKindOps KindOps(KindTag<CTer>)
{
    SheetKindOps ops = DefaultSheetKindOps<CTer>();
    ops.copy = [](const CItemBase& item) -> std::unique_ptr<CItemBase> {
        return std::make_unique<CTer>(static_cast<const CTer&>(item));
    };
    // The terminal's number text takes the sheet's layer with it.
    ops.takesSheetLayer = false;
    ops.stored = [](CSheet& sheet, CItemBase& item) {
        if (!(sheet.GetSheetBitType() & SHEETBIT_OWN_LAYERS))
            static_cast<CTer&>(item).SetLayerNo(sheet.GetLayerNo());
    };
    return ops;
}

using KindTable = std::array<std::optional<SheetKindOps>, SHEET_KIND_COUNT>;

// The table with every kind's own entry.
KindTable BuiltInKinds()
{
    KindTable table;
    for (int index = 0; index < SHEET_KIND_COUNT; ++index)
        table[static_cast<std::size_t>(index)] = VisitKind(1 << index, [](auto tag) { return KindOps(tag); });
    return table;
}

KindTable& Table()
{
    // Filled on first use: a sheet used before the start-up already knows every kind.
    static KindTable table = BuiltInKinds();
    return table;
}

// The steps, and whether anything installed them: the start-up, or a test that sets its own.
struct InstalledNetHooks
{
    SheetNetHooks hooks;
    bool installed = false;
};

InstalledNetHooks& NetHooks()
{
    static InstalledNetHooks store;
    return store;
}

} // namespace

int SheetKindIndex(int kind)
{
    // One bit set: k & (k - 1) clears the lowest. std::has_single_bit becomes a library call per
    // look-up on processors of the baseline without a popcount instruction.
    const unsigned bits = static_cast<unsigned>(kind);
    if (kind <= 0 || kind >= (1 << SHEET_KIND_COUNT) || (bits & (bits - 1)) != 0)
        return -1;
    return std::countr_zero(static_cast<unsigned>(kind));
}

int KindOfInputCommand(int commandId)
{
    switch (commandId) {
    case ID_INPUT_LINE:
        return KIND_LINE;
    case ID_INPUT_LAND:
        return KIND_LAND;
    case ID_INPUT_TEXT:
        return KIND_TEXT;
    case ID_INPUT_PART:
        return KIND_PART;
    case ID_INPUT_ARC:
        return KIND_ARC;
    case ID_INPUT_VIA:
        return KIND_VIA;
    case ID_INPUT_HOLE:
        return KIND_HOLE;
    case ID_INPUT_SUR:
        return KIND_SUR;
    case ID_INPUT_TER:
        return KIND_TER;
    default:
        return 0;
    }
}

const SheetKindOps* FindSheetKind(int kind)
{
    const int index = SheetKindIndex(kind);
    if (index < 0)
        return nullptr;
    const auto& entry = Table()[static_cast<std::size_t>(index)];
    return entry ? &*entry : nullptr;
}

bool RegisterSheetKind(int kind, const SheetKindOps& ops)
{
    const int index = SheetKindIndex(kind);
    if (index < 0)
        return false;
    Table()[static_cast<std::size_t>(index)] = ops;
    return true;
}

void RegisterSheetKinds()
{
    Table() = BuiltInKinds();
}

void MakeSurfaceFillCurrent(CSheet& sheet, CSur& sur)
{
    // Where storing has just made the fill, it is already current for this very outline and is
    // only marked so.
    if (StoringMakesFill(sheet, sur))
        sur.ModifyType(SUR_FILLED, SUR_FILLED);
    else
        sur.MakeSurLine(false);
}

std::vector<int> MissingSheetKinds()
{
    std::vector<int> missing;
    for (int index = 0; index < SHEET_KIND_COUNT; ++index) {
        const int kind = 1 << index;
        const SheetKindOps* ops = FindSheetKind(kind);
        if (!ops || !ops->copy || !ops->equal)
            missing.push_back(kind);
    }
    return missing;
}

ScopedSheetKind::ScopedSheetKind(int kind, const SheetKindOps& ops) : m_kind(kind)
{
    if (const SheetKindOps* previous = FindSheetKind(kind)) {
        m_hadPrevious = true;
        m_previous = *previous;
    }
    RegisterSheetKind(kind, ops);
}

ScopedSheetKind::~ScopedSheetKind()
{
    const int index = SheetKindIndex(m_kind);
    if (index < 0)
        return;
    auto& entry = Table()[static_cast<std::size_t>(index)];
    if (m_hadPrevious)
        entry = m_previous;
    else
        entry.reset();
}

const SheetNetHooks& GetSheetNetHooks()
{
    // A sheet changed before the start-up would keep its copper groups stale in silence.
    if (!NetHooks().installed)
        throw std::logic_error("the sheet's copper-group steps are not installed: InstallQuarnHooks must "
                               "run before sheets are changed");
    return NetHooks().hooks;
}

void SetSheetNetHooks(const SheetNetHooks& hooks)
{
    NetHooks() = {hooks, true};
}

void UninstallSheetNetHooks()
{
    NetHooks() = {};
}

ScopedSheetNetHooks::ScopedSheetNetHooks(const SheetNetHooks& hooks)
    : m_previous(NetHooks().hooks), m_wasInstalled(NetHooks().installed)
{
    NetHooks() = {hooks, true};
}

ScopedSheetNetHooks::~ScopedSheetNetHooks()
{
    NetHooks() = {m_previous, m_wasInstalled};
}
