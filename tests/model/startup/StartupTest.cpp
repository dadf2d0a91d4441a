// Start-up connects the model's parts explicitly and checks that every item kind is there.

#include "model/startup/Startup.h"
#include "model/items/Line.h"
#include "model/items/Ter.h"
#include "model/net/NetLine.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetKinds.h"
#include "platform/FaceResolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kStartupKinds[] = {KIND_LINE, KIND_LAND, KIND_PART, KIND_ARC, KIND_VIA,
                             KIND_TEXT, KIND_HOLE, KIND_SUR,  KIND_TER};

// Puts the face resolver back after a test took it away.
class ResolverRestore
{
public:
    ResolverRestore() : m_previous(platform::GetFaceResolver()) {}
    ~ResolverRestore() { platform::SetFaceResolver(m_previous); }

private:
    platform::FaceResolver m_previous;
};

TEST(StartupTest, InstallingConnectsEveryPartThatWasMissing)
{
    // Everything taken away, as in a program whose library objects were never initialised.
    std::vector<std::unique_ptr<ScopedSheetKind>> kinds;
    for (int kind : kStartupKinds)
        kinds.push_back(std::make_unique<ScopedSheetKind>(kind, SheetKindOps()));
    const ScopedSheetNetHooks noSheetHooks{SheetNetHooks{}};
    const ScopedTerNetHooks noTerHooks{TerNetHooks{}};
    const ResolverRestore resolver;
    platform::SetFaceResolver(nullptr);
    ASSERT_FALSE(CheckQuarnKinds());

    std::string missing = "unchanged";
    EXPECT_TRUE(InstallQuarnHooks(&missing));
    EXPECT_EQ(missing, "");
    for (int kind : kStartupKinds) {
        const SheetKindOps* ops = FindSheetKind(kind);
        ASSERT_NE(ops, nullptr) << kind;
        EXPECT_TRUE(ops->copy && ops->equal && ops->offset) << kind;
    }
    const SheetNetHooks& sheetHooks = GetSheetNetHooks();
    EXPECT_TRUE(sheetHooks.unlinkItem && sheetHooks.unlinkAll && sheetHooks.prepareMerge &&
                sheetHooks.resetItemIds);
    const TerNetHooks& terHooks = GetTerNetHooks();
    EXPECT_TRUE(terHooks.groupId && terHooks.groupHolds && terHooks.groupAdd && terHooks.groupRemove);
    EXPECT_NE(platform::GetFaceResolver(), nullptr);
}

TEST(StartupTest, CheckNamesEveryMissingKind)
{
    std::string missing;
    ASSERT_TRUE(CheckQuarnKinds(&missing));
    EXPECT_EQ(missing, "");
    {
        // An entry that cannot copy counts as missing: a sheet could not store the kind.
        SheetKindOps noCopy = *FindSheetKind(KIND_SUR);
        noCopy.copy = nullptr;
        const ScopedSheetKind surfaces(KIND_SUR, noCopy);
        const ScopedSheetKind lines(KIND_LINE, SheetKindOps());
        const ScopedSheetKind terminals(KIND_TER, SheetKindOps());
        EXPECT_FALSE(CheckQuarnKinds(&missing));
        EXPECT_EQ(missing, "line surface terminal");
        EXPECT_EQ(MissingSheetKinds(), (std::vector<int>{KIND_LINE, KIND_SUR, KIND_TER}));
    }
    EXPECT_TRUE(CheckQuarnKinds(&missing));
    EXPECT_EQ(missing, "");
}

// Before the start-up the sheet's copper-group steps and the terminal's group hooks are missing: a
// board sheet changed, or a terminal linked, throws and names the start-up, where the groups used
// to go stale in silence (a fuzzer without the start-up read no item at all).
TEST(StartupTest, SheetsAndTerminalsRefuseWorkBeforeTheStartUp)
{
    // Made while everything is installed, and freed after it is back.
    CSheet board(1, 0x1, 0, nullptr);
    board.SetSheetType(SHEET_BOARD);
    board.NewLine(CDPoint(0, 0), CDPoint(10, 0), 1, 0);
    board.NewLine(CDPoint(0, 5), CDPoint(10, 5), 1, 0);
    CSheet other;
    other.NewLine(CDPoint(0, 9), CDPoint(10, 9), 1, 0);
    CTer ter;
    CNetLine group(0x101, 1, 0);

    const ScopedSheetNetHooks sheetHooksBack{GetSheetNetHooks()};
    const ScopedTerNetHooks terHooksBack{GetTerNetHooks()};
    UninstallSheetNetHooks();
    UninstallTerNetHooks();

    const struct
    {
        const char* use;
        std::function<void()> run;
    } uses[] = {
        {"deleting an item", [&] { board.DeleteLine(*board.GetHeadLine()); }},
        {"merging another sheet in", [&] { board += other; }},
        {"emptying the sheet", [&] { board.DeleteContents(); }},
        {"linking a terminal", [&] { ter.AddTailNetLine(&group); }},
    };
    for (const auto& c : uses) {
        try {
            c.run();
            ADD_FAILURE() << c.use << " did not fail";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("InstallQuarnHooks"), std::string::npos) << c.use;
        }
    }
    // Nothing was done: each refused before it changed anything.
    EXPECT_EQ(board.GetKindCount(KIND_LINE), 2);
    EXPECT_FALSE(ter.GetFirstNetLinePos());
}

} // namespace
