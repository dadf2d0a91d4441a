#pragma once
// A CAM output run of one kind as the writers are given it: the settings record, the code tables
// built for the run and their list, the output folder, and per data file what it is written from
// (the sheets of its layers with their aperture use, or its holes with the tools' hits), all
// gathered from the document before anything is written. The writers need nothing else.

#include "document/cam/CamRunTables.h"
#include "model/cam/TextGerberWriter.h"
#include "model/items/Hole.h"
#include "model/services/Records.h"
#include "model/sheet/DrillHoles.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSheet;

// One output entry line "mark:data name:file name:layers 1..128".
struct CamOutputEntry
{
    bool enabled = false;    // the mark is "1"
    std::string name;        // trimmed
    std::string file;        // trimmed
    std::vector<int> layers; // 0-based, ended by -1; numbers outside 1..128 are left out
};
CamOutputEntry ParseCamOutputEntry(const std::string& line);

// The file name with "-lhl" before its last '.' (appended when no '.' follows its first character).
std::string LongHoleFileName(const std::string& name);
// A data file's path without its extension (a leading dot is not one): where its report and drill
// lists go.
std::string CutExtension(const std::string& path);

// The use of one aperture in one file.
struct ApertureCount
{
    int drawCount = 0;
    int flashCount = 0;
    double drawnLength = 0.0;
};
using ApertureCounts = std::array<ApertureCount, CamRunTables::APERTURES>;

// One data file of the run, with its report.
struct CamOutputFile
{
    std::string path;           // CP932
    std::string name;           // the data name the report shows
    std::vector<int> layers;    // 0-based, as the report lists them
    bool keepExtension = false; // the report's name keeps the data file's extension (two files of
                                // the choice would otherwise share a report)
    // The apertures' use on the file's layers and the tools' hits of its holes, which the run's
    // tables take for the file and its report.
    ApertureCounts usage{};
    std::array<int, CamRunTables::TOOLS> hits{};
    // Photo: the sheets written, in the entry's layer order.
    std::vector<CSheet*> sheets;
    // Drill: the holes in the order they are written, each where the file puts it (moved by the
    // user origin). The long holes of an entry written again in a file of their own take the
    // record of the entry's file with hole split 2, and have no drill lists.
    std::vector<DrillHit> holes;
    bool longHoles = false;
};

struct CamOutputRun
{
    int kind = 0;          // 0 photo, 1 drill
    tagGERBAR record;      // the writer settings with the user origin; carried from file to file
    int decimals = 0;      // of the extended format's coordinates
    std::string boardPath; // the board file, as the reports name it (CP932)
    std::string report;    // the report template's name
    // The drill lists beside each drill file: bit 0 of listMode the circular-hole list named
    // firstList, bit 1 the long-hole list named secondList.
    int listMode = 0;
    std::string firstList;
    std::string secondList;
    // The list of the tables made automatically and where it goes (CP932); none when the tables
    // were read from the user's list file.
    std::optional<std::string> listText;
    std::string listPath;
    // The output folder could not be made: nothing was gathered, and nothing but the list is written.
    bool folderFailed = false;
    CamRunTables tables;
    std::vector<CamOutputFile> files;
    // The vias' holes and the long holes drilled round, which the drill files' records point at.
    std::deque<CHole> madeHoles;
    // The glyph lines that counting the apertures of texts made, which the photo files take.
    std::unique_ptr<TextGerberWriter::KeepGlyphLines> keptGlyphs;
};
