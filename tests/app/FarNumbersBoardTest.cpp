// Board files with one coordinate changed to a number far out of any board (a surface corner, a
// hole, a track end at -3.5e28 mm, 1e300 mm, infinity or no number): each is opened, saved, opened
// again and written out as Gerber, as drill data with its drill list, and as a hole chart, and
// nothing in the way (the sheets' indexes, the plating found at open and save, the writers)
// oversteps a grid or an integer. The files are the board-file reader's kept fuzzing inputs.

#include "app/CamCommands.h"
#include "document/ProgramFolder.h"
#include "document/VELTADoc.h"
#include "document/cam/CamOutChoice.h"
#include "document/file/DocumentFile.h"
#include "document/holes/HoleChart.h"
#include "document/holes/HoleDataChoice.h"
#include "document/settings/OutputSettings.h"
#include "platform/FilePath.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "tests/support/FakeDocumentHost.h"
#include "tests/support/GerberOutput.h"
#include "tests/support/HoleDataRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layers of the installed master (0-based): the wiring layers, the hole layer "3" and the chart
// layer "31".
constexpr int kHoleLayer = 2;
constexpr int kChartLayer = 30;

std::string Cp(const fs::path& path)
{
    return platform::PathToCp932(path).value_or(path.string());
}

// The CAM output dialog and the hole-data dialog as a user fills them: every layer that holds
// copper or holes.
class Host : public FakeDocumentHost
{
public:
    bool RunCamOutDialog(CamOutChoice& choice) override
    {
        choice = cam;
        return true;
    }
    bool RunHoleDataDialog(HoleDataChoice& choice) override
    {
        tagHOLEDATA& data = choice.data;
        data.input.fill(0);
        std::array<int, LAYER_MAX> flags{};
        for (int layer : {0, 1, kHoleLayer})
            data.input[static_cast<std::size_t>(layer)] = flags[static_cast<std::size_t>(layer)] = 1;
        data.codeLayer = kChartLayer;
        data.code = {1.0, 0.5, 0.25, 0.0};
        data.tableLayer = kChartLayer;
        data.table = {2.0, 60.0, 40.0};
        data.error = true;
        data.errorText = "ERR";
        data.errorValue = 0.3;
        const std::vector<tagTCODE> tools = choice.holeKinds(flags, 240);
        data.holeCount = static_cast<int>(std::min(tools.size(), data.holes.size()));
        for (std::size_t i = 0; i < static_cast<std::size_t>(data.holeCount); ++i)
            data.holes[i] = testing_support::HoleRowOf(tools[i], std::string(1, static_cast<char>('A' + i % 26)));
        return true;
    }

    CamOutChoice cam;
};

class FarNumbersBoardTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("velta-far-numbers-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "program");
        fs::create_directories(root / "board");
        platform::SetProfile(&profile);
        platform::SetMessageService(&messages);
        SetProgramFolders(root / "program", root / "user");
        fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "resources" / "VTHTML.dat", root / "program" / "VTHTML.dat");
        fs::copy_file(fs::path(VELTA_BINARY_DIR) / "velta.bpf", root / "board" / "velta.bpf");
        fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "tests" / "data" / "fuzz" / "board-file" / GetParam(),
                      root / "board" / "board.vbd");
    }
    void TearDown() override
    {
        platform::SetMessageService(nullptr);
        platform::SetProfile(nullptr);
        SetProgramFolders({}, {});
        fs::remove_all(root);
    }

    std::unique_ptr<CVELTADoc> Open(const fs::path& file)
    {
        auto doc = std::make_unique<CVELTADoc>();
        doc->SetHost(&host);
        if (!doc->File().OnOpenDocument(Cp(file)))
            return nullptr;
        return doc;
    }

    // ツール > CAMデータ出力 of one kind (0 Gerber, 1 drill), into the folder "out".
    void Output(CVELTADoc& doc, int kind)
    {
        CamOutChoice choice;
        choice.kind = kind;
        choice.boardFolder = Cp(root / "board");
        tagGERBAR drill = testing_support::GerberOutput().g;
        drill.photo = 0;
        drill.toolDigits = 0;
        choice.records = {testing_support::GerberOutput().g, drill};
        choice.settings.photo.number = 3;
        choice.settings.photo.folder = "out";
        choice.settings.photo.outputs = {"1:top:top.gbr:1", "1:bottom:bottom.gbr:2"};
        choice.settings.drill.number = 3;
        choice.settings.drill.folder = "out";
        choice.settings.drill.outputs = {"1:holes:board.drl:1,2,3"};
        choice.settings.report = "VTHTML";
        choice.settings.drillYes1 = true;
        choice.settings.drillText1 = "hst";
        host.cam = choice;
        OnCamDataOutput(doc);
    }

    // The messages shown, one a line.
    std::string Shown() const
    {
        std::string shown;
        for (const std::string& text : messages.Texts())
            shown += text + "\n";
        return shown;
    }

    fs::path root;
    platform::MemoryProfile profile;
    platform::RecordingMessages messages;
    Host host;
};

TEST_P(FarNumbersBoardTest, OpensSavesAndWritesItsOutputs)
{
    std::unique_ptr<CVELTADoc> doc = Open(root / "board" / "board.vbd");
    ASSERT_TRUE(doc) << Shown();
    ASSERT_TRUE(doc->File().OnSaveDocument(Cp(root / "board" / "saved.vbd")));
    // What was saved opens again, as any saved board does.
    std::unique_ptr<CVELTADoc> reopened = Open(root / "board" / "saved.vbd");
    ASSERT_TRUE(reopened) << Shown();
    reopened.reset();

    Output(*doc, 0);
    Output(*doc, 1);
    doc->HoleCharts().OnHoleData();
    for (const char* name : {"top.gbr", "bottom.gbr", "board.drl"})
        EXPECT_TRUE(fs::exists(root / "board" / "out" / name)) << name;
    EXPECT_GT(doc->GetBoard().GetBoardSheet(kChartLayer)->GetItemCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, FarNumbersBoardTest,
                         ::testing::Values("far-surface-corner", "huge-surface-corner", "nan-surface-corner",
                                           "infinite-surface-corner", "far-hole", "huge-hole", "nan-hole",
                                           "huge-line-end", "infinite-line-start"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
