#pragma once
// The board's CAM code tables: which D codes stand for which turret and how much each turret is
// used, and the D-code strokes that CAM input uses to draw rectangular and oblong flashes with
// square and round turrets. It owns the aperture table and the strokes; the drill tools it fills
// and searches are the hole list's tool table. The tables are rebuilt by every CAM run and never
// saved.

#include "model/services/DocumentServices.h"
#include "model/services/Records.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class Board;
class CArchive;
class CHole;
class CSheet;
class HoleList;

class CamTables
{
public:
    static constexpr int APERTURE_MAX = 121;
    static constexpr int DCODE_MAX = 10000; // D codes 0..9999

    CamTables(Board& board, HoleList& holes);

    std::array<tagDCODE, APERTURE_MAX>& GetDCodeTable() { return m_apertures; }
    // Both the aperture table (D-code lists and counts) and the tool table, emptied.
    void ClearCamTables();
    // Every turret's D-code list emptied; the counts stay.
    void ClearDCodeLists();
    // The stroke table back to plain flashes (turret -1, mode 0).
    void ResetDCodeStrokes();
    // Appends a D code to a turret's list; a full list refuses it with the range message.
    bool AddTurretDCode(int turret, int dcode);
    // Fills the aperture table (photo) or the tool table (drill) from a list file, both emptied
    // first; one message per bad line. A photo list may also be a table of D codes with shapes
    // and sizes, whose apertures take the nearest turrets; `g` (the reading's settings) gives the
    // unit its sizes have when the list does not say.
    void ReadCodeTable(CArchive& file, bool photo, const tagGERBAR* g = nullptr);
    // Aperture use of the listed layers (0-based, ended by a negative number) on the sheets the
    // photo writer writes: a layer's selection sheet when it holds items, else its board sheet.
    void CountApertures(const int* layers, bool clear);
    CSheet* GetCamOutputSheet(int layer);
    // The drill tools of the listed layers' holes, added to the table; clear starts the table
    // afresh, the plating of the listed layers' holes found first.
    void CollectTools(const int* layers, int holeKind, bool clear);
    // The drill tools of several layer lists (an output's entries) in a table made afresh: the
    // plating of all their holes is found first, so that no list's tools are told apart by
    // plating not yet found.
    void CollectTools(const std::vector<const int*>& lists, int holeKind);
    // Adds the sheet's holes to the tools' hit counts (a run of dummy holes on one tool counts once).
    void CountToolHits(CSheet& sheet);
    // The turret of an aperture definition read by CAM input, with the file's macro definitions
    // ("name,body"); -1 when none fits.
    int AssignApertureTurret(const std::string& def, const std::vector<std::string>& macros, tagGERBAR* g);
    // While a sink is set, the messages of the table operations are added to it instead of being
    // shown (CAM input shows them together at the end of a reading).
    void SetCamMessageSink(std::vector<std::string>* sink) { m_pCamMessages = sink; }

    // What the board model asks of the tables (the document's services hand these on).
    tagDSTROKE GetDCodeStroke(int dcode);
    tagTCODE GetToolEntry(int index);
    int FindTurretByDCode(int dcode);
    double GetTCodeSize(int tcode);
    int FindTCode(CHole* hole, bool quiet);
    int GetTurretDCode(int turret);

    // The aperture table, the strokes and the read D codes as they stand, for a reading that must
    // leave them as they were when it fails.
    struct Saved
    {
        std::array<tagDCODE, APERTURE_MAX> apertures{};
        std::map<int, tagDSTROKE> strokes;
        std::map<int, int> readDCodes;
    };
    Saved Save() const { return Saved{m_apertures, m_dStrokes, m_readDCodes}; }
    void Restore(const Saved& saved);

private:
    void CamMessage(const std::string& text);
    // Adds the tools of the listed layers' holes, with the plating they have, to the table.
    void AddTools(const int* layers, int holeKind);
    // Records a D code the reading met for the turret, in its output list too while that has room.
    void KeepReadDCode(int turret, int dcode);
    // The thermal turret nearest to the outer and inner diameters (millimetres), recorded for the
    // D code and said when not exact; -1 when there is none.
    int ThermalTurret(const std::string& def, int dcode, double outer, double inner);
    // The rows of a list of D codes with shapes and sizes, given turrets; false for a line that
    // is no such row.
    struct ApertureRows;
    bool ReadApertureRow(const std::string& line, ApertureRows& rows);
    void AssignApertureRows(const ApertureRows& rows, const tagGERBAR* g);

    Board& m_board;
    HoleList& m_holes;
    std::array<tagDCODE, APERTURE_MAX> m_apertures{};
    std::map<int, tagDSTROKE> m_dStrokes;
    // The reading's D codes and their turrets: every code an aperture list or a file's aperture
    // definitions gave, however many share a turret (the 33 of a turret's output list are no
    // limit here).
    std::map<int, int> m_readDCodes;
    std::vector<std::string>* m_pCamMessages = nullptr;
};
