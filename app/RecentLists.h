#pragma once
// The application's recent board and project lists as the windows ask for them: the lists for the
// menus, a board entering the list, opening an entry, and the environment settings' clear, resize
// and write. The application implements it.

#include <string>

class CRecentFileList;

class RecentLists
{
public:
    virtual CRecentFileList& RecentFiles() = 0;
    virtual CRecentFileList& RecentProjects() = 0;
    // A board opened or saved under a new name enters the list.
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // Opens entry `index` of the recent-file list as it stands in the profile.
    virtual void OpenRecentFile(int index) = 0;
    virtual void ClearRecentList(bool projects) = 0;
    virtual void ResizeRecentList(bool projects, int size) = 0;
    virtual void WriteRecentList(bool projects) = 0;

protected:
    RecentLists() = default;
    ~RecentLists() = default;
    RecentLists(const RecentLists&) = default;
    RecentLists& operator=(const RecentLists&) = default;
};
