#pragma once
// The board's CAM output command: the output dialog, the settings stored with the board, and the
// photo and drill output it asks for.

class CVELTADoc;

// "ツール(&T)/CAMデータ出力(&O)" on the board.
void OnCamDataOutput(CVELTADoc& doc);
