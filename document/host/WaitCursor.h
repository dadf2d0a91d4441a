#pragma once
// The wait cursor for a scope, through the main frame (none: nothing shown).

class MainFrameHost;

class WaitCursor
{
public:
    explicit WaitCursor(MainFrameHost* host);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Ends it before the scope does.
    void End();

private:
    MainFrameHost* m_host;
};
