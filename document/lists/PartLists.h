#pragma once
// The part list command: the part list file, the placement lists and the bill of materials,
// written for the placed parts of the board from the part list dialog's choice.

#include <string>
#include <vector>

class CPart;
class CVELTADoc;
struct PartListChoice;

class PartLists
{
public:
    explicit PartLists(CVELTADoc& doc) : m_doc(doc) {}

    // Tools command 32955 (enabled only while nothing is selected).
    void OnPartList();

private:
    struct PlacementRow;
    bool IsListedPart(CPart* part, const PartListChoice& choice) const;
    std::vector<PlacementRow> PlacementRows(const PartListChoice& choice);
    void WritePlacementLists(const std::string& folder, const PartListChoice& choice);
    void WriteBillOfMaterials(const std::string& folder, const PartListChoice& choice);

    CVELTADoc& m_doc;
};
