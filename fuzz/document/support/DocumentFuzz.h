#pragma once
// What the document's fuzz targets stand on: a program folder with the installed master settings
// file, a per-user data folder, a board folder whose settings file is a copy of the master, and a
// document host that answers as the frame does (one project work naming the board, its net-list
// file and dialect; the CAM input dialog's choice).

#include "document/host/DocumentHost.h"
#include "document/VELTADoc.h"
#include "fuzz/core/FuzzTarget.h"
#include "tests/support/FakeDocumentHost.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct CamInChoice;

namespace fuzz {

class FuzzDocumentHost : public FakeDocumentHost
{
public:
    bool IsProjectOpen() override { return project.has_value(); }
    std::optional<ProjectWorkEntry> FindProjectWork(const std::string& name) override;
    bool RunCamInDialog(CamInChoice& choice) override;
    void UpdateAllViews(UpdateHint, const CDRect*, CItemBase*) override {}

    std::optional<ProjectWorkEntry> project;
    std::shared_ptr<CamInChoice> camIn;
};

class DocumentFolders
{
public:
    explicit DocumentFolders(Environment& env);
    ~DocumentFolders();
    DocumentFolders(const DocumentFolders&) = delete;
    DocumentFolders& operator=(const DocumentFolders&) = delete;

    // The board folder, where the board's settings file velta.bpf lies.
    std::filesystem::path BoardFolder() const { return m_board; }
    // The board folder's path of a file name, and the folder's own, in CP932 as the document
    // takes them.
    std::string BoardPath(const std::string& name) const;
    std::string BoardFolderPath() const;
    // A document on this host whose settings are the board folder's (loaded), named as
    // board.vbd of the board folder.
    std::unique_ptr<CVELTADoc> NewBoard();
    std::unique_ptr<CVELTADoc> NewDocument();

    FuzzDocumentHost host;

private:
    std::filesystem::path m_board;
};

// A board of every item kind: a wiring layer and the other wiring layer each with one item of
// every kind but the part, and the via and part sheet with a via and placed parts of every kind
// (references U1, U2, R100 and IC10, pins 1 and 2).
void AddEveryItemKind(CVELTADoc& doc);

} // namespace fuzz
