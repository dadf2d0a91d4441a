// The numbers of each kind of item, judged field by field.

#include "model/items/ItemNumbers.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemBase.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <string>

namespace item_numbers_detail {

// A text is judged by its anchor point and its angle only.
bool TextCarried(const CText& text)
{
    return ItemNumbers::Point(text.GetPoint()) && ItemNumbers::Angle(text.GetTextAngle());
}

template <class Owner> bool NameCarried(Owner& item, int namedBit)
{
    // The name text is read only when namedBit is set in the item's type; an unnamed item passes
    // without it.
    return !(item.GetType() & namedBit) || TextCarried(*item.GetNameText());
}

bool LineCarried(CLine& line)
{
    return ItemNumbers::Point(line.GetStartPoint()) && ItemNumbers::Point(line.GetEndPoint()) &&
           NameCarried(line, LINE_NAMED);
}

bool ArcCarried(CArc& arc)
{
    // The radius counts as a size, so a zero radius passes and a negative one is judged by its
    // magnitude.
    return ItemNumbers::Point(arc.GetCenter()) && ItemNumbers::Size(arc.GetRadius()) &&
           ItemNumbers::Angle(arc.GetStartAngle()) && ItemNumbers::Angle(arc.GetEndAngle()) &&
           NameCarried(arc, ARC_NAMED);
}

bool SurCarried(CSur& sur)
{
    // The hatch angle is checked first; each outline piece and text follows, and windows are
    // surfaces, judged recursively. The first failure ends the walk.
    if (!ItemNumbers::Angle(sur.GetHatchAngle()))
        return false;
    for (POSITION pos = sur.GetFirstLinePos(); pos;)
        if (!LineCarried(*sur.GetNextLine(pos)))
            return false;
    for (POSITION pos = sur.GetFirstArcPos(); pos;)
        if (!ArcCarried(*sur.GetNextArc(pos)))
            return false;
    for (POSITION pos = sur.GetFirstTextPos(); pos;)
        if (!TextCarried(*sur.GetNextText(pos)))
            return false;
    for (POSITION pos = sur.GetFirstWndPos(); pos;)
        if (!SurCarried(*sur.GetNextWnd(pos)))
            return false;
    return true;
}

// In the order of the kind bits: line, land, part, arc, via, text, hole, surface, terminal.
const std::string& KindName(std::size_t bit)
{
    // Indexed by the bit that LeftOut::Add derives; bit 8 and anything past it fall to the default
    // name.
    switch (bit) {
    case 0:
        return _J("ライン");
    case 1:
        return _J("ランド");
    case 2:
        return _J("部品");
    case 3:
        return _J("円弧");
    case 4:
        return _J("ビア");
    case 5:
        return _J("文字");
    case 6:
        return _J("穴");
    case 7:
        return _J("面");
    default:
        return _J("端子");
    }
}

} // namespace item_numbers_detail

using namespace item_numbers_detail;

bool ItemNumbers::Coordinate(double v)
{
    // A NaN fails this comparison too, as does either infinity; 1e9 itself passes.
    return std::fabs(v) <= kFarthest;
}

bool ItemNumbers::Point(const CDPoint& p)
{
    return Coordinate(p.x) && Coordinate(p.y);
}

bool ItemNumbers::Angle(double angle)
{
    // Any finite value passes; no range is imposed, so 720 is as good as 0.
    return std::isfinite(angle);
}

bool ItemNumbers::Size(double size)
{
    const double magnitude = std::fabs(size);
    // Zero passes outright; 1e-200 fails as too small, -5 passes by its magnitude, and a NaN fails
    // both comparisons.
    return magnitude == 0.0 || (magnitude >= kSmallest && magnitude <= kFarthest);
}

bool ItemNumbers::Carried(CItemBase& item)
{
    return VisitItem(item, Overloaded{
        [](CLine& line) { return LineCarried(line); },
        [](CArc& arc) { return ArcCarried(arc); },
        [](CLand& land) { return Point(land.GetPoint()); },
        [](CHole& hole) {
            return Point(hole.GetPoint()) && Size(hole.GetHoleDia()) && Size(hole.GetHoleWidth()) &&
                   Size(hole.GetHoleRadius()) && Angle(hole.GetHoleAngle());
        },
        // A via of the table takes its drill from the settings; only its own entry is the file's.
        [](CVia& via) { return Point(via.GetPoint()) && (via.GetViaNo() != 0 || Size(via.GetVia().drill)); },
        [](CText& text) { return TextCarried(text); },
        [](CTer& ter) { return Point(ter.GetPoint()) && TextCarried(*ter.GetNoText()); },
        [](CSur& sur) { return SurCarried(sur); },
        // A part is judged by its own place and names: the items it holds are measured in its own
        // frame, and the part routines bound what they do with numbers past any board.
        [](CPart& part) {
            // Only the part's origin, stored angle and three name texts are judged, not the items
            // it holds.
            if (!Point(part.GetOrg()) || !Angle(part.GetStoredAngle()))
                return false;
            for (const CText* text : {part.GetPartNameText(), part.GetRefNameText(), part.GetValNameText()})
                if (!TextCarried(*text))
                    return false;
            return true;
        },
    });
}

void ItemNumbers::LeftOut::Add(int kind)
{
    // The lowest set bit of the kind gives the index: a kind of 8 gives bit 3. A kind of 0 gives
    // 32, which falls outside the array and is not counted.
    const int bit = std::countr_zero(static_cast<unsigned>(kind));
    if (bit >= 0 && bit < static_cast<int>(byKind.size()))
        ++byKind[static_cast<std::size_t>(bit)];
}

bool ItemNumbers::LeftOut::Any() const
{
    for (int count : byKind)
        if (count != 0)
            return true;
    return false;
}

std::string ItemNumbers::LeftOut::Names() const
{
    std::string names;
    // Kinds come out in bit order, with zero counts skipped and ", " between entries; with nothing
    // counted the result is empty.
    for (std::size_t i = 0; i < byKind.size(); ++i) {
        if (byKind[i] == 0)
            continue;
        if (!names.empty())
            names += ", ";
        names += KindName(i) + platform::Format(" %d", byKind[i]);
    }
    return names;
}
