#pragma once
// Sets up a CAM output run of one kind from the document, before anything is written: the code
// tables built (made automatically, numbered in order, or read from the user's list file) and
// listed, the output folder made, and per ticked entry what its file is written from: the sheets
// with their aperture use, or the holes with the tools' hits (gathering the holes finds their
// plating, which the board keeps, a change being one undo step). The writers are then given the
// run alone; the document takes its tables back as the run leaves them.

#include "document/cam/CamOutputRun.h"
#include "model/services/Records.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class Board;
class CamTables;
class HoleList;
struct CamOutChoice;

class CamOutputSetup
{
public:
    CamOutputSetup(CamTables& cam, HoleList& holes, Board& board);

    // The run of kind 0 (photo) or 1 (drill) on the choice the output dialog made; false when the
    // user's list file cannot be opened (said): nothing is to be written.
    bool Make(int kind, const CamOutChoice& choice, CamOutputRun& run);
    // The document's tables as the run left them.
    void Keep(const CamOutputRun& run);

    // The tables as they stand, with the board's turrets.
    CamRunTables Tables();
    // The sheets the photo file of the layers (0-based, ended by a negative number) writes: a
    // layer's selection sheet when it holds items, else its board sheet.
    std::vector<CSheet*> Sheets(const int* layers);
    // The holes of the drill file of the layers (0-based, ended by a negative number) as it writes
    // them, into holes: those of the record's hole split, long ones made round when the long-hole
    // method drills them round, sorted, and moved by the user origin. Their hits are added to the
    // tools'. With platingKnown the holes' plating was found since the board last changed, and is
    // taken as it is. The holes made (the vias', the rounded ones) go into made.
    void GatherHoles(const tagGERBAR& g, const int* layers, bool platingKnown, std::deque<CHole>& made,
                     std::vector<DrillHit>& holes);

private:
    // The aperture use of each entry, counted once: the table pass and the entry's own file and
    // report take the same counts (nothing in between changes the layers).
    using EntryCounts = std::vector<std::optional<ApertureCounts>>;

    std::string PhotoList(bool assigned);
    std::string MakeToolList(const tagGERBAR& g);
    void CollectTools(const std::vector<CamOutputEntry>& entries, int holeKind);
    ApertureCounts CountEntry(const CamOutputEntry& entry);
    void CountAll(const std::vector<CamOutputEntry>& entries, EntryCounts& counts);
    // Per entry its file (and the file of its long holes) with what it is written from.
    void GatherFiles(const CamOutChoice& choice, const std::vector<CamOutputEntry>& entries,
                     EntryCounts& counts, const std::array<bool, LAYER_MAX>& platingFound,
                     const std::string& folder, CamOutputRun& run);

    CamTables& m_cam;
    HoleList& m_holes;
    Board& m_board;
};

// The round drill that replaces a long or rectangular hole when long holes are drilled as round
// ones: a rectangle's diagonal cut down to hundredths (a square's side times 1.42), else the width.
double RoundDrillOfShape(double diameter, double width, bool rectangular);
