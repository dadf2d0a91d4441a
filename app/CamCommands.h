#pragma once
// The board's CAM output command: the output dialog, the settings stored with the board, and the
// photo and drill output it asks for.

class CVELTADoc;
struct CamOutChoice;

// "ツール(&T)/CAMデータ出力(&O)" on the board.
void OnCamDataOutput(CVELTADoc& doc);

// One CAM output run of kind 0 (photo) or 1 (drill) on the dialog's choice: set up from the
// document, written by the output code, and the document's code tables left as the run left them.
void RunCamOutput(CVELTADoc& doc, int kind, const CamOutChoice& choice);
