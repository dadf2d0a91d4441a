#pragma once
// The part sections of a reverse net list: what the dialect engine of the nets does not write,
// from the document's part list as built. It owns nothing; the "FutureNet(NETC)" section leaves
// each part its symbol number text as one undo step.

#include <string>
#include <vector>

class CNet;
class CVELTADoc;

class NetListParts
{
public:
    explicit NetListParts(CVELTADoc& doc) : m_doc(doc) {}
    NetListParts(const NetListParts&) = delete;
    NetListParts& operator=(const NetListParts&) = delete;

    // The part section of a reverse net list in a dialect (none for most), appended to `out`;
    // dialect -17 writes the per-part net section of "PCAD" with the connectivity nets. Reads the
    // part list as built; the "FutureNet(NETC)" section gives each part its symbol number text.
    void WriteNetListParts(int dialect, std::string& out, const std::vector<CNet*>* nets = nullptr);

private:
    CVELTADoc& m_doc;
};
