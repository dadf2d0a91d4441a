#pragma once
// One photo-plot (Gerber) file: the header, the format, unit and aperture statements of the
// extended format, the start blocks, the bodies of the listed layers and the end blocks.

#include "model/services/Records.h"

#include <string>

class CArchive;
struct CamOutputFile;
struct CamOutputRun;

// Writes the file's sheets into the storing archive with the run's tables, whose aperture table
// must hold the counts of exactly these sheets; the run's decimals (0..5) are those of the
// extended format's coordinates. The settings record carries the writer state through the bodies
// and keeps the extents of what was written.
void WritePhotoData(CArchive& ar, tagGERBAR& g, CamOutputRun& run, const CamOutputFile& file);

// The record's EOB put in for every "{EOB}" of a header or end text.
std::string ReplaceEobMarks(const std::string& text, char eob);
// Starts a body: previous point at the origin and the extents empty.
void ResetOutputExtents(tagGERBAR& g);
// The header and start blocks that the photo file and the D03 drill file share: the header text
// as whole blocks (or the coordinate and unit codes), the statements of the extended format,
// G75 when arcs are written with signed centre offsets, the move code, and the linear code with
// "X0Y0". A header text holding '%' is reported and left out of the record.
void WriteStartBlocks(CArchive& ar, tagGERBAR& g, bool extendedStatements, const std::string& statements,
                      bool multiQuadrant);
// The end text as whole blocks, each ended by the record's EOB; empty when there is none. A text
// holding '%' is reported and left out of the record.
std::string EndTextBlocks(tagGERBAR& g);
// A block converted for output and written.
void WriteConverted(CArchive& ar, const tagGERBAR& g, std::string block);
