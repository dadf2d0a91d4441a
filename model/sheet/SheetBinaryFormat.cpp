// The binary record of one layer sheet in the board file: sheet type, layer, item count, then each
// kind's count and records in a fixed order. Copper groups are not written; they are rebuilt after
// loading.

#include "model/sheet/SheetBinaryFormat.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/SurFill.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/J.h"

#include <array>
#include <cstdint>
#include <new>

namespace {

// The order of the kinds in the record.
constexpr std::array<int, SHEET_KIND_COUNT> kRecordOrder = {
    KIND_LINE, KIND_ARC, KIND_LAND, KIND_HOLE, KIND_TEXT, KIND_TER, KIND_SUR, KIND_VIA, KIND_PART};

// A count of records: every record takes at least one byte, so a count larger than what is left
// is refused before anything is read for it.
std::uint32_t ReadCount(CArchive& ar)
{
    std::uint32_t count = 0;
    ar >> count;
    if (count > ar.Remaining())
        throw ArchiveError(ArchiveError::BadFormat, _J("レイヤ情報のアイテム数がデータの長さを越えています"));
    return count;
}

// Reads one item as its plain record and stores a copy of it in the sheet.
template <class T, class Stored>
void ReadItem(CSheet& sheet, CArchive& ar, int version, Stored* (CSheet::*store)(const T&))
{
    T item;
    item.Serialize(ar, version);
    (sheet.*store)(item);
}

} // namespace

void SheetBinaryFormat::DataWrite(CArchive& ar, int version)
{
    ar << static_cast<std::int32_t>(m_sheet.GetSheetType()) << static_cast<std::int32_t>(m_sheet.GetLayerNo())
       << static_cast<std::int32_t>(m_sheet.GetItemCount());
    if (m_sheet.GetItemCount() == 0)
        return;
    for (int kind : kRecordOrder) {
        CItemList& list = *m_sheet.ListOf(kind);
        ar << static_cast<std::uint32_t>(list.GetCount());
        for (CItemBase* item : list) {
            VisitItem(*item, Overloaded{
                                 [&](CHole& hole) { hole.Serialize(ar, version); },
                                 [&](CVia& via) { via.Serialize(ar, version); },
                                 [&](CPart& part) { part.Serialize(ar, version); },
                                 [&](CSur& sur) { sur.Serialize(ar, 0, 1); },
                                 [&](ItemClass auto& other) -> void { other.Serialize(ar, 0); },
                             });
        }
    }
}

bool SheetBinaryFormat::DataRead(CArchive& ar, int version)
{
    std::int32_t sheetType = 0, layer = 0, count = 0;
    ar >> sheetType >> layer >> count;
    // The board file gives every sheet its place: a record that names another type or layer is
    // still read into this sheet, which keeps its own, and the caller is told.
    const bool matches = sheetType == m_sheet.GetSheetType() && layer == m_sheet.GetLayerNo();
    if (count == 0)
        return matches;

    try {
        for (int kind : kRecordOrder) {
            const std::uint32_t n = ReadCount(ar);
            for (std::uint32_t i = 0; i < n; ++i) {
                VisitKind(
                    kind,
                    Overloaded{
                        [&](KindTag<CLine>) {
                            CLine line;
                            line.SetTurretNo(0, false);
                            line.Serialize(ar, version);
                            m_sheet.NewLine(line);
                        },
                        [&](KindTag<CArc>) { ReadItem<CArc>(m_sheet, ar, version, &CSheet::NewArc); },
                        [&](KindTag<CLand>) { ReadItem<CLand>(m_sheet, ar, version, &CSheet::NewLand); },
                        [&](KindTag<CHole>) { ReadItem<CHole>(m_sheet, ar, version, &CSheet::NewHole); },
                        [&](KindTag<CText>) { ReadItem<CText>(m_sheet, ar, version, &CSheet::NewText); },
                        [&](KindTag<CTer>) { ReadItem<CTer>(m_sheet, ar, version, &CSheet::NewTer); },
                        [&](KindTag<CSur>) {
                            // Read without a fill: storing makes it, once.
                            CSur sur;
                            sur.Serialize(ar, version, 1);
                            if (const CSur* stored = m_sheet.NewSur(sur))
                                SurFill::ReportFillTooLarge(*stored, ar);
                        },
                        [&](KindTag<CVia>) {
                            // Records without per-layer ids leave them 0.
                            CVia via;
                            via.ResetLayerID();
                            via.Serialize(ar, version);
                            // Storing on the via and part sheet clears the ids on the layers; the
                            // record's are kept, so that the via joins the copper groups of the
                            // layers by them, as the layers' copper joins by its own ids.
                            if (CVia* stored = m_sheet.NewVia(via))
                                for (int k = 1; k <= VIA_WIRE_MAX; ++k)
                                    stored->SetLayerID(via.GetLayerID(k), k);
                        },
                        [&](KindTag<CPart>) {
                            CPart part;
                            part.Serialize(ar, version);
                            if (CPart* stored = m_sheet.NewReadPart(part))
                                for (POSITION pos = stored->GetFirstSurPos(); pos;)
                                    SurFill::ReportFillTooLarge(*stored->GetNextSur(pos), ar);
                        },
                    });
            }
        }
    } catch (const std::bad_alloc&) {
        // A record that asks for more memory than there is cannot be a board's.
        m_sheet.DeleteContents();
        throw ArchiveError(ArchiveError::BadFormat, _J("レイヤ情報が大きすぎて読み込めません"));
    } catch (...) {
        // A record cut short leaves no half-read layer behind.
        m_sheet.DeleteContents();
        throw;
    }
    return matches;
}
