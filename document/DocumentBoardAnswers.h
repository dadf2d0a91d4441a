#pragma once
// The document's answers to what its board asks: the file's title and path from the document, the
// CAM and drill tables from the CAM tables feature, and the layer combo kept with the layer lists.

#include "document/board/BoardOwner.h"

class CVELTADoc;

class DocumentBoardAnswers : public BoardOwner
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

private:
    CVELTADoc& m_doc;
};
