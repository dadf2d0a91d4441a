#pragma once
// The small routed board with its net list that the round-trip, fixed-point and consistency tests
// edit: U1 and U2 through the board, net A routed on the component side, net B down a via, along
// the solder side and up a second via; U3 on the component side with its net unrouted; a land
// alone and, where asked, a drilled pad. The nets read, so that every piece of copper, every part
// and every drill has its ids.

#include "document/VELTADoc.h"
#include "document/board/Board.h"
#include "document/file/DocumentFile.h"
#include "document/nets/NetBinding.h"
#include "model/geometry/DPoint.h"
#include "model/geometry/DRect.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartGeometry.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "tests/document/BoardFileFixture.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace routed_board {

constexpr int kTop = 0;        // component side
constexpr int kBottom = 1;     // solder side
constexpr int kHoles = 2;      // the hole layer of the parts
constexpr int kSilkText = 5;   // the parts' references
constexpr int kTerminals = 15; // the parts' terminals on the component side

// The board's part with the reference; null when there is none.
inline CPart* PartNamed(CVELTADoc& d, const std::string& ref)
{
    CSheet& parts = *d.GetBoard().GetBoardSheet(LAYER_MAX);
    for (POSITION pos = parts.GetFirstPartPos(); pos;)
        if (CPart* part = parts.GetNextPart(pos); part->GetRefName() == ref)
            return part;
    return nullptr;
}

} // namespace routed_board

class RoutedBoardFixture : public BoardFileFixture
{
protected:
    void SetUp() override
    {
        BoardFileFixture::SetUp();
        platform::SetMessageService(&messages);
        ProjectWorkEntry work;
        work.boardFile = "B.VBD";
        work.netFile = "b.net";
        work.useNetList = true;
        work.netFormat = 9;
        work.settingFile = Board().filename().string();
        host.project = work;
        std::ofstream(BoardFolder() / "b.net", std::ios::binary)
            << "*PADS-PCB\n*Net\n*Sig A U1.1 U2.1\n*Sig B U1.2 U2.2\n*Sig C U3.1 U3.2\n*End\n";
    }
    void TearDown() override
    {
        platform::SetMessageService(nullptr);
        BoardFileFixture::TearDown();
    }

    // A placed part of two pins 5 mm apart, each a land on the component side, and for a
    // through-hole part a land on the solder side and a drill too; its terminals numbered, a
    // drill with its terminal's id, its rectangles as placing makes them.
    static void AddPart(CVELTADoc& d, const char* ref, double x, bool through)
    {
        using namespace routed_board;
        CPart part(CDPoint(x, 10), CDRect(x - 1, 9, x + 6, 11), 1, 0, 0.0, 0);
        part.SetRefName(CText(ref, CDPoint(x, 13), 0));
        part.GetRefNameText()->SetLayerNo(kSilkText);
        for (int pin = 1; pin <= 2; ++pin) {
            const CDPoint at(x + 5 * (pin - 1), 10);
            part.NewLand(at, 6)->SetLayerNo(kTop);
            if (through) {
                part.NewLand(at, 6)->SetLayerNo(kBottom);
                part.NewHole(at, 0.8, true, 0.0, 0.0, 0.0)->SetLayerNo(kHoles);
            }
            part.NewTer(at, CText(std::to_string(pin).c_str(), at, 0))->SetLayerNo(kTerminals);
        }
        CPart* placed = d.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
        placed->ModifyType(PART_PLACED, PART_PLACED);
        PartTerminalIds(*placed).ReCalcTerID(&d.GetBoard());
        for (POSITION h = placed->GetFirstHolePos(); h;) {
            CHole* hole = placed->GetNextHole(h);
            for (POSITION t = placed->GetFirstTerPos(); t;)
                if (CTer* ter = placed->GetNextTer(t); ter->GetPoint() == hole->GetPoint())
                    hole->SetID(ter->GetID());
        }
        PartGeometry(*placed).CalcNetBoundRect(&d.GetBoard());
        placed->ResetBounding();
        placed->GetBoundingRect();
    }

    // The board, not saved, with its nets read.
    std::unique_ptr<CVELTADoc> RoutedBoard(bool drilledPad = true)
    {
        using namespace routed_board;
        auto d = NewBoard();
        d->File().SetPathName(Cp(BoardFolder() / "b.vbd"), false);
        AddPart(*d, "U1", 10, true);
        AddPart(*d, "U2", 40, true);
        AddPart(*d, "U3", 70, false);
        CSheet* top = d->GetBoard().GetBoardSheet(kTop);
        CSheet* bottom = d->GetBoard().GetBoardSheet(kBottom);
        CSheet* vias = d->GetBoard().GetBoardSheet(LAYER_MAX);
        top->NewLine(CDPoint(10, 10), CDPoint(10, 3), 2, 0);
        top->NewLine(CDPoint(10, 3), CDPoint(40, 3), 2, 0);
        top->NewLine(CDPoint(40, 3), CDPoint(40, 10), 2, 0);
        top->NewLine(CDPoint(15, 10), CDPoint(15, 50), 2, 0);
        vias->NewVia(CDPoint(15, 50), 1, 0);
        bottom->NewLine(CDPoint(15, 50), CDPoint(45, 50), 2, 0);
        vias->NewVia(CDPoint(45, 50), 1, 0);
        top->NewLine(CDPoint(45, 50), CDPoint(45, 10), 2, 0);
        top->NewLand(CDPoint(90, 40), 6);
        if (drilledPad) {
            // A drilled pad of its own: a land on each side and a hole through them.
            top->NewLand(CDPoint(90, 20), 6);
            bottom->NewLand(CDPoint(90, 20), 6);
            d->GetBoard().GetBoardSheet(kHoles)->NewHole(CDPoint(90, 20), 0.8, true, 0.0, 0.0, 0.0);
        }
        d->Nets().ReloadNetFile(true);
        return d;
    }

    // The bytes the board saves as b.vbd.
    std::string Saved(CVELTADoc& d)
    {
        const std::filesystem::path file = BoardFolder() / "b.vbd";
        EXPECT_TRUE(d.File().OnSaveDocument(Cp(file)));
        return testing_support::FileBytes(file);
    }
    // The board as the file holds it, opened afresh (the project's nets read with it).
    std::unique_ptr<CVELTADoc> Reopened()
    {
        auto d = NewDoc();
        EXPECT_TRUE(d->File().OnOpenDocument(Cp(BoardFolder() / "b.vbd")));
        return d;
    }
    // The routed board with its drilled pad, saved as b.vbd and opened afresh, with the project's
    // net list in use or not.
    std::unique_ptr<CVELTADoc> OpenedBoard(bool nets = true)
    {
        EXPECT_TRUE(RoutedBoard()->File().OnSaveDocument(Cp(BoardFolder() / "b.vbd")));
        host.project->useNetList = nets;
        return Reopened();
    }

    platform::RecordingMessages messages;
};
