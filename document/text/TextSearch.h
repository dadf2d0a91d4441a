#pragma once
// Finding text on the board (the profile's Find section; the next find goes on from the last hit)
// and the text selection of the selected items.

class CDRect;
class CVELTADoc;

class TextSearch
{
public:
    explicit TextSearch(CVELTADoc& doc) : m_doc(doc) {}
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;

    bool FindString(bool next);
    void SetTextSelection(const CDRect& area);
    void ResetTextSelection();

private:
    CVELTADoc& m_doc;
    int m_nFindPosition = 0;
};
