/*
 * Scoped redirect: the constructor remembers the board's settings-file path and points it at
 * another file, and the destructor restores the remembered path.
 */
#include "dialogs/SettingPathRedirect.h"

#include "document/VELTADoc.h"

CSettingPathRedirect::CSettingPathRedirect(CVELTADoc& doc, const std::filesystem::path& file)
    : m_doc(doc), m_saved(doc.GetBoard().GetSettingFile().GetPath())
{
    m_doc.GetBoard().GetSettingFile().SetPath(file);
}

CSettingPathRedirect::~CSettingPathRedirect()
{
    m_doc.GetBoard().GetSettingFile().SetPath(m_saved);
}
