#pragma once
// Counts items' flashes, draws and drawn lengths into one aperture usage table, each item as the
// writer of its class writes it.

class CPart;
class CSur;
class CText;
class CVia;
struct tagDCODE;

class ItemApertureUsage
{
public:
    explicit ItemApertureUsage(tagDCODE* table);

    // The via's land on a layer sheet with these type bits at wiring position layer.
    void Count(CVia& via, int bits, int layer);
    // The part's items on the layer (layerType and viaArg choose its vias' lands).
    void Count(CPart& part, int layer, int layerType, int viaArg);
    void Count(CSur& sur);
    void Count(CText& text);

private:
    tagDCODE* m_table;
};
