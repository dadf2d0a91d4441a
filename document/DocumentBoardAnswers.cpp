/*
 * Forwards each call to the document it holds. Titles and paths come from the document itself,
 * while D-code, T-code, turret, tool and aperture look-ups go to its CAM tables. Terminal setting
 * and unbinding go to its nets, and the current layer goes to its toolbar. None of these methods
 * keeps state of its own.
 */
#include "document/DocumentBoardAnswers.h"

#include "document/VELTADoc.h"
#include "document/cam/CamTables.h"
#include "document/nets/NetBinding.h"
#include "document/toolbar/ToolBarState.h"

std::string DocumentBoardAnswers::GetDocTitle()
{
    return m_doc.GetDocTitle();
}

std::string DocumentBoardAnswers::GetDocPathName()
{
    return m_doc.GetDocPathName();
}

void DocumentBoardAnswers::LayerListsBuilt(int currentLayer)
{
    // Once the layer lists are built, the toolbar selects the given current layer.
    m_doc.ToolBar().SelectLayer(currentLayer);
}

int DocumentBoardAnswers::FindTurretByDCode(int dcode)
{
    return m_doc.Cam().FindTurretByDCode(dcode);
}

double DocumentBoardAnswers::GetTCodeSize(int tcode)
{
    return m_doc.Cam().GetTCodeSize(tcode);
}

int DocumentBoardAnswers::FindTCode(CHole* hole, bool quiet)
{
    return m_doc.Cam().FindTCode(hole, quiet);
}

int DocumentBoardAnswers::GetTurretDCode(int turret)
{
    return m_doc.Cam().GetTurretDCode(turret);
}

tagDSTROKE DocumentBoardAnswers::GetDCodeStroke(int dcode)
{
    return m_doc.Cam().GetDCodeStroke(dcode);
}

tagTCODE DocumentBoardAnswers::GetToolEntry(int index)
{
    return m_doc.Cam().GetToolEntry(index);
}

int DocumentBoardAnswers::AssignApertureTurret(const std::string& apertureDef,
                                               const std::vector<std::string>& macros, tagGERBAR* gerbar)
{
    return m_doc.Cam().AssignApertureTurret(apertureDef, macros, gerbar);
}

void DocumentBoardAnswers::SetNetTerminals()
{
    m_doc.Nets().SetNetTerminals();
}

void DocumentBoardAnswers::TerminalsUnbound()
{
    // A report that terminals were unbound makes the nets forget their binding.
    m_doc.Nets().ForgetBinding();
}
