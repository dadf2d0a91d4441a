// The two persistent forms of a part: the binary record of the board file and the part library,
// and the item text form.

#include "model/items/PartFormat.h"

#include "model/geometry/Angles.h"
#include "model/geometry/Geometry.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/services/Records.h"
#include "model/sheet/Sheet.h"
#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

DocumentServices* DocumentOf(const CArchive& ar)
{
    return dynamic_cast<DocumentServices*>(ar.GetDocument());
}

// The item count of a record list; a count that the remaining bytes cannot hold is refused before
// anything is allocated for it.
int ReadCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw ArchiveError(ArchiveError::BadFormat, _J("部品のアイテム数が不正です"));
    if (static_cast<std::size_t>(count) > ar.Remaining())
        throw ArchiveError(ArchiveError::EndOfFile, _J("部品のアイテム情報が途中で終わっています"));
    return count;
}

// Reads a count and that many items of one kind, each as its plain record, and hands each to
// adopt(list, item).
template <class T, class Adopt> void ReadItems(CArchive& ar, int version, CItemList& list, Adopt& adopt)
{
    for (int n = ReadCount(ar); n > 0; --n) {
        auto item = std::make_unique<T>();
        item->Serialize(ar, version);
        adopt(list, std::move(item));
    }
}

// Restores the board layers of a part whose layers were turned into codes for writing, also when
// the writing is left by an exception.
class LayerCodeScope
{
public:
    LayerCodeScope(CPart& part, DocumentServices* doc) : m_part(part), m_doc(doc)
    {
        m_part.PartLayToID(m_doc);
    }
    ~LayerCodeScope() { m_part.IDToPartLay(m_doc, 0); }
    LayerCodeScope(const LayerCodeScope&) = delete;
    LayerCodeScope& operator=(const LayerCodeScope&) = delete;

private:
    CPart& m_part;
    DocumentServices* m_doc;
};

// The file keeps no print mark for a part's own texts (reading clears it): they are written
// printable, and the part in memory keeps its marks, so that writing it changes nothing.
class PrintMarkScope
{
public:
    explicit PrintMarkScope(CPart& part)
        : m_texts{part.GetPartNameText(), part.GetRefNameText(), part.GetValNameText()}
    {
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            m_marks[i] = m_texts[i]->GetType() & TEXT_NOT_PRINTABLE;
            m_texts[i]->ModifyType(0, TEXT_NOT_PRINTABLE);
        }
    }
    ~PrintMarkScope()
    {
        for (std::size_t i = 0; i < m_texts.size(); ++i)
            m_texts[i]->ModifyType(m_marks[i], TEXT_NOT_PRINTABLE);
    }
    PrintMarkScope(const PrintMarkScope&) = delete;
    PrintMarkScope& operator=(const PrintMarkScope&) = delete;

private:
    std::array<CText*, 3> m_texts;
    std::array<int, 3> m_marks{};
};

// A part read on its own, not yet stored on a sheet, stands on the board's via and part sheet while
// its terminal ids are worked out: its vias measure their lands by the board's via table, as they
// do once the part is stored, so that the terminals' rectangles are those of the stored part.
class BoardPlaceScope
{
public:
    BoardPlaceScope(CPart& part, DocumentServices* doc) : m_part(part)
    {
        if (doc && !part.GetParent() && !part.GetBoardDocument())
            if (CSheet* sheet = doc->GetBoardSheet(LAYER_MAX)) {
                part.SetParent(sheet);
                m_placed = true;
            }
    }
    ~BoardPlaceScope()
    {
        if (m_placed)
            m_part.ResetParent();
    }
    BoardPlaceScope(const BoardPlaceScope&) = delete;
    BoardPlaceScope& operator=(const BoardPlaceScope&) = delete;

private:
    CPart& m_part;
    bool m_placed = false;
};

} // namespace

CItemList& PartFormat::List(int kind)
{
    return *m_part.ListOf(kind);
}

void PartFormat::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        DataRead(ar, version);
    else
        DataWrite(ar, version);
}

void PartFormat::DataWrite(CArchive& ar, int version)
{
    WriteDPoint(ar, m_part.GetOrg());
    WriteDPoint(ar, m_part.GetCorner(0));
    WriteDPoint(ar, m_part.GetCorner(2));
    ar << static_cast<std::int32_t>(m_part.GetPackageMax()) << m_part.GetPackageScale()
       << m_part.GetStoredAngle() << static_cast<std::int32_t>(m_part.GetType()) << m_part.GetID();
    std::int32_t mask = 0;
    if (!m_part.GetPartNameText()->GetName().empty())
        mask |= 1;
    if (!m_part.GetRefNameText()->GetName().empty())
        mask |= 2;
    if (!m_part.GetValNameText()->GetName().empty())
        mask |= 4;
    ar << mask;

    const LayerCodeScope codes(m_part, DocumentOf(ar));
    const PrintMarkScope printable(m_part);
    if (mask & 1)
        m_part.GetPartNameText()->Serialize(ar, 0);
    if (mask & 2)
        m_part.GetRefNameText()->Serialize(ar, 0);
    if (mask & 4)
        m_part.GetValNameText()->Serialize(ar, 0);

    ar << static_cast<std::int32_t>(List(KIND_LINE).GetCount());
    for (CItemBase* item : List(KIND_LINE))
        static_cast<CLine*>(item)->Serialize(ar, 0);
    ar << static_cast<std::int32_t>(List(KIND_ARC).GetCount());
    for (CItemBase* item : List(KIND_ARC))
        static_cast<CArc*>(item)->Serialize(ar, 0);
    ar << static_cast<std::int32_t>(List(KIND_LAND).GetCount());
    for (CItemBase* item : List(KIND_LAND))
        static_cast<CLand*>(item)->Serialize(ar, 0);
    ar << static_cast<std::int32_t>(List(KIND_HOLE).GetCount());
    for (CItemBase* item : List(KIND_HOLE))
        static_cast<CHole*>(item)->Serialize(ar, version);
    ar << static_cast<std::int32_t>(List(KIND_TEXT).GetCount());
    for (CItemBase* item : List(KIND_TEXT))
        static_cast<CText*>(item)->Serialize(ar, 0);
    ar << static_cast<std::int32_t>(List(KIND_TER).GetCount());
    for (CItemBase* item : List(KIND_TER))
        static_cast<CTer*>(item)->Serialize(ar, version);
    ar << static_cast<std::int32_t>(List(KIND_SUR).GetCount());
    for (CItemBase* item : List(KIND_SUR))
        static_cast<CSur*>(item)->Serialize(ar, 0, 1);
    ar << static_cast<std::int32_t>(List(KIND_VIA).GetCount());
    for (CItemBase* item : List(KIND_VIA))
        static_cast<CVia*>(item)->Serialize(ar, version);
}

void PartFormat::DataRead(CArchive& ar, int version)
{
    // Everything is read into a scratch part first: a record cut short leaves this part whole.
    DocumentServices* doc = DocumentOf(ar);
    tagDPOINT origin{}, c0{}, c2{};
    ReadDPoint(ar, origin);
    ReadDPoint(ar, c0);
    ReadDPoint(ar, c2);
    std::int32_t packageMax = 0, type = 0;
    std::uint32_t packageScale = 0;
    double angle = 0.0;
    ar >> packageMax >> packageScale >> angle >> type;
    NormalizeAngle(angle);
    // Corners 1 and 3 follow from 0 (left, bottom) and 2 (right, top).
    CPart read(CDPoint(origin.x, origin.y), CDRect(c0.x, c2.y, c2.x, c0.y),
               static_cast<std::uint32_t>(packageMax), packageScale, angle, type);
    read.SetAngle(angle);
    read.SetType(type);
    // Records from version 2 on carry the id (only version 6 keeps it).
    std::uint32_t id = 0;
    if (version >= 2)
        ar >> id;

    std::int32_t mask = 0;
    ar >> mask;
    if (mask & 1)
        read.GetPartNameText()->Serialize(ar, version);
    if (mask & 2)
        read.GetRefNameText()->Serialize(ar, version);
    if (mask & 4)
        read.GetValNameText()->Serialize(ar, version);

    // With a board the items are kept; otherwise every record is read and dropped.
    const bool keep = doc != nullptr;
    auto adopt = [&read, keep](CItemList& list, std::unique_ptr<CItemBase> item) {
        if (!keep)
            return;
        item->SetParent(&read);
        list.AddTail(std::move(item));
    };
    for (int n = ReadCount(ar); n > 0; --n) {
        auto line = std::make_unique<CLine>();
        line->SetTurretNo(0);
        line->Serialize(ar, version);
        adopt(*read.ListOf(KIND_LINE), std::move(line));
    }
    ReadItems<CArc>(ar, version, *read.ListOf(KIND_ARC), adopt);
    ReadItems<CLand>(ar, version, *read.ListOf(KIND_LAND), adopt);
    ReadItems<CHole>(ar, version, *read.ListOf(KIND_HOLE), adopt);
    for (int n = ReadCount(ar); n > 0; --n) {
        auto text = std::make_unique<CText>();
        text->Serialize(ar, version);
        // Texts the library used for its own bookkeeping do not come back.
        if (text->GetName().find("{VELTA") == std::string::npos)
            adopt(*read.ListOf(KIND_TEXT), std::move(text));
    }
    for (int n = ReadCount(ar); n > 0; --n) {
        auto ter = std::make_unique<CTer>();
        // A terminal that belongs to a part hands its copper-group ids to the side buffer.
        if (keep)
            ter->SetParent(&read);
        ter->Serialize(ar, version);
        adopt(*read.ListOf(KIND_TER), std::move(ter));
    }
    for (int n = ReadCount(ar); n > 0; --n) {
        auto sur = std::make_unique<CSur>();
        sur->Serialize(ar, version, keep ? 1 : 0);
        adopt(*read.ListOf(KIND_SUR), std::move(sur));
    }
    ReadItems<CVia>(ar, version, *read.ListOf(KIND_VIA), adopt);

    m_part.TakeContents(read);
    m_part.SetID(version < 6 ? 0 : id);
    for (CText* text : {m_part.GetPartNameText(), m_part.GetRefNameText(), m_part.GetValNameText()})
        text->ModifyType(0, TEXT_NOT_PRINTABLE);
    if (!keep)
        return;
    if (version >= 2 && version <= 4)
        m_part.IDToPartLay(doc, 1);
    else if (version >= 5)
        m_part.IDToPartLay(doc, 0);
    const BoardPlaceScope placed(m_part, doc);
    PartTerminalIds(m_part).ReCalcTerID(doc);
}

// ---------------------------------------------------------------------------------------------
// Text form

void PartFormat::SerializeText(CArchive& ar)
{
    DocumentServices* doc = DocumentOf(ar);
    if (ar.IsLoading()) {
        m_part.IDToPartLay(doc, 0);
        {
            const BoardPlaceScope placed(m_part, doc);
            PartTerminalIds(m_part).ReCalcTerID(doc);
        }
        m_part.ResetBounding();
        return;
    }
    ar.WriteString(GetTextLines(doc));
}

std::string PartFormat::GetTextLines(DocumentServices* doc)
{
    std::string out = platform::Format(
        "Part %lf %lf %lf %lf %lf %lf %d %d %lf %d %d\n", m_part.GetOrg().x, m_part.GetOrg().y,
        m_part.GetCorner(0).x, m_part.GetCorner(0).y, m_part.GetCorner(2).x, m_part.GetCorner(2).y,
        static_cast<std::int32_t>(m_part.GetPackageMax()),
        static_cast<std::int32_t>(m_part.GetPackageScale()), m_part.GetStoredAngle() * kRadToDeg,
        m_part.GetType(), static_cast<std::int32_t>(m_part.GetID()));

    // The items are written from a copy that carries part-layer codes.
    CPart copy(m_part);
    copy.PartLayToID(doc);
    out += "Name ";
    out += copy.GetPartNameText()->GetTextLines(0);
    if (!copy.GetRefNameText()->GetName().empty()) {
        out += "Ref ";
        out += copy.GetRefNameText()->GetTextLines(0);
    }
    if (!copy.GetValNameText()->GetName().empty()) {
        out += "Val ";
        out += copy.GetValNameText()->GetTextLines(0);
    }
    for (CItemBase* item : *copy.ListOf(KIND_TER))
        out += static_cast<CTer*>(item)->GetTextLines();
    for (CItemBase* item : *copy.ListOf(KIND_LAND))
        out += static_cast<CLand*>(item)->GetTextLine();
    for (CItemBase* item : *copy.ListOf(KIND_HOLE))
        out += static_cast<CHole*>(item)->GetTextLine();
    for (CItemBase* item : *copy.ListOf(KIND_VIA))
        out += static_cast<CVia*>(item)->GetTextLines();
    for (CItemBase* item : *copy.ListOf(KIND_LINE))
        out += static_cast<CLine*>(item)->GetTextLines();
    for (CItemBase* item : *copy.ListOf(KIND_ARC))
        out += static_cast<CArc*>(item)->GetTextLines();
    for (CItemBase* item : *copy.ListOf(KIND_SUR))
        out += static_cast<CSur*>(item)->GetTextLines(false);
    for (CItemBase* item : *copy.ListOf(KIND_TEXT))
        out += static_cast<CText*>(item)->GetTextLines(1);
    out += "PartEnd\n";
    return out;
}
