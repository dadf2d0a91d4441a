/*
 * Sets up the folders and host answers that the document's fuzz targets run against.
 * DocumentFolders makes program, user and board folders under the environment's folder. It copies
 * the installed master settings file into the program and board folders and VTHTML.dat into the
 * program folder, then registers the program and user folders until its destructor clears them.
 * NewDocument attaches the one shared FuzzDocumentHost, and NewBoard also loads the board folder's
 * settings and names the document board.vbd. The host reports a project only while its project
 * field is set, so a target sets it before a call that reads the project and resets it after.
 */
#include "fuzz/document/support/DocumentFuzz.h"

#include "document/cam/CamInChoice.h"
#include "document/ProgramFolder.h"
#include "document/file/BoardFileIO.h"
#include "document/file/DocumentFile.h"
#include "fuzz/core/FuzzItems.h"
#include "model/items/Part.h"
#include "model/items/PartTerminalIds.h"
#include "model/items/Via.h"
#include "model/sheet/Sheet.h"
#include "platform/Cp932.h"
#include "platform/FilePath.h"

namespace fuzz {

namespace fs = std::filesystem;

std::optional<ProjectWorkEntry> FuzzDocumentHost::FindProjectWork(const std::string& name)
{
    // Only the one work held in project can be found, matched by platform::MbsICmp on its board
    // file; every other name, or no project, gives nullopt.
    if (project && platform::MbsICmp(project->boardFile, name) == 0)
        return project;
    return std::nullopt;
}

bool FuzzDocumentHost::RunCamInDialog(CamInChoice& choice)
{
    // With no choice set it returns false and leaves choice as it was.
    if (!camIn)
        return false;
    choice = *camIn;
    return true;
}

DocumentFolders::DocumentFolders(Environment& env) : m_board(env.Folder() / "board")
{
    const fs::path program = env.Folder() / "program", user = env.Folder() / "user";
    for (const fs::path& folder : {program, user, m_board})
        fs::create_directories(folder);
    const fs::path master = fs::path(VELTA_SOURCE_DIR) / "resources" / "velta.bpf";
    // overwrite_existing lets a second DocumentFolders on the same environment folder copy again
    // instead of failing on the existing file.
    fs::copy_file(master, program / "velta.bpf", fs::copy_options::overwrite_existing);
    fs::copy_file(master, m_board / "velta.bpf", fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(VELTA_SOURCE_DIR) / "resources" / "VTHTML.dat", program / "VTHTML.dat",
                  fs::copy_options::overwrite_existing);
    SetProgramFolders(program, user);
}

DocumentFolders::~DocumentFolders()
{
    // Clears the folders the constructor registered.
    SetProgramFolders({}, {});
}

std::string DocumentFolders::BoardPath(const std::string& name) const
{
    const fs::path path = m_board / name;
    // A path with no CP932 form falls back to its native string.
    return platform::PathToCp932(path).value_or(path.string());
}

std::string DocumentFolders::BoardFolderPath() const
{
    return platform::PathToCp932(m_board).value_or(m_board.string());
}

std::unique_ptr<CVELTADoc> DocumentFolders::NewDocument()
{
    auto doc = std::make_unique<CVELTADoc>();
    doc->SetHost(&host);
    return doc;
}

std::unique_ptr<CVELTADoc> DocumentFolders::NewBoard()
{
    auto doc = NewDocument();
    doc->GetBoard().GetSettingFile().SetPath(m_board / "velta.bpf");
    doc->BoardIO().LoadSettings();
    doc->File().SetPathName(BoardPath("board.vbd"), false);
    return doc;
}

void AddEveryItemKind(CVELTADoc& doc)
{
    FillLayer(*doc.GetBoard().GetBoardSheet(0), &doc.GetBoard());
    FillLayer(*doc.GetBoard().GetBoardSheet(1), &doc.GetBoard());
    // LAYER_MAX indexes the sheet of vias and parts.
    CSheet* parts = doc.GetBoard().GetBoardSheet(LAYER_MAX);
    double x = 30;
    for (const char* ref : {"U1", "U2", "R100", "IC10"}) {
        CPart* part = parts->NewPart(RichPart("SOP8", ref, x));
        part->ModifyType(PART_PLACED, PART_PLACED);
        // Its terminal ids as reading the part gives them: copper no terminal claims gets one.
        PartTerminalIds(*part).ReCalcTerID(&doc.GetBoard());
        // The four parts sit 30 apart along x: 30, 60, 90 and 120.
        x += 30;
    }
    parts->NewVia(CVia(CDPoint(9, 3), 1, &doc.GetBoard(), 0x3));
}

} // namespace fuzz
