// Each item to the usage count of its class's writer.

#include "model/cam/ItemApertureUsage.h"

#include "model/cam/PartGerberWriter.h"
#include "model/cam/SurGerberWriter.h"
#include "model/cam/TextGerberWriter.h"
#include "model/cam/ViaGerberWriter.h"

// The table is not owned here; each Count wraps the item in a temporary writer of its class and
// lets that writer's CheckTurret add to the table, so counts from every call accumulate in one
// table.
ItemApertureUsage::ItemApertureUsage(tagDCODE* table) : m_table(table) {}

void ItemApertureUsage::Count(CVia& via, int bits, int layer)
{
    ViaGerberWriter(via).CheckTurret(m_table, bits, layer);
}

void ItemApertureUsage::Count(CPart& part, int layer, int layerType, int viaArg)
{
    PartGerberWriter(part).CheckTurret(m_table, layer, layerType, viaArg);
}

void ItemApertureUsage::Count(CSur& sur)
{
    SurGerberWriter(sur).CheckTurret(m_table);
}

void ItemApertureUsage::Count(CText& text)
{
    TextGerberWriter(text).CheckTurret(m_table);
}
