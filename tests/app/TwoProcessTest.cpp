// The real program run as a process: two starts (the second hands its file to the first and ends at
// once), files that are not boards, and a whole session driven through its window by the session
// driver (tests/driver) under the sanitizers the program was built with.

#include "tests/app/AppFixture.h"

#include "document/file/DocumentFile.h"
#include "document/file/ProjectFile.h"
#include "model/items/Line.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace apptest;

class TwoProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("velta-two-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* sub : {"home", "config", "data", "run"})
            fs::create_directories(root / sub);
        // The profile of the started programs: no shell registration, no project at start.
        WriteText(root / "config" / "QEM" / "VELTA.ini", "[Settings]\nShell=0\n[Sheet]\nAutoLoad=0\n");
    }
    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.terminate();
            if (!first.waitForFinished(5000))
                first.kill();
            first.waitForFinished(2000);
        }
        fs::remove_all(root);
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString((root / "home").string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root / "run").string()));
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        return env;
    }

    void Run(QProcess& process, const QStringList& arguments) { Run(process, arguments, Environment()); }
    void Run(QProcess& process, const QStringList& arguments, const QProcessEnvironment& env)
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(VELTA_BINARY_DIR "/velta", arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    std::string RecentBoard() const
    {
        QSettings settings(QString::fromStdString((root / "config" / "QEM" / "VELTA.ini").string()),
                           QSettings::IniFormat);
        return settings.value("Recent File List/File1").toString().toStdString();
    }

    // Waits until the first instance listens on its channel.
    bool WaitForServer() const
    {
        for (int i = 0; i < 300; ++i) {
            for (const auto& entry : fs::directory_iterator(root / "run"))
                if (entry.is_socket())
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The environment of a start driven by the script's steps (one a line, see SessionDriver.h),
    // with leak checks on: the run must end without any sanitizer report.
    QProcessEnvironment ScriptedEnvironment(const std::string& script) const
    {
        const fs::path file = root / "script.txt";
        WriteText(file, script);
        WriteText(root / "lsan.supp", "leak:libfontconfig.so\n");
        QProcessEnvironment env = Environment();
        env.insert("QT_PLUGIN_PATH", VELTA_BINARY_DIR "/tests/plugins");
        env.insert("QT_QPA_GENERIC_PLUGINS", QString::fromStdString("veltasession:" + file.string()));
        env.insert("ASAN_OPTIONS", "detect_leaks=1");
        env.insert("LSAN_OPTIONS", QString::fromStdString("suppressions=" + (root / "lsan.supp").string()));
        env.insert("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
        return env;
    }

    // Runs the program to its end; its output (standard error included).
    std::string RunToEnd(QProcess& process, const QStringList& arguments, const QProcessEnvironment& env)
    {
        Run(process, arguments, env);
        EXPECT_TRUE(process.waitForFinished(240000)) << "still running";
        return process.readAll().toStdString();
    }

    static void ExpectNoSanitizerReport(const std::string& output)
    {
        for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
            EXPECT_EQ(output.find(report), std::string::npos) << output;
    }

    fs::path root;
    QProcess first;
};

struct LineTurret
{
    int turret = 0;
    double width = 0.0; // the turret's size in the board's settings
};

// The turrets of the lines of a board's first layer, read back as the program reads the file.
std::vector<LineTurret> LinesOf(const fs::path& board)
{
    platform::MemoryProfile profile;
    platform::SetProfile(&profile);
    std::vector<LineTurret> lines;
    {
        FakeDocumentHost host;
        CVELTADoc doc;
        doc.SetHost(&host);
        EXPECT_TRUE(doc.File().OnOpenDocument(Cp(board)));
        CSheet* sheet = doc.GetBoard().GetBoardSheet(0);
        for (auto pos = sheet->GetFirstLinePos(); pos;) {
            const int turret = sheet->GetNextLine(pos)->GetTurretNo();
            lines.push_back({turret, doc.GetBoard().GetTurretEntry(turret).size1});
        }
        doc.SetHost(nullptr);
    }
    platform::SetProfile(nullptr);
    return lines;
}

TEST_F(TwoProcessTest, TheSecondStartHandsOverItsBoardAndEnds)
{
    const fs::path board = MakeBoard(root / "boards", "a.vbd");
    Run(first, {});
    ASSERT_TRUE(WaitForServer()) << first.readAll().toStdString();

    // Without a file the second start ends and nothing opens.
    QProcess empty;
    Run(empty, {});
    ASSERT_TRUE(empty.waitForFinished(20000));
    EXPECT_EQ(empty.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(empty.exitCode(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(RecentBoard(), "");

    // With a board (named relative to its own folder) the first instance opens it.
    QProcess second;
    second.setWorkingDirectory(QString::fromStdString(board.parent_path().string()));
    Run(second, {"a.vbd"});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
    std::string recent;
    for (int i = 0; i < 200 && recent.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        recent = RecentBoard();
    }
    EXPECT_EQ(recent, board.string()) << first.readAll().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(TwoProcessTest, AChannelLeftByAKilledInstanceDoesNotBlockAStart)
{
    Run(first, {});
    ASSERT_TRUE(WaitForServer());
    first.kill();
    first.waitForFinished(5000);
    // The lock file and the socket stay behind; a new start takes them over.
    QProcess again;
    Run(again, {});
    EXPECT_FALSE(again.waitForFinished(3000)) << "the new start ended: " << again.readAll().toStdString();
    again.terminate();
    if (!again.waitForFinished(5000))
        again.kill();
    again.waitForFinished(2000);
}

// Files that do not open as boards, named on the command line: the message with its reason, no
// window, and the program ends with 0 as after a close. (Messages go to standard error in CP932
// where no one can answer.)
TEST_F(TwoProcessTest, AStartWithAFileThatDoesNotOpenSaysWhyAndShowsNoWindow)
{
    const fs::path other = root / "other.vbd";
    WriteText(other, "PK\x03\x04 an archive of another program");
    const fs::path pipe = root / "pipe.vbd";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = root / "folder.vbd";
    fs::create_directories(folder);
    struct Case
    {
        fs::path file;
        std::string reason;
    } cases[] = {
        {root / "missing.vbd", _J("ファイルまたはフォルダーがありません")},
        {folder, _J("フォルダーです")},
        // Write-only for every user, the super-user too: permission bits alone do not stop it.
        {"/proc/sys/vm/drop_caches", _J("アクセスが拒否されました")},
        {other, _J("基板ファイルではありません")},
        {pipe, _J("ファイルではありません (デバイスやパイプなど)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        QProcess process;
        const std::string output =
            RunToEnd(process, {QString::fromStdString(c.file.string())}, ScriptedEnvironment(""));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_NE(output.find(platform::Format(_J("%s を開けませんでした。").c_str(), c.file.c_str()) + "\n" +
                              c.reason),
                  std::string::npos)
            << output;
        EXPECT_EQ(output.find("shown"), std::string::npos) << output;
        ExpectNoSanitizerReport(output);
    }
}

// A user's session through the window, from a project to the exit: a board opened with File >
// Open, a line drawn and saved, the board closed, opened again (handed over by a second start) and
// drawn on again, another board handed over, all closed, File > Exit.
TEST_F(TwoProcessTest, AWholeSessionThroughTheWindowEndsCleanly)
{
    const fs::path folder = root / "project";
    MakeBoard(folder, "p.vbd");
    const fs::path board = MakeBoard(folder, "q.vbd");
    const fs::path handed = MakeBoard(root / "other", "r.vbd");
    WriteText(folder / "p.net", "$CCF\n{\nNET {\nVCC:R1(1);\n}\n}\n");
    ProjectWorks works{};
    works[0].boardFile = "p.vbd";
    works[0].netFile = "p.net";
    works[0].useNet = 1;
    WriteText(folder / "p.vpj", FormatProjectFile(works, 1));
    const std::vector<LineTurret> before = LinesOf(board);

    const std::string script = "boards 1\n"
                               "menu ファイル/開く\n"
                               "file-dialog " +
                               board.string() +
                               "\n"
                               "boards 2\n"
                               "active q.vbd\n"
                               "draw-line 0.3 0.9 0.6 0.9\n"
                               "menu ファイル/上書き保存\n"
                               "menu ファイル/閉じる\n"
                               "boards 1\n"
                               "start " +
                               board.string() +
                               "\n"
                               "boards 2\n"
                               "active q.vbd\n"
                               "draw-line 0.3 0.95 0.6 0.95\n"
                               "menu ファイル/上書き保存\n"
                               "start " +
                               handed.string() +
                               "\n"
                               "boards 3\n"
                               "active r.vbd\n"
                               "menu ファイル/すべて閉じる\n"
                               "boards 0\n"
                               "menu ファイル/アプリケーションの終了\n";
    QProcess process;
    const std::string output =
        RunToEnd(process, {QString::fromStdString((folder / "p.vpj").string())}, ScriptedEnvironment(script));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << output;
    EXPECT_NE(output.find("driver: script done"), std::string::npos) << output;
    ExpectNoSanitizerReport(output);

    // Both drawings are in the file, with the board's line aperture (0.2 mm in the master).
    const std::vector<LineTurret> after = LinesOf(board);
    ASSERT_EQ(after.size(), before.size() + 2);
    const LineTurret& first = after[after.size() - 2];
    const LineTurret& second = after.back();
    EXPECT_EQ(first.turret, 3);
    EXPECT_EQ(second.turret, first.turret);
    EXPECT_DOUBLE_EQ(first.width, 0.2);
    EXPECT_DOUBLE_EQ(second.width, 0.2);

    // A project was open all along: no board entered the recent list, opened or handed over.
    EXPECT_EQ(RecentBoard(), "");
}

} // namespace
