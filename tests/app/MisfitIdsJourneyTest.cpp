// A damaged board file whose copper ids do not fit the copper (one id on tracks apart, two ids on
// tracks that touch), opened in the window as a user opens it: the open groups it afresh, so that a
// mere Ctrl+A then Esc, or Ctrl+A then Ctrl+C, leaves the bytes the board was first saved with.

#include "document/board/Board.h"
#include "document/select/Selection.h"
#include "model/geometry/DPoint.h"
#include "model/items/Line.h"
#include "model/sheet/Sheet.h"
#include "tests/app/UserFixture.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

// Named: the unity build puts this file beside others with helpers of the same names.
namespace misfit_ids_journey {

using namespace apptest;
using testing_support::FileBytes;

constexpr int kTop = 0; // 部品面

struct Damage
{
    const char* name;
    // The ids of the component side's four tracks: two chains of two that touch end to end.
    std::uint32_t ids[4];
};

void PrintTo(const Damage& row, std::ostream* os)
{
    *os << row.name;
}

const Damage kDamage[] = {
    {"OneIdOnTracksApart", {0x101, 0x101, 0x101, 0x101}},
    {"TwoIdsOnTracksThatTouch", {0x101, 0x201, 0x301, 0x301}},
};

// Ctrl+A, then the key that ends the selection or copies it.
struct Gesture
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const Gesture& row, std::ostream* os)
{
    *os << row.name;
}

const Gesture kGestures[] = {
    {"CtrlAThenEsc", Qt::Key_Escape, Qt::NoModifier},
    {"CtrlAThenCtrlC", Qt::Key_C, Qt::ControlModifier},
};

class MisfitIdsJourneyTest : public InstalledUserFixture,
                             public testing::WithParamInterface<std::tuple<Damage, Gesture>>
{
};

TEST_P(MisfitIdsJourneyTest, AGestureThatEditsNothingLeavesTheBytesOfTheFirstSave)
{
    const Damage& damage = std::get<0>(GetParam());
    const Gesture& gesture = std::get<1>(GetParam());
    const fs::path folder = root / "projects" / "misfit";
    const fs::path file = MakeBoard(folder, "misfit.vbd", 0, [&damage](CVELTADoc& doc) {
        CSheet& top = *doc.GetBoard().GetBoardSheet(kTop);
        const CDPoint ends[4][2] = {{{10, 10}, {30, 10}}, {{30, 10}, {50, 10}},
                                    {{10, 30}, {30, 30}}, {{30, 30}, {50, 30}}};
        for (int i = 0; i < 4; ++i)
            top.NewLine(ends[i][0], ends[i][1], 2, 0)->SetID(damage.ids[i]);
    });
    ASSERT_NO_FATAL_FAILURE(OpenBoardWindow(file));
    const std::string first = SaveWithKeys(file);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(gesture.key, gesture.modifiers);
    QApplication::processEvents();
    ASSERT_TRUE(Doc()->Select().IsSelectionEmpty());
    const std::string after = SaveWithKeys(file);
    EXPECT_TRUE(after == first) << "the gesture changed the saved board: "
                                << testing_support::BytesDifference(first, after);
}

INSTANTIATE_TEST_SUITE_P(Files, MisfitIdsJourneyTest,
                         testing::Combine(testing::ValuesIn(kDamage), testing::ValuesIn(kGestures)),
                         [](const testing::TestParamInfo<std::tuple<Damage, Gesture>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

} // namespace misfit_ids_journey
