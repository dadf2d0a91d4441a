#pragma once
// Points a board's settings file at another file for as long as the object lives, so that the
// board's readers and writers can be used on that file; the board's own path is set back on every
// way out.

#include <filesystem>

class CBoardSettingFile;

class CSettingPathRedirect
{
public:
    CSettingPathRedirect(CBoardSettingFile& settings, const std::filesystem::path& file);
    ~CSettingPathRedirect();
    CSettingPathRedirect(const CSettingPathRedirect&) = delete;
    CSettingPathRedirect& operator=(const CSettingPathRedirect&) = delete;

private:
    CBoardSettingFile& m_settings;
    std::filesystem::path m_saved;
};
