// A board document made or opened reads its settings file once for all its sections: the opens
// of the files are counted by the kernel (inotify), and the settings come out as the section
// readers make them one by one.

#include "document/file/DocumentFile.h"
#include "document/tables/BoardTables.h"
#include "document/tables/OutputSections.h"
#include "platform/J.h"
#include "tests/document/BoardFileFixture.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <map>

namespace {

namespace fs = std::filesystem;

// Counts the opens of the settings files (board.bpf, velta.bpf) in the watched folders.
class OpenCounter
{
public:
    explicit OpenCounter(const std::vector<fs::path>& folders) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        EXPECT_GE(m_fd, 0);
        for (const fs::path& folder : folders)
            EXPECT_GE(inotify_add_watch(m_fd, folder.c_str(), IN_OPEN), 0) << folder;
    }
    ~OpenCounter() { ::close(m_fd); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The opens since the last call, by name.
    std::map<std::string, int> Take()
    {
        std::map<std::string, int> opens;
        alignas(inotify_event) std::array<char, 65536> buffer;
        for (ssize_t n; (n = ::read(m_fd, buffer.data(), buffer.size())) > 0;) {
            for (char* at = buffer.data(); at < buffer.data() + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                const std::string name = event->len > 0 ? event->name : "";
                if (name == "board.bpf" || name == "velta.bpf")
                    ++opens[name];
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int m_fd;
};

class SettingsReadOnceTest : public BoardFileFixture
{
protected:
    // The settings a document holds after loading, as text to compare.
    static std::string Settings(CVELTADoc& d)
    {
        std::string text;
        for (int t = 0; t <= 20; ++t) {
            const tagTURRET turret = d.GetBoard().GetTurretEntry(t);
            text += platform::Format("T%d %d %.4f %.4f\n", t, turret.shape, turret.size1, turret.size2);
        }
        for (int v = 1; v <= 4; ++v)
            text += platform::Format("V%d %.4f\n", v, d.GetBoard().GetViaEntry(v).drill);
        for (int layer = 0; layer < LAYER_MAX; ++layer) {
            const tagLAYER rec = d.GetBoard().GetLayer(layer);
            text += platform::Format("L%d %s %d %d %d %d %x\n", layer, rec.name.c_str(), rec.order,
                                     rec.display, rec.enable, d.GetBoard().GetBoardSheet(layer)->GetWLayer(),
                                     d.GetBoard().GetBoardSheet(layer)->GetType());
        }
        for (int i = 0; i < PART_LAYER_COUNT; ++i) {
            const tagPARTLAYER rec = d.GetBoard().GetPartLayer(i);
            text +=
                platform::Format("P%d %d %d %d %s\n", i, rec.code, rec.layerA, rec.layerB, rec.name.c_str());
        }
        for (int g = 0; g < GRID_COUNT; ++g)
            text += platform::Format("G%d %.4f %.4f\n", g, d.GetBoard().GetGrid(g).xPitch,
                                     d.GetBoard().GetGrid(g).yPitch);
        text += platform::Format("W%d S%.2f,%.2f\n", d.GetBoard().GetWireLayerCount(),
                                 d.GetBoard().GetBoardSize().cx, d.GetBoard().GetBoardSize().cy);
        return text;
    }
};

TEST_F(SettingsReadOnceTest, ANewOrOpenedBoardReadsItsSettingsFileOnce)
{
    // The settings as the sections' readers make them each from its own reading of the file.
    auto sectionBySection = NewDoc();
    sectionBySection->GetBoard().GetSettingFile().SetPath(Board());
    sectionBySection->GetBoard().SetBoardSize(CDSize(150, 120));
    sectionBySection->Tables().WriteSheetSize();
    sectionBySection->Tables().ReadTurretTable();
    sectionBySection->Tables().ReadViaTable();
    sectionBySection->Tables().ReadLayerTable();
    sectionBySection->Tables().ReadDispLayer();
    sectionBySection->Tables().ReadPartLayer();
    sectionBySection->Tables().ReadWireViaLayer();
    sectionBySection->Tables().ReadContourLayer();
    sectionBySection->Tables().ReadWireLayCount();
    sectionBySection->Tables().ReadCrossLayer();
    sectionBySection->GetBoard().BuildLayerLists();
    sectionBySection->Tables().ReadGrid();
    sectionBySection->OutputSettings().LoadPrintSettings();
    const std::string expected = Settings(*sectionBySection);

    OpenCounter opens({BoardFolder(), Master().parent_path()});
    host.newDesign = NewDesignChoice{Cp(BoardFolder()), Cp(Board()), CDSize(150, 120), CDPoint(0, 0)};
    auto made = NewDoc();
    ASSERT_TRUE(made->File().OnNewDocument());
    // Once to write the board's size into it; the sections come from the text written.
    EXPECT_EQ(opens.Take(), (std::map<std::string, int>{{"board.bpf", 1}}));
    EXPECT_EQ(Settings(*made), expected);

    AddItems(*made);
    const fs::path file = BoardFolder() / "X.vbd";
    ASSERT_TRUE(made->File().OnSaveDocument(Cp(file)));
    opens.Take();
    auto opened = NewDoc();
    ASSERT_TRUE(opened->File().OnOpenDocument(Cp(file)));
    EXPECT_EQ(opens.Take(), (std::map<std::string, int>{{"board.bpf", 1}}));
    EXPECT_EQ(Settings(*opened), expected);
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
}

TEST_F(SettingsReadOnceTest, SectionsTheBoardLacksAreReadOnceFromTheMaster)
{
    // The board's file holds the turrets alone: every other section comes from the master.
    WriteFile(Board(), Section("TURRET_TABLE", "1:C:0.25:0:0;\r\n"));
    OpenCounter opens({BoardFolder(), Master().parent_path()});
    auto d = NewBoard();
    EXPECT_EQ(opens.Take(), (std::map<std::string, int>{{"board.bpf", 1}, {"velta.bpf", 1}}));
    EXPECT_EQ(d->GetBoard().GetTurretEntry(1).size1, 0.25);
    // Each section missing from the board's file is still reported, as before.
    EXPECT_FALSE(messages.Texts().empty());
}

TEST_F(SettingsReadOnceTest, ASectionWrittenDuringTheReadingIsReadAsWritten)
{
    WriteFile(Board(), Section("SEC", "a;\r\n") + Section("OTHER", "x;\r\n"));
    CBoardSettingFile file;
    file.SetPath(Board());
    const CBoardSettingFile::ReadOnce readOnce;
    file.SetLabel("SEC");
    ASSERT_TRUE(file.ReadSection());
    EXPECT_EQ(file.GetEntry(0), "a");
    ASSERT_TRUE(file.WriteSection("b;\r\n"));
    ASSERT_TRUE(file.ReadSection());
    EXPECT_EQ(file.GetEntry(0), "b");
    // A change made behind the reading's back is not seen until the scope ends.
    WriteFile(Board(), Section("OTHER", "y;\r\n"));
    file.SetLabel("OTHER");
    ASSERT_TRUE(file.ReadSection());
    EXPECT_EQ(file.GetEntry(0), "x");
}

} // namespace
