#pragma once
// The sections of the board settings file that fill the board's tables: apertures, vias, layers
// and their roles, grids, patterns, board size, part layers, dimension style, text sizes and the
// default items. Each Read replaces its table from the board's settings file; each Write puts the
// table back as the section's text.

#include "document/board/BoardRecords.h"
#include "model/services/Records.h"

#include <array>
#include <bitset>
#include <string>
#include <vector>

class CBoardSettingFile;

class Board;
struct BoardValues;
struct SettingFileAccess;

class BoardTables
{
public:
    explicit BoardTables(Board& board);

    void ReadTurretTable();
    void ReadViaTable();
    void ReadLayerTable();
    void ReadDispLayer();
    void ReadCrossLayer();
    void ReadWireViaLayer();
    void ReadWireLayCount();
    void ReadContourLayer();
    void ReadGrid();
    void ReadLayerPattern();
    void ReadSheetSize();
    void ReadPartLayer();
    void ReadDim();
    void ReadTextTable();
    void ReadDefItems();
    std::string ReadComment();
    bool WriteTurretTable();
    bool WriteViaTable();
    bool WriteLayerTable();
    bool WriteDispLayer();
    // The new pairs (0-based layers) replace the current ones.
    bool WriteCrossLayer(const std::vector<tagCROSSLAYER>& records);
    bool WriteWireViaLayer(const std::vector<std::string>& lines);
    bool WriteContourLayer(int layer1, int layer2);
    bool WriteGrid();
    bool WriteLayerPattern();
    // The board size and user origin; the print settings that depend on them are the caller's to
    // load again.
    bool WriteSheetSize();
    bool WriteDefItems();
    bool WriteComment(const std::string& text);
    // The comment and work-area readers and the comment writer on a settings file other than the
    // board's own, as the settings-file dialogs preview and prepare one; the board keeps its own
    // path and work area.
    SettingFileAccess FileAccess();

private:
    void SetCrossPair(int layer1, int layer2, const std::string& name);
    void ClearCrossPairs();
    void SetContourLayer(int& member, int layer);
    // The LAYER_TABLE entries of `file` over the layers' records, but for the layers in `skip`;
    // `given` receives the layers whose entry was whole.
    void ReadLayerRecords(CBoardSettingFile& file, const std::bitset<LAYER_MAX>* skip,
                          std::bitset<LAYER_MAX>* given);
    void ReadPartLayerInto(std::array<tagPARTLAYER, PART_LAYER_COUNT>& records, bool setBits,
                           bool fromMaster);

    Board& m_board;
    BoardValues& m_values;
};
