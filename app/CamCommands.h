#pragma once
// The board's CAM output command: the output dialog, the settings stored with the board, and the
// photo and drill output it asks for; the id of CAM input, which the board's CAM input carries out.

class CVELTADoc;

constexpr int ID_CAM_DATA_OUTPUT = ID_CAM_DATA_OUTPUT;
constexpr int ID_CAM_DATA_INPUT = ID_CAM_DATA_INPUT;

// "ツール(&T)/CAMデータ出力(&O)" on the board.
void OnCamDataOutput(CVELTADoc& doc);
