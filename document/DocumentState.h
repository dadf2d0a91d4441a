#pragma once
// The document's own state, apart from its board and its features: the file's title and path, the
// folder and project work, the modified flags, the busy flag of long operations, and the areas the
// edits share with the views and the printer (the area an edit repaints, the area the view shows,
// the hit tolerance, the printed page). The document is this state; a feature that reads or sets
// a part of it is given it.

#include "document/StepCheck.h"
#include "model/geometry/DRect.h"

#include <cstdint>
#include <string>

// The project entry of a board: its board, net-list and part-attribute files.
struct ProjectWork
{
    std::string boardFile;
    std::string netFile;
    std::string partFile;
    // The rest of the work as the project file holds it.
    std::string settingsFile{};
    std::string schematicProject{};
    std::uint8_t spareFlag = 0;
    std::uint8_t useNet = 0;
    int netFormat = 0;
};

class DocumentState
{
public:
    DocumentState() = default;
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;

    bool IsModified() const { return m_bModified; }
    // Marks the board modified whatever the history says (the forced flag).
    void ForceModified()
    {
        m_bForceModified = 1;
        m_bModified = true;
    }
    // Drops the forced flag only (settings just loaded are no edit).
    void ClearForcedModified() { m_bForceModified = 0; }

    std::string GetDocTitle() const { return m_strTitle; }       // CP932
    std::string GetDocPathName() const { return m_strPathName; } // CP932; empty until saved

    // --- Tables and values ---
    CDRect GetViewRect() const { return m_viewRect; }
    void SetViewRect(const CDRect& rect) { m_viewRect = rect; }
    double GetHitTolerance() const { return m_hitTolerance; }
    void SetHitTolerance(double tolerance) { m_hitTolerance = tolerance; }
    CDRect GetPageRect() const { return m_pageRect; }
    CDRect GetPrintableRect() const { return m_printableRect; }
    void SetPrintPage(const CDRect& page, const CDRect& printable)
    {
        m_pageRect = page;
        m_printableRect = printable;
    }
    const std::string& GetFolder() const { return m_strFolder; }
    void SetPathName(const std::string& path) { m_strPathName = path; }
    void SetFolder(const std::string& folder) { m_strFolder = folder; }
    ProjectWork& GetProjectWork() { return m_project; }

    // --- The area the edit in progress repaints ---
    CDRect GetRepaintRect() const { return m_repaintRect; }
    void SetRepaintRect(const CDRect& rect) { m_repaintRect = rect; }
    // The area the edit in progress repaints, grown as it goes.
    CDRect& RepaintRect() { return m_repaintRect; }

    // --- Long operations ---
    // Set while a reload or another long operation runs: a reload then does nothing.
    bool IsBusy() const { return m_bBusy != 0; }
    void SetBusy(bool busy) { m_bBusy = busy ? 1 : 0; }
    // The busy flag for a scope (a reload, the part list command), cleared on every way out.
    class BusyScope
    {
    public:
        explicit BusyScope(DocumentState& state) : m_state(state) { m_state.SetBusy(true); }
        ~BusyScope() { m_state.SetBusy(false); }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        DocumentState& m_state;
    };

    // What runs when a step of the board has ended (the checked build's consistency check).
    const StepCheck& StepChecks() const { return m_stepCheck; }
    StepCheck& StepChecks() { return m_stepCheck; }

protected:
    std::string m_strTitle;    // CP932; the file name once saved or opened
    std::string m_strPathName; // CP932; empty until saved
    std::uint8_t m_bForceModified = 0;
    bool m_bModified = false;

private:
    ProjectWork m_project;
    std::string m_strFolder;
    CDRect m_repaintRect;
    CDRect m_pageRect;
    CDRect m_printableRect;
    double m_hitTolerance = -1.0;
    CDRect m_viewRect{0.0, 0.0, 327.0, 327.0};
    std::uint8_t m_bBusy = 0;
    StepCheck m_stepCheck;
};
