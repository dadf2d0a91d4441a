// What a new board shows, whichever way it is made: the copper, silk, terminal and check-marker
// layers of both sides, from the installed master. A settings file whose layer table is short or
// broken still gives that much, and keeps what it does give.

#include "document/file/DocumentFile.h"
#include "platform/J.h"
#include "tests/document/BoardFileFixture.h"

#include <string>

namespace {

namespace fs = std::filesystem;

enum class Way
{
    NewDesign,  // ファイル > 新規作成: the new design dialog on a settings file in the board folder
    EmptyFile,  // an empty board file opened: the new design dialog, then the board
    NoSettings, // a saved board opened in a folder without a settings file: the master
};

enum class Table
{
    Master, // the master's copy
    Short,  // only the two copper layers, renamed
    Broken  // the copper layers, then an entry with too few fields
};

struct NewBoardRow
{
    const char* name;
    Way way;
    Table table;
};

// The master's text with its LAYER_TABLE body replaced.
std::string WithLayerTable(const std::string& master, const std::string& body)
{
    const std::size_t label = master.find("[LAYER_TABLE]");
    const std::size_t open = master.find('{', label);
    // A lone '}' line: a name's second byte may be '}' too.
    const std::size_t close = master.find("\n}", open);
    return master.substr(0, open + 1) + "\r\n" + body + master.substr(close + 1);
}

const std::string kCopper = "  1:2:  1:0x123456:2:0:\"TOP\";\r\n  2:2:  2:0x654321:2:1:\"BOTTOM\";\r\n";

class NewBoardDisplayTest : public BoardFileFixture, public ::testing::WithParamInterface<NewBoardRow>
{
protected:
    std::unique_ptr<CVELTADoc> Make(Way way)
    {
        const NewDesignChoice choice{Cp(BoardFolder()), Cp(Board()), CDSize(150, 120), CDPoint(5, 5)};
        switch (way) {
        case Way::NewDesign: {
            host.newDesign = choice;
            auto d = NewDoc();
            EXPECT_TRUE(d->File().OnNewDocument());
            return d;
        }
        case Way::EmptyFile: {
            host.newDesign = choice;
            const fs::path file = BoardFolder() / "E.vbd";
            WriteFile(file, "");
            auto d = NewDoc();
            EXPECT_TRUE(d->File().OnOpenDocument(Cp(file)));
            return d;
        }
        case Way::NoSettings: {
            const fs::path file = BoardFolder() / "A.vbd";
            EXPECT_TRUE(NewBoard()->File().OnSaveDocument(Cp(file)));
            fs::remove(Board());
            messages.Clear();
            auto d = NewDoc();
            EXPECT_TRUE(d->File().OnOpenDocument(Cp(file)));
            return d;
        }
        }
        return nullptr;
    }
};

TEST_P(NewBoardDisplayTest, ShowsCopperSilkTerminalAndMarkerLayers)
{
    const NewBoardRow row = GetParam();
    const std::string master = ReadFile(Master());
    if (row.table == Table::Short)
        WriteFile(Board(), WithLayerTable(master, kCopper));
    if (row.table == Table::Broken)
        WriteFile(Board(), WithLayerTable(master, kCopper + "  3:2:  3;\r\n  4:0:  4:0x0:1:0:\"X\";\r\n"));

    const std::unique_ptr<CVELTADoc> d = Make(row.way);
    ASSERT_NE(d, nullptr);
    auto& board = d->GetBoard();
    std::vector<int> enabled{0, 1};
    for (int record : {PL_SILKLINE, PL_SILKTEXT, PL_TERM}) {
        const tagPARTLAYER pair = board.GetPartLayer(record);
        enabled.push_back(pair.layerA);
        enabled.push_back(pair.layerB);
    }
    for (int layer : enabled) {
        SCOPED_TRACE(layer);
        EXPECT_TRUE(board.IsDisplayedLayer(layer));
        EXPECT_EQ(board.GetLayer(layer).enable, 1);
    }
    // The check's markers: a layer for each of the two wiring layers and each side's parts.
    for (int layer = 114; layer < 118; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_TRUE(board.IsDisplayedLayer(layer));
        EXPECT_EQ(board.GetLayer(layer).enable, 0);
    }
    EXPECT_EQ(board.GetLayer(3).name, _J("シルク線(部品面)"));

    if (row.table == Table::Master)
        return;
    // What the board's own table gives stays as it is, in memory and in the file.
    EXPECT_EQ(board.GetLayer(0).name, "TOP");
    EXPECT_EQ(board.GetLayer(0).color, 0x123456u);
    EXPECT_EQ(board.GetLayer(1).name, "BOTTOM");
    EXPECT_NE(ReadFile(Board()).find(kCopper), std::string::npos);
    if (row.table == Table::Broken)
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BPF [LAYER_TABLE] Format Error 3"});
    else
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
}

const NewBoardRow kRows[] = {
    {"NewDesignOnTheMaster", Way::NewDesign, Table::Master},
    {"EmptyBoardFile", Way::EmptyFile, Table::Master},
    {"NoSettingsFile", Way::NoSettings, Table::Master},
    {"NewDesignOnAShortTable", Way::NewDesign, Table::Short},
    {"NewDesignOnABrokenTable", Way::NewDesign, Table::Broken},
    {"EmptyBoardFileOnAShortTable", Way::EmptyFile, Table::Short},
};

INSTANTIATE_TEST_SUITE_P(Ways, NewBoardDisplayTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<NewBoardRow>& info) { return info.param.name; });

} // namespace
