#pragma once
// A large synthetic two-layer board held in memory, for benchmarks of the model alone (sheets,
// copper groups, checks, stored forms): at scale 1, 100,000 tracks, 20,000 vias, 5,000 lands,
// 2,000 texts and 500 placed parts with their terminals, pads, holes, outlines and names; every
// count grows with the scale and the board area with it, so the density stays the same. A few
// percent of the tracks, lands and vias are exact or reversed duplicates, as a board that was
// pasted over itself has, and the parts' terminals have no ids: opening a board removes the one
// and gives the other, so benchmarks of the board document take the board as a user has it
// (OpenedBoard.h). The object answers as the board's document. Its layers are those of the
// installed master settings.

#include "model/services/DocumentServices.h"
#include "model/services/LayerStack.h"
#include "model/sheet/Sheet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A hash of bytes (FNV-1a), continued from h: equal hashes of an output before and after a change
// of the code that made it say that the bytes stayed the same.
inline std::uint32_t Fnv1a(const void* data, std::size_t size, std::uint32_t h = 2166136261u)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

struct SyntheticCounts
{
    int tracks = 100000;
    int vias = 20000;
    int lands = 5000;
    int texts = 2000;
    int parts = 500;
};

class SyntheticBoard : public DocumentServices
{
public:
    // The copper beside the parts: random tracks, vias, lands and texts at the counts above (they
    // join into a few groups that span the board), or only the tracks that route the parts as
    // RoutedNets lists them, each net its own copper as on a finished board.
    enum class Copper
    {
        Random,
        Routed
    };
    // Layers of the board: two wiring layers and the part-layer pairs, as the master settings
    // number them (the drills of both sides on one layer).
    static constexpr int kTop = 0, kBottom = 1;
    static constexpr int kSilkA = 3, kSilkB = 4, kHoleA = 2, kHoleB = 2, kTermA = 15, kTermB = 16;
    // Turrets: 1 a 0.2 track, 2 a 0.3 track, 3 a round 1.2 pad, 4 a square 1.6 pad.
    static constexpr int kTrack = 1, kWideTrack = 2, kPad = 3, kSquarePad = 4;

    explicit SyntheticBoard(int scale = 1, unsigned seed = 1, Copper copper = Copper::Random);
    ~SyntheticBoard() override;
    SyntheticBoard(const SyntheticBoard&) = delete;
    SyntheticBoard& operator=(const SyntheticBoard&) = delete;

    SyntheticCounts Counts() const { return m_counts; }
    // The parts per row of the grid they are placed on.
    static int PartsPerRow(int parts);
    // The nets of routed copper over that many parts U1, U2, ...: per part, pins 2-6 and 3-7 each a
    // net of their own; per row of parts, pins 1 and 5 of all its parts one net (a bus along the
    // row); pins 4 and 8 of all parts one net over the whole board (GND). Each net's nodes as
    // "U<n>(<pin>)", in net order.
    static std::vector<std::pair<std::string, std::vector<std::string>>> RoutedNets(int parts);
    // A net list (CR3000 dialect) for the eight-pin parts U1, U2, ...: pins 1 to 3 of each part
    // wired to pins 5 to 7 of the next, pins 4 of all parts one net and pins 8 another, as ground
    // and supply nets run over a whole board.
    static std::string PartNetList(int parts);
    // The two wiring layers' board sheets and the via and part sheet, in the board file's order.
    std::vector<CSheet*> Sheets();
    CSheet& Layer(int layer) { return *m_sheets[static_cast<std::size_t>(layer)]; }
    CSheet& ViaParts() { return *m_sheets[2]; }
    // An empty sheet in the place of a board sheet (same layer, type and document).
    std::unique_ptr<CSheet> EmptyLike(CSheet& sheet);
    // Items on all sheets.
    long ItemCount();

    // --- DocumentServices ---
    COLORREF GetNetColor(int) override { return 0xFFFFFF; }
    int GetDispLayers(std::vector<std::uint8_t>& out) override;
    CSheet* GetHoleSheet(int) override { return nullptr; }
    int GetWireLayerPos(int layer, bool withTerm) override;
    int GetWireLayer(int pos) override { return m_stack.WireLayer(pos); }
    int PartLayerToLayer(std::uint32_t code, bool side, bool swapEnds) override
    {
        return m_stack.PartLayerToLayer(code, side, swapEnds);
    }
    std::uint32_t LayerToPartLayer(int layer, bool side) override
    {
        return m_stack.LayerToPartLayer(layer, side);
    }
    int FindTurretByDCode(int) override { return -1; }
    double GetTCodeSize(int) override { return 0.0; }
    int FindTCode(CHole*, bool) override { return 0; }
    int CollectHoles(std::vector<CHole*>&, bool) override { return 0; }
    void ToUserOrigin(CDPoint&, int) override {}
    void FromUserOrigin(CDPoint&, int) override {}
    int AssignApertureTurret(const std::string&, int, tagGERBAR*) override { return 0; }
    double CalcViaSize(int, int, double* displayRadius, double* outerRadius) override;
    CNetLine* FindNetLine(int) override { return nullptr; }
    void GetFileTime(int, std::time_t* out) override;
    int GetWireLayerCount() override { return m_stack.wireCount; }
    const std::vector<std::uint8_t>& GetWireLayerList() override { return m_stack.wireLayers; }
    CSheet* GetBoardSheet(int layer) override;
    CSheet* GetSelectionSheet(int) override { return nullptr; }
    tagPARTLAYER GetPartLayer(int index) override;
    tagVIA GetViaEntry(int number) override;
    tagTURRET GetTurretEntry(int number) override;
    int GetCurrentLayer() override { return kTop; }
    tagTEXTSIZE GetTextSizeEntry(int) override { return tagTEXTSIZE{}; }
    std::string GetDocTitle() override { return std::string(); }
    std::string GetDocPathName() override { return std::string(); }
    void GetBoardSize(double& width, double& height) override { width = height = 0.0; }
    void GetUserOrigin(double& x, double& y) override { x = y = 0.0; }
    // No CAM tables: plain flashes, no tools, apertures without the file's macros.
    tagDSTROKE GetDCodeStroke(int) override { return tagDSTROKE{}; }
    tagTCODE GetToolEntry(int) override { return tagTCODE{}; }
    int AssignGerberAperture(const std::string& apertureDef, const std::vector<std::string>&,
                             tagGERBAR* gerbar) override
    {
        return AssignApertureTurret(apertureDef, 0, gerbar);
    }
    bool IsNetOn() override { return false; }
    int GetTurretDCode(int turret) override { return turret + 10; }
    tagDIMS GetDimensionStyle() override { return tagDIMS{}; }

private:
    void Build(unsigned seed);
    // The tracks of RoutedNets: within each part a track on the top layer from pin k to pin k + 4;
    // on the bottom layer each row's bus above its parts with a stub to each pin 1, and a ground
    // rail below each row with a stub to each pin 8, the rails joined by a spine at the left edge.
    void Route();

    SyntheticCounts m_counts;
    double m_side = 0.0; // the board is a square of this side in millimetres
    LayerStack m_stack;
    std::array<tagTURRET, TURRET_MAX + 1> m_turrets{};
    std::array<tagVIA, VIA_MAX + 1> m_vias{};
    std::vector<std::unique_ptr<CSheet>> m_sheets;
};

} // namespace bench
