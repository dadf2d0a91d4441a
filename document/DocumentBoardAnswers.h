#pragma once
// The document's answers to what its lower pieces ask of the pieces above them: for the board, the
// file's title and path from the document, the CAM and drill tables from the CAM tables feature,
// and the layer combo kept with the layer lists; for the part list, the net binding of its
// terminals. It is made first, before the pieces it answers, and asks the document's features only
// when asked.

#include "document/board/BoardOwner.h"
#include "document/parts/PartListNets.h"

class CVELTADoc;

class DocumentBoardAnswers : public BoardOwner, public PartListNets
{
public:
    explicit DocumentBoardAnswers(CVELTADoc& doc) : m_doc(doc) {}

    std::string GetDocTitle() override;
    std::string GetDocPathName() override;
    void LayerListsBuilt(int currentLayer) override;

    int FindTurretByDCode(int dcode) override;
    double GetTCodeSize(int tcode) override;
    int FindTCode(CHole* hole, bool quiet) override;
    int GetTurretDCode(int turret) override;
    tagDSTROKE GetDCodeStroke(int dcode) override;
    tagTCODE GetToolEntry(int index) override;
    int AssignApertureTurret(const std::string& apertureDef, const std::vector<std::string>& macros,
                             tagGERBAR* gerbar) override;

    void SetNetTerminals() override;
    void TerminalsUnbound() override;

private:
    CVELTADoc& m_doc;
};
