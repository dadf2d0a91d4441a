/*
 * Builds a two-layer test board in memory and answers the document queries its sheets make. The
 * constructor scales the counts, fills the layer stack, turret and via tables, and creates the
 * top, bottom and via-and-part sheets. Build then fills those sheets from a seeded generator, and
 * Route optionally adds tracks that join the parts. Both place the parts on the same grid from
 * PartsPerRow. The static RoutedNets and PartNetList name the parts U1, U2, ... in the order Build
 * places them.
 */
#include "bench/SyntheticBoard.h"

#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "model/startup/Startup.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace {

// Track directions: the eight 45-degree steps.
constexpr double kDirs[8][2] = {{1, 0},  {0.70710678118654752, 0.70710678118654752},
                                {0, 1},  {-0.70710678118654752, 0.70710678118654752},
                                {-1, 0}, {-0.70710678118654752, -0.70710678118654752},
                                {0, -1}, {0.70710678118654752, -0.70710678118654752}};

// Every this many items one is a copy (every second copy reversed for tracks).
constexpr int kDuplicateEvery = 40;

} // namespace

SyntheticBoard::SyntheticBoard(int scale, unsigned seed, Copper copper)
{
    // The sheets need the item kinds and copper-group steps that the program's start-up installs.
    InstallQuarnHooks();
    // A zero or negative scale gives the scale-1 board; scale 4 gives 400,000 tracks and 2,000
    // parts.
    scale = std::max(scale, 1);
    m_counts.tracks *= scale;
    m_counts.vias *= scale;
    m_counts.lands *= scale;
    m_counts.texts *= scale;
    m_counts.parts *= scale;
    // Routed keeps the parts but drops all random copper, so Route's tracks are the only copper.
    if (copper == Copper::Routed)
        m_counts.tracks = m_counts.vias = m_counts.lands = m_counts.texts = 0;
    // The side grows with the square root of the scale, so the area grows with the counts: scale 4
    // gives a 600 mm square.
    m_side = 300.0 * std::sqrt(static_cast<double>(scale));

    m_stack.wireLayers = {kTop, kBottom};
    m_stack.wireCount = 2;
    // Writes the layer pair for one part-layer index into the stack.
    auto pair = [this](int index, int a, int b) {
        m_stack.partLayers[static_cast<std::size_t>(index)].layerA = static_cast<std::uint8_t>(a);
        m_stack.partLayers[static_cast<std::size_t>(index)].layerB = static_cast<std::uint8_t>(b);
    };
    pair(PL_HOLE, kHoleA, kHoleB);
    pair(PL_SILKLINE, kSilkA, kSilkB);
    pair(PL_SILKTEXT, kSilkA, kSilkB);
    pair(PL_TERM, kTermA, kTermB);
    // Tables are indexed by turret number; entry 0 stays zeroed.
    m_turrets[kTrack] = tagTURRET{TURRET_ROUND, 0.2, 0.0};
    m_turrets[kWideTrack] = tagTURRET{TURRET_ROUND, 0.3, 0.0};
    m_turrets[kPad] = tagTURRET{TURRET_ROUND, 1.2, 0.0};
    m_turrets[kSquarePad] = tagTURRET{TURRET_SQUARE, 1.6, 0.0};
    // Via number 1, which Build's vias refer to, has a 0.4 drill and kPad lands on every layer.
    tagVIA via;
    via.drill = 0.4;
    via.lands.fill(kPad);
    m_vias[1] = via;

    // Layer() and GetBoardSheet index m_sheets by layer number, so top must go in first (index 0)
    // and bottom second; the via and part sheet ends at index 2.
    auto top = std::make_unique<CSheet>(1, 0x3, kTop, this);
    top->SetSheetType(SHEET_BOARD);
    auto bottom = std::make_unique<CSheet>(2, 0x5, kBottom, this);
    bottom->SetSheetType(SHEET_BOARD);
    auto viaParts = std::make_unique<CSheet>(0, 0, LAYER_MAX, this);
    viaParts->SetSheetType(SHEET_BOARD_VIAPART);
    m_sheets.push_back(std::move(top));
    m_sheets.push_back(std::move(bottom));
    m_sheets.push_back(std::move(viaParts));
    // Build needs m_side, the tables and the sheets set above.
    Build(seed);
    if (copper == Copper::Routed)
        Route();
}

int SyntheticBoard::PartsPerRow(int parts)
{
    // Rounds the square root down: 500 parts give 22 per row and 23 rows, the last holding 16. The
    // floor of 1 keeps the pitch division and the modulo defined for zero parts.
    return std::max(1, static_cast<int>(std::sqrt(static_cast<double>(parts))));
}

std::vector<std::pair<std::string, std::vector<std::string>>> SyntheticBoard::RoutedNets(int parts)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> nets;
    auto node = [](int part, int pin) { return platform::Format("U%d(%d)", part + 1, pin); };
    // Part index 0 gives nets "U1_2" = U1(2), U1(6) and "U1_3" = U1(3), U1(7).
    for (int i = 0; i < parts; ++i)
        for (int pin : {2, 3})
            nets.push_back({platform::Format("U%d_%d", i + 1, pin), {node(i, pin), node(i, pin + 4)}});
    const int perRow = PartsPerRow(parts);
    for (int first = 0; first < parts; first += perRow) {
        std::vector<std::string> bus;
        // The last row may be short, hence the min.
        for (int i = first; i < std::min(parts, first + perRow); ++i) {
            bus.push_back(node(i, 1));
            bus.push_back(node(i, 5));
        }
        nets.push_back({platform::Format("ROW%d", first / perRow + 1), bus});
    }
    std::vector<std::string> ground;
    for (int i = 0; i < parts; ++i) {
        ground.push_back(node(i, 4));
        ground.push_back(node(i, 8));
    }
    // The nets come out as part pairs, then row buses, then GND.
    nets.push_back({"GND", ground});
    return nets;
}

void SyntheticBoard::Route()
{
    // The pins lie at (k * 2.54, 0) and (k * 2.54, 7.62) from each part's place, k = 0 .. 3; a row's
    // bus runs 2 mm above its pins, its ground rail 2 mm below: apart from the pads and from the
    // next row's bus (the rows are some 12.7 mm apart).
    const int parts = m_counts.parts;
    const int perRow = PartsPerRow(parts);
    // At scale 1 this is 280 / 22, about 12.73 mm between parts.
    const double pitch = (m_side - 20.0) / perRow;
    CSheet& top = Layer(kTop);
    CSheet& bottom = Layer(kBottom);
    // Must match the offset Build gives each part, or the tracks miss the pins.
    auto place = [&](int i) { return CDPoint(10.0 + (i % perRow) * pitch, 10.0 + (i / perRow) * pitch); };
    for (int i = 0; i < parts; ++i) {
        const CDPoint o = place(i);
        // Pins 1 to 4 lie at y 0 and pins 5 to 8 at y 7.62, so track k joins pin k + 1 to pin k +
        // 5.
        for (int k = 0; k < 4; ++k)
            top.NewLine(CDPoint(o.x + k * 2.54, o.y), CDPoint(o.x + k * 2.54, o.y + 7.62), kTrack, 0);
        // Stub from pin 1 to o.y - 2, where the row's bus runs.
        bottom.NewLine(o, CDPoint(o.x, o.y - 2.0), kTrack, 0);
        // Stub from pin 8 to o.y + 9.62, the row's rail.
        bottom.NewLine(CDPoint(o.x + 7.62, o.y + 7.62), CDPoint(o.x + 7.62, o.y + 9.62), kTrack, 0);
    }
    // The spine runs at x 5, left of the first column at x 10.
    const double spine = 5.0;
    for (int first = 0; first < parts; first += perRow) {
        const int last = std::min(parts, first + perRow) - 1;
        const CDPoint a = place(first), b = place(last);
        // All parts of a row share one y, so the bus is a straight line over the stubs' ends.
        bottom.NewLine(CDPoint(a.x, a.y - 2.0), CDPoint(b.x, b.y - 2.0), kTrack, 0);
        // Each rail starts at the spine so that the spine can join them.
        bottom.NewLine(CDPoint(spine, a.y + 9.62), CDPoint(b.x + 7.62, b.y + 9.62), kWideTrack, 0);
    }
    const double lastRail = place(parts - 1).y + 9.62;
    // With a single row the first and last rails coincide and no spine is drawn.
    if (lastRail > place(0).y + 9.62)
        bottom.NewLine(CDPoint(spine, place(0).y + 9.62), CDPoint(spine, lastRail), kWideTrack, 0);
}

SyntheticBoard::~SyntheticBoard()
{
    // Empties the sheets in the body, while every member and this object's overrides, which the
    // sheets use as their document, are still intact.
    m_sheets.clear();
}

void SyntheticBoard::Build(unsigned seed)
{
    // A fixed seed gives the same board each run; any change in the number or order of draws
    // changes every later item.
    std::mt19937 rng(seed);
    auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Points on a 0.05 mm grid, as a router places them.
    auto snap = [](double v) { return std::round(v * 20.0) / 20.0; };
    // y is drawn before x, and a land's pad before its place: the order the benchmarks' hashes
    // were first taken in.
    auto point = [&]() {
        const double y = snap(uniform(1.0, m_side - 1.0));
        const double x = snap(uniform(1.0, m_side - 1.0));
        return CDPoint(x, y);
    };
    auto inside = [this](const CDPoint& p) {
        // Keeps track ends 0.5 mm inside the board edge.
        return p.x > 0.5 && p.y > 0.5 && p.x < m_side - 0.5 && p.y < m_side - 0.5;
    };

    // Tracks: chains of 45-degree segments sharing their ends.
    for (int made = 0; made < m_counts.tracks;) {
        // The layer is chosen when a chain starts, so a whole chain lies on one layer.
        CSheet& sheet = Layer(made % 2 == 0 ? kTop : kBottom);
        const int turret = pick(4) == 0 ? kWideTrack : kTrack;
        CDPoint at = point();
        // Each chain has 3 to 10 segments and lengths of 0.5 to 4.4 mm.
        const int segments = 3 + pick(8);
        for (int s = 0; s < segments && made < m_counts.tracks; ++s) {
            const int dir = pick(8);
            const double length = 0.5 + pick(40) * 0.1;
            // Snapping makes diagonals only near 45 degrees: from (10, 10), a 1.0 step at
            // direction 1 ends at (10.7, 10.7).
            CDPoint next(snap(at.x + kDirs[dir][0] * length), snap(at.y + kDirs[dir][1] * length));
            // A skipped step keeps the same start, so the chain stays joined.
            if (!inside(next) || next == at)
                continue;
            sheet.NewLine(at, next, turret, 0);
            ++made;
            // After the 40th, 80th, ... track a copy of it is added and counted, without passing
            // the total. Copies at odd multiples (40, 120, ...) are reversed.
            if (made % kDuplicateEvery == 0 && made < m_counts.tracks) {
                CLine copy(*sheet.GetTailLine(0));
                if ((made / kDuplicateEvery) % 2)
                    copy.Swap();
                sheet.NewLine(copy);
                ++made;
            }
            at = next;
        }
    }

    for (int i = 0; i < m_counts.lands; ++i) {
        CSheet& sheet = Layer(i % 2 == 0 ? kTop : kBottom);
        // The 40th, 80th, ... lands copy their sheet's first land; the count check covers an empty
        // sheet.
        if (i % kDuplicateEvery == kDuplicateEvery - 1 && sheet.GetCount(ID_INPUT_LAND) > 0)
            sheet.NewLand(*sheet.GetHeadLand());
        else {
            // The pad is drawn before the place, keeping the draw order.
            const int turret = pick(2) ? kPad : kSquarePad;
            sheet.NewLand(point(), turret);
        }
    }

    for (int i = 0; i < m_counts.texts; ++i) {
        CSheet& sheet = Layer(i % 2 == 0 ? kTop : kBottom);
        const std::string name = platform::Format("TP%d", i);
        // Every third text gets turret kTrack; the font record is set only for stroke texts.
        CText text(name, point(), i % 3 == 0 ? kTrack : 0);
        if (text.IsStroke()) {
            LOGFONTA font{};
            font.lfHeight = 150;
            font.lfWidth = 120;
            font.lfWeight = 30;
            text.SetFontRecord(font);
        }
        text.SetSize(100);
        sheet.NewText(text);
    }

    CSheet& viaParts = ViaParts();
    for (int i = 0; i < m_counts.vias; ++i) {
        // Every 40th via copies the first via, as the lands do.
        if (i % kDuplicateEvery == kDuplicateEvery - 1 && viaParts.GetCount(ID_INPUT_VIA) > 0)
            viaParts.NewVia(*viaParts.GetHeadVia());
        else
            viaParts.NewVia(CVia(point(), 1, this, 0x3));
    }

    // Parts: an eight-pin footprint with its pads on both sides, drills, outline and names,
    // placed on a grid over the board.
    CPart proto(CDPoint(0, 0), CDRect(-1.5, -1.5, 9.12, 9.12), 8, 0, 0.0, 0);
    proto.SetPartName("DIP8");
    proto.SetRefName("U1");
    proto.SetValue("74HC00");
    for (CText* t : {proto.GetPartNameText(), proto.GetRefNameText(), proto.GetValNameText()})
        t->SetLayerNo(kSilkA);
    for (int pin = 0; pin < 8; ++pin) {
        // Pins step 2.54 along x; pins 5 to 8 form the second row, 7.62 above.
        const CDPoint p((pin % 4) * 2.54, (pin / 4) * 7.62);
        proto.NewTer(p, CText(std::to_string(pin + 1), p, 0))->SetLayerNo(kTermA);
        proto.NewLand(p, kPad)->SetLayerNo(kTop);
        proto.NewLand(p, kPad)->SetLayerNo(kBottom);
        proto.NewHole(p, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(kHoleA);
    }
    // The silk outline runs 1 mm outside the outermost pins.
    const CDPoint corners[4] = {CDPoint(-1, -1), CDPoint(8.62, -1), CDPoint(8.62, 8.62), CDPoint(-1, 8.62)};
    for (int i = 0; i < 4; ++i)
        proto.NewLine(corners[i], corners[(i + 1) % 4], kTrack, 0)->SetLayerNo(kSilkA);
    const int perRow = PartsPerRow(m_counts.parts);
    const double pitch = (m_side - 20.0) / perRow;
    for (int i = 0; i < m_counts.parts; ++i) {
        CPart part(proto);
        // Same grid as Route's place.
        part.Offset(CDPoint(10.0 + (i % perRow) * pitch, 10.0 + (i / perRow) * pitch), true);
        // Reference names U1, U2, ... match the nodes in RoutedNets and PartNetList.
        part.SetRefName(platform::Format("U%d", i + 1).c_str());
        viaParts.NewPart(part);
    }
}

std::vector<CSheet*> SyntheticBoard::Sheets()
{
    std::vector<CSheet*> out;
    for (auto& sheet : m_sheets)
        out.push_back(sheet.get());
    return out;
}

std::unique_ptr<CSheet> SyntheticBoard::EmptyLike(CSheet& sheet)
{
    // Copies only the layer, type and sheet type; no items.
    auto copy = std::make_unique<CSheet>(sheet.GetWLayer(), sheet.GetType(), sheet.GetLayerNo(), this);
    copy->SetSheetType(sheet.GetSheetType());
    return copy;
}

long SyntheticBoard::ItemCount()
{
    long n = 0;
    for (auto& sheet : m_sheets)
        n += sheet->GetItemCount();
    return n;
}

int SyntheticBoard::GetDispLayers(std::vector<std::uint8_t>& out)
{
    // Appends to out without clearing it, and returns the seven layers appended.
    for (int layer : {kTop, kBottom, kSilkA, kSilkB, kTermA, kTermB, kHoleA})
        out.push_back(static_cast<std::uint8_t>(layer));
    return 7;
}

int SyntheticBoard::GetWireLayerPos(int layer, bool withTerm)
{
    // No layer is treated as special by the stack's test.
    return m_stack.WireLayerPos(layer, withTerm, [](int) { return false; });
}

// Every via answers 0.6 whatever its number or layer.
double SyntheticBoard::CalcViaSize(int, int, double* displayRadius, double* outerRadius)
{
    if (displayRadius)
        *displayRadius = 0.6;
    if (outerRadius)
        *outerRadius = 0.6;
    return 0.6;
}

void SyntheticBoard::GetFileTime(int, std::time_t* out)
{
    if (out)
        *out = 0;
}

CSheet* SyntheticBoard::GetBoardSheet(int layer)
{
    // Layer numbers 0 and 1 equal the sheets' indexes.
    if (layer == kTop || layer == kBottom)
        return m_sheets[static_cast<std::size_t>(layer)].get();
    if (layer == LAYER_MAX)
        return m_sheets[2].get();
    return nullptr;
}

tagPARTLAYER SyntheticBoard::GetPartLayer(int index)
{
    // An index out of range gives an empty pair.
    return (index >= 0 && index < PART_LAYER_COUNT) ? m_stack.partLayers[static_cast<std::size_t>(index)]
                                                    : tagPARTLAYER{};
}

tagVIA SyntheticBoard::GetViaEntry(int number)
{
    // VIA_MAX itself is valid, since the table holds VIA_MAX + 1 entries.
    return (number >= 0 && number <= VIA_MAX) ? m_vias[static_cast<std::size_t>(number)] : tagVIA{};
}

tagTURRET SyntheticBoard::GetTurretEntry(int number)
{
    return (number >= 0 && number <= TURRET_MAX) ? m_turrets[static_cast<std::size_t>(number)] : tagTURRET{};
}

std::string SyntheticBoard::PartNetList(int parts)
{
    const int code = NETDIALECT_CR3000;
    std::string text = NetDialect::MakeHead(code);
    int number = 0;
    // Nets are numbered from 1 in the order they are added.
    auto add = [&](const std::string& name, const std::string& nodes) {
        CNet net;
        NetDialect(net).MakeNet(NETDIALECT_CR3000, name + ":" + nodes);
        text += NetDialect::MakeString(net, code, ++number);
    };
    // Parts 1 to n - 1 each link to the next, so one part gives no chain nets. With 2 parts the
    // first net is "N1_1" with nodes U1(1) and U2(5).
    for (int i = 1; i < parts; ++i)
        for (int pin = 1; pin <= 3; ++pin)
            add("N" + std::to_string(i) + "_" + std::to_string(pin),
                "U" + std::to_string(i) + "(" + std::to_string(pin) + "),U" + std::to_string(i + 1) + "(" +
                    std::to_string(pin + 4) + "),");
    // Pin 4 of every part forms GND and pin 8 forms VCC.
    for (int pin : {4, 8}) {
        std::string nodes;
        for (int i = 1; i <= parts; ++i)
            nodes += "U" + std::to_string(i) + "(" + std::to_string(pin) + "),";
        add(pin == 4 ? "GND" : "VCC", nodes);
    }
    return text + NetDialect::MakeTail(code);
}

} // namespace bench
