/*
 * Builds the items that the fuzz targets' seeds are written from: RichPart puts one item of every
 * kind a part holds into a part, FillLayer puts one of every kind but the part onto a layer's
 * sheet, and both take their texts from StrokeText and their surface from RichSurface. SheetKinds
 * and PartItemKinds read a sheet back as KIND_* bits, and NetDialectOf turns a selector byte into
 * a dialect with a reader.
 */
#include "fuzz/core/FuzzItems.h"

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/net/NetDialect.h"
#include "model/sheet/Sheet.h"
#include "platform/J.h"
#include "tests/support/PartBoard.h"
#include "tests/support/StrokeFont.h"

#include <array>
#include <memory>
#include <numbers>

namespace fuzz {

namespace {

using testing_support::PartBoard;

// A surface with a window, an arc in its outline and a property.
CSur RichSurface(double x, int turret)
{
    // The arc has radius 2 about (x + 20, 15) from -pi/2 to pi/2, so it runs from y 13 to 17 on
    // the square's right edge; the window lies inside the square.
    CSur sur = testing_support::SquareSurface(x + 10, 10, x + 20, 20, turret);
    sur.NewArc(CArc(CDPoint(x + 20, 15), 2.0, -std::numbers::pi / 2, std::numbers::pi / 2, 0, turret));
    sur.NewWindow(testing_support::SquareSurface(x + 12, 12, x + 14, 14, turret));
    sur.SetProperty("COC", "1.5 0.5");
    return sur;
}

// The dialects that have a reader.
constexpr std::array<int, kNetDialects> kReadDialects = {
    NETDIALECT_CR3000,   NETDIALECT_VISULA,   NETDIALECT_ECAD,      NETDIALECT_COMPUTER_VISION,
    NETDIALECT_TANGO,    NETDIALECT_TELESIS,  NETDIALECT_WORK_VIEW, NETDIALECT_POWER_VIEW,
    NETDIALECT_PADS,     NETDIALECT_PADS_PCB, NETDIALECT_PADS_2000, NETDIALECT_SCICARDS,
    NETDIALECT_CADVANCE, NETDIALECT_CADLUS,   NETDIALECT_CALAY,     NETDIALECT_ULTIBOARD};

} // namespace

int NetDialectOf(std::uint8_t selector)
{
    // The table has kNetDialects entries, so the selectors 0 to 15 each pick a different dialect
    // and larger ones wrap; for example, 17 gives index 1, NETDIALECT_VISULA.
    return kReadDialects[selector % kReadDialects.size()];
}

CText StrokeText(const std::string& string, const CDPoint& at)
{
    CText text(string, at, PartBoard::kTrack);
    text.SetFontRecord(testing_support::StrokeFont(200, 150, 30));
    return text;
}

CPart RichPart(const std::string& name, const std::string& ref, double x)
{
    // Every item below lies inside this rectangle (x - 1 to x + 3, 0 to 2) except the arc about
    // (x, 3); the lands and terminals pair at x and x + 2.
    CPart part(CDPoint(x, 1), CDRect(x - 1, 0, x + 3, 2), 1, 0, 0.0, 0);
    part.SetPartName(name.c_str());
    part.GetPartNameText()->SetLayerNo(PartBoard::kSilkTextA);
    part.SetRefName(ref.c_str());
    part.GetRefNameText()->SetLayerNo(PartBoard::kSilkTextA);
    part.NewLand(CDPoint(x, 1), PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
    part.NewLine(CDPoint(x - 1, 0), CDPoint(x + 3, 0), PartBoard::kTrack, 0)
        ->SetLayerNo(PartBoard::kSilkLineA);
    part.NewTer(CDPoint(x, 1), CText("1", CDPoint(x, 1), 0))->SetLayerNo(PartBoard::kTermA);
    part.NewLand(CDPoint(x + 2, 1), PartBoard::kPad)->SetLayerNo(PartBoard::kTop);
    part.NewTer(CDPoint(x + 2, 1), CText("2", CDPoint(x + 2, 1), 0))->SetLayerNo(PartBoard::kTermA);
    part.NewArc(CArc(CDPoint(x, 3), 1.0, 0.0, std::numbers::pi, 0, PartBoard::kTrack))
        ->SetLayerNo(PartBoard::kSilkLineA);
    part.NewHole(CDPoint(x + 1, 1), 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(PartBoard::kHoleA);
    part.NewText(StrokeText("PIN1", CDPoint(x, 2)))->SetLayerNo(PartBoard::kSilkTextA);
    part.NewSur(RichSurface(x, PartBoard::kTrack))->SetLayerNo(PartBoard::kTop);
    // Made with no document, unlike the via FillLayer makes for `doc`; it sits on the second land.
    part.NewVia(CVia(CDPoint(x + 2, 1), 1, nullptr, 0x3));
    return part;
}

void FillLayer(CSheet& sheet, DocumentServices* doc)
{
    CLine line(CDPoint(1, 1), CDPoint(5, 1), PartBoard::kTrack, 0);
    line.SetName(std::string("4"), 100, true);
    line.SetArrow(100, -20);
    sheet.NewLine(line);
    sheet.NewArc(CArc(CDPoint(3, 3), 1.5, 0.0, std::numbers::pi / 2, 0, PartBoard::kTrack));
    sheet.NewLand(CDPoint(7, 2), PartBoard::kPad);
    sheet.NewHole(CDPoint(8, 8), 0.8, true, 0.0, 0.0, 0.0);
    sheet.NewText(StrokeText("VELTA", CDPoint(2, 9)));
    // A second text in the track turret's font, not the stroke font, so both kinds of text are
    // written.
    sheet.NewText(CText(_J("部品"), CDPoint(2, 12), PartBoard::kTrack));
    sheet.NewTer(CDPoint(6, 6), CText("A1", CDPoint(6, 6), 0), 0);
    sheet.NewSur(RichSurface(0, PartBoard::kTrack));
    sheet.NewVia(CVia(CDPoint(9, 3), 1, doc, 0x3));
}

int SheetKinds(CSheet& sheet)
{
    int kinds = 0;
    // Doubling visits each single bit from KIND_LINE up to KIND_TER; a kind's bit is set when the
    // sheet holds at least one item of it.
    for (int kind = KIND_LINE; kind <= KIND_TER; kind <<= 1)
        if (sheet.GetFirstItemPos(kind))
            kinds |= kind;
    return kinds;
}

int PartItemKinds(CSheet& sheet)
{
    int kinds = 0;
    // The result is the union over all parts, so one part holding a kind is enough; with no parts
    // it is 0.
    for (POSITION pos = sheet.GetFirstItemPos(KIND_PART); pos;) {
        CPart* part = static_cast<CPart*>(sheet.GetNextItem(KIND_PART, pos));
        kinds |= part->GetFirstLinePos() ? KIND_LINE : 0;
        kinds |= part->GetFirstArcPos() ? KIND_ARC : 0;
        kinds |= part->GetFirstLandPos() ? KIND_LAND : 0;
        kinds |= part->GetFirstHolePos() ? KIND_HOLE : 0;
        kinds |= part->GetFirstViaPos() ? KIND_VIA : 0;
        kinds |= part->GetFirstTextPos() ? KIND_TEXT : 0;
        kinds |= part->GetFirstSurPos() ? KIND_SUR : 0;
        kinds |= part->GetFirstTerPos() ? KIND_TER : 0;
    }
    return kinds;
}

} // namespace fuzz
