#pragma once
// What the board asks of the document that owns it: the file's title and path, and the CAM and
// drill tables that the document's features keep. A board without an owner (built on its own)
// answers without them.

#include "model/services/DocumentServices.h"

#include <string>
#include <vector>

class BoardOwner
{
public:
    virtual ~BoardOwner() = default;

    virtual std::string GetDocTitle() = 0;    // CP932
    virtual std::string GetDocPathName() = 0; // CP932; empty until saved
    // The layer lists were rebuilt with this current layer (the layer combo follows).
    virtual void LayerListsBuilt(int currentLayer) = 0;

    virtual int FindTurretByDCode(int dcode) = 0;
    virtual double GetTCodeSize(int tcode) = 0;
    virtual int FindTCode(CHole* hole, bool quiet) = 0;
    virtual int GetTurretDCode(int turret) = 0;
    virtual tagDSTROKE GetDCodeStroke(int dcode) = 0;
    virtual tagTCODE GetToolEntry(int index) = 0;
    virtual int AssignApertureTurret(const std::string& apertureDef, const std::vector<std::string>& macros,
                                     tagGERBAR* gerbar) = 0;
};
