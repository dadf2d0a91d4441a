/*
 * Points the settings file at another file on construction and restores the saved path when the
 * object is destroyed.
 */
#include "document/tables/SettingPathRedirect.h"

#include "document/settings/BoardSettingFile.h"

CSettingPathRedirect::CSettingPathRedirect(CBoardSettingFile& settings, const std::filesystem::path& file)
    : m_settings(settings), m_saved(settings.GetPath())
{
    m_settings.SetPath(file);
}

CSettingPathRedirect::~CSettingPathRedirect()
{
    m_settings.SetPath(m_saved);
}
