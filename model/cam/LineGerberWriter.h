#pragma once
// Photo-plot output of a line: one stroke of its aperture, its arrow barbs and its name text.

class CArchive;
class GerberRun;
class CLine;
struct tagDCODE;
struct tagGERBAR;

class LineGerberWriter
{
public:
    explicit LineGerberWriter(CLine& line);

    // Writes the line as a stroke of its aperture (continuing the open stroke when that ends on
    // one of its ends), then the barbs of its arrow heads and its name text (textFlag: the name
    // text's mirror argument).
    void Write(CArchive& ar, GerberRun& run, bool textFlag);

private:
    CLine& m_line;
};
