/*
 * Supplies a fake host, FileHost, that records each window request the document code makes during
 * new-design, setting-file, save-as, design-rule-check, auto-save and project calls, with public
 * fields a test sets beforehand to script the answers. BoardFileFixture builds on SettingsFixture.
 * SetUp installs an in-memory profile and a fixed clock as the platform's globals, calls
 * InstallMaster, copies the master to Board() and makes a default document. TearDown works in
 * reverse order and then restores permissions. Every document made here shares the one host, so
 * the host's records pile up across all documents in a test.
 */
#pragma once
// A board document with a host that records what open, save and auto-save ask of the windows,
// the installed master beside the program, a board folder holding a copy of it, an in-memory
// profile and a fixed clock.

#include "document/VELTADoc.h"
#include "document/drc/DrcSupport.h"
#include "document/file/BoardFileIO.h"
#include "document/host/DocumentHost.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FilePath.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "tests/document/SettingsFixture.h"
#include "tests/support/FakeDocumentHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

class FileHost : public FakeDocumentHost
{
public:
    // Keeps the session the document reports as current, so a test can read currentSession to see
    // which one was activated.
    void SetCurrentSession(BoardSession* session) override { currentSession = session; }
    bool RunNewDesignDialog(NewDesignChoice& choice) override
    {
        // The offered folder is recorded on every call, including calls the scripted answer
        // cancels.
        newDesignFolders.push_back(choice.folder);
        // With no scripted newDesign the dialog counts as cancelled, and the choice is left as
        // offered.
        if (!newDesign)
            return false;
        choice.folder = newDesign->folder;
        choice.settingFile = newDesign->settingFile;
        choice.size = newDesign->size;
        choice.origin = newDesign->origin;
        return true;
    }
    bool RunSettingFileDialog(SettingFileChoice& choice) override
    {
        // Records the folder and names the dialog was shown. The return value reads a negative
        // settingChoice, including the default -1, as Cancel.
        settingDialogFolder = choice.folder;
        settingDialogNames = choice.names;
        choice.chosen = settingChoice;
        return settingChoice >= 0;
    }
    std::optional<std::string> RunSaveAsDialog(const std::string& proposed) override
    {
        // Each proposed name is kept in order. Returning the scripted saveAs as nullopt stands for
        // a cancelled dialog.
        saveAsProposals.push_back(proposed);
        return saveAs;
    }
    // The design rule check's dialog: OK after `drc` filled it, Cancel without one.
    bool RunDrcDialog(DrcChoice& choice) override { return drc && (drc(choice), true); }
    // waitDepth follows nesting while waitCursors counts every Begin. Two Begins and one End leave
    // depth 1 and cursors 2, and a balanced run ends at depth 0.
    void BeginWaitCursor() override { ++waitDepth, ++waitCursors; }
    void EndWaitCursor() override { --waitDepth; }
    void SetStatusPaneText(int pane, const std::string& text) override { panes.emplace_back(pane, text); }
    bool IsAnyDocumentMarked() override { return anyMarked; }
    // Only calls with clearAll set are counted, so marksCleared stays unchanged by the others.
    void MarkActiveDocument(bool clearAll) override { marksCleared += clearAll ? 1 : 0; }
    bool TakeAutoSaveFlag() override
    {
        // Hands out the flag once and resets it, so a second call sees false until the test sets
        // it again.
        const bool flag = autoSaveFlag;
        autoSaveFlag = false;
        return flag;
    }
    void SendMainFrameMessage(unsigned message, unsigned wParam, long) override
    {
        // Only the message and wParam are kept; the third argument is dropped.
        messages.emplace_back(message, wParam);
    }
    bool IsProjectOpen() override { return project.has_value(); }
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string& name) override
    {
        // Gives back the scripted entry only when platform::MbsICmp returns 0 for its boardFile
        // against the name asked for.
        if (project && platform::MbsICmp(project->boardFile, name) == 0)
            return project;
        return std::nullopt;
    }
    void AddToRecentFileList(const std::string& path) override { recent.push_back(path); }
    void RemoveProjectDocument(const std::string& path) override { removedFromProject.push_back(path); }
    void ClearActiveSession(BoardSession* session) override { clearedActive = session; }
    bool StoreVisibleRect(CDRect& rect) override
    {
        // While visibleRect is unset this reports false and leaves rect untouched. The
        // minimised-view case of the tests relies on that.
        if (!visibleRect)
            return false;
        rect = *visibleRect;
        return true;
    }
    void EndCommand() override { ++endCommands; }
    // Layer and tool combo fills share one counter.
    void SetLayerCombo(const ComboData&) override { ++combosFilled; }
    void SetToolCombo(const ComboData&) override { ++combosFilled; }

    BoardSession* currentSession = nullptr;
    std::optional<NewDesignChoice> newDesign;
    std::vector<std::string> newDesignFolders;
    // Any value below 0 makes RunSettingFileDialog report Cancel.
    int settingChoice = -1;
    std::string settingDialogFolder;
    std::vector<std::string> settingDialogNames;
    std::optional<std::string> saveAs;
    std::vector<std::string> saveAsProposals;
    int waitDepth = 0;
    int waitCursors = 0;
    std::vector<std::pair<int, std::string>> panes;
    std::function<void(DrcChoice&)> drc;
    bool anyMarked = false;
    int marksCleared = 0;
    bool autoSaveFlag = false;
    std::vector<std::pair<unsigned, unsigned>> messages;
    std::optional<ProjectWorkEntry> project;
    std::vector<std::string> recent;
    std::vector<std::string> removedFromProject;
    BoardSession* clearedActive = nullptr;
    std::optional<CDRect> visibleRect;
    int endCommands = 0;
    int combosFilled = 0;
};

class BoardFileFixture : public SettingsFixture
{
protected:
    // Order matters: the base fixture runs first, and the profile and clock are installed before
    // any document exists.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        platform::SetProfile(&profile);
        platform::SetClock(&clock);
        InstallMaster();
        // With default options std::filesystem::copy_file throws if Board() already exists.
        std::filesystem::copy_file(Master(), Board());
        doc = NewDoc();
    }
    void TearDown() override
    {
        // The document is dropped first, while the profile and clock it was made with are still
        // installed.
        doc.reset();
        platform::SetClock(nullptr);
        platform::SetProfile(nullptr);
        // Files the tests made read-only go with the folder.
        std::error_code ec;
        // The error_code overloads make a failure end the loop instead of throwing, so
        // SettingsFixture::TearDown still runs.
        for (auto it = std::filesystem::recursive_directory_iterator(Root(), ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            ::chmod(it->path().c_str(), 0755);
        SettingsFixture::TearDown();
    }

    // Each document is wired to the shared host, so host records from several documents in one
    // test are mixed together.
    std::unique_ptr<CVELTADoc> NewDoc()
    {
        auto d = std::make_unique<CVELTADoc>();
        d->SetHost(&host);
        return d;
    }
    // A document set up as a new board on the board folder's settings file.
    std::unique_ptr<CVELTADoc> NewBoard()
    {
        auto d = NewDoc();
        // The settings file's path is set before LoadSettings, which reads from it.
        d->GetBoard().GetSettingFile().SetPath(Board());
        d->BoardIO().LoadSettings();
        return d;
    }
    // Root is two levels above Board(), and BoardFolder is the folder that holds it.
    std::filesystem::path Root() const { return Board().parent_path().parent_path(); }
    std::filesystem::path BoardFolder() const { return Board().parent_path(); }
    static std::string Cp(const std::filesystem::path& p)
    {
        // Falls back to the native path string when PathToCp932 gives no value.
        return platform::PathToCp932(p).value_or(p.string());
    }

    // A few items on the two wiring layers and the via and part sheet.
    static void AddItems(CVELTADoc& d)
    {
        d.GetBoard().GetBoardSheet(0)->NewLine(CDPoint(10, 10), CDPoint(20, 10), 2, 0);
        d.GetBoard().GetBoardSheet(0)->NewLand(CDPoint(30, 30), 6);
        d.GetBoard().GetBoardSheet(1)->NewLine(CDPoint(10, 20), CDPoint(20, 25), 3, 0);
        d.GetBoard().GetBoardSheet(1)->NewText(CText("ABC", CDPoint(40, 40), 0));
        d.GetBoard().GetBoardSheet(LAYER_MAX)->NewVia(CDPoint(50, 50), 1, 0);
        CPart part(CDPoint(60, 60), CDRect(59, 59, 63, 61), 1, 0, 0.0, 0);
        part.SetRefName("R1");
        // The part's land and terminal are put on layer 0 as well as into the part.
        part.NewLand(CDPoint(60, 60), 6)->SetLayerNo(0);
        part.NewTer(CDPoint(60, 60), CText("1", CDPoint(60, 60), 0))->SetLayerNo(0);
        d.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
    }

    platform::MemoryProfile profile;
    platform::FixedClock clock{1700000000};
    FileHost host;
    std::unique_ptr<CVELTADoc> doc;
};
