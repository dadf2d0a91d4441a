#pragma once
// The hole chart command: a symbol beside every hole whose size has one, the hole-to-hole
// clearance check with its marks, and the chart of sizes, counts and plating, all drawn as texts
// and lines on layers of the board from the hole-data dialog's settings. It owns nothing of its
// own: the holes and their tools are the hole list's.

struct tagHOLEDATA;
class CSheet;
class CVELTADoc;

class HoleChart
{
public:
    explicit HoleChart(CVELTADoc& doc);
    HoleChart(const HoleChart&) = delete;
    HoleChart& operator=(const HoleChart&) = delete;

    // Tools command 32846: symbols by the hole-size rows, the clearance marks and the chart, from
    // the hole-data dialog's settings.
    void OnHoleData();
    // Its drawing part on gathered holes (sorted, plating found) and the settings.
    void RunHoleChart(const tagHOLEDATA& data, CSheet& holes);

private:
    void PlaceOnLayer(CSheet& output, int layer, bool empty);
    void MakeHoleChart(const tagHOLEDATA& data, CSheet& chart);

    CVELTADoc& m_doc;
};
