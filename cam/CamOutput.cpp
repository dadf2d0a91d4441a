// The CAM output of one run: the list file vtphot.txt or vtdril.txt beside the board, then each
// data file written and reported, each with its own aperture use and tool hits.

#include "cam/CamOutput.h"

#include "cam/CamReports.h"
#include "cam/DrillWriter.h"
#include "cam/PhotoWriter.h"
#include "document/BoardFileSupport.h"
#include "platform/Archive.h"
#include "platform/FilePath.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"

#include <memory>

namespace {

void WriteListFile(const std::string& path, const std::string& text)
{
    if (docfile::WriteTextFile(platform::Cp932ToPath(path), text))
        AfxMessageBox(platform::Format("Cannot open %s", path.c_str()), MB_OK);
}

// The file's aperture use and tool hits in the run's tables, for its data and its report.
void TakeUse(CamRunTables& tables, const CamOutputFile& file)
{
    for (std::size_t t = 0; t < tables.apertures.size(); ++t) {
        tables.apertures[t].drawCount = file.usage[t].drawCount;
        tables.apertures[t].flashCount = file.usage[t].flashCount;
        tables.apertures[t].drawnLength = file.usage[t].drawnLength;
    }
    for (std::size_t i = 0; i < tables.tools.size(); ++i)
        tables.tools[i].hitCount = file.hits[i];
}

// Writes one data file through `write` and its report through `report`; false when the file
// could not be written (reported).
template <typename Write, typename Report>
bool WriteDataFile(const std::string& path, Write write, Report report)
{
    std::unique_ptr<CArchive> ar = CArchive::OpenFile(platform::Cp932ToPath(path), CArchive::store);
    write(*ar);
    const std::uint64_t length = ar->Data().size();
    try {
        ar->Close();
    } catch (const ArchiveError&) {
        AfxMessageBox(platform::Format("Data File %s cannot open", path.c_str()), MB_OK);
        return false;
    }
    report(length);
    return true;
}

} // namespace

void OutputCamData(CamOutputRun& run)
{
    if (run.listText)
        WriteListFile(run.listPath, *run.listText);
    if (run.folderFailed) {
        AfxMessageBox(_J("出力フォルダ作成に失敗しました"), MB_OK);
        return;
    }
    tagGERBAR& g = run.record;
    for (const CamOutputFile& file : run.files) {
        TakeUse(run.tables, file);
        if (run.kind == 0) {
            WriteDataFile(
                file.path, [&](CArchive& ar) { WritePhotoData(ar, g, run, file); },
                [&](std::uint64_t length) { WritePhotoReport(run, g, file, length); });
            continue;
        }
        if (!file.longHoles) {
            WriteDataFile(
                file.path, [&](CArchive& ar) { WriteDrillData(ar, g, run, file); },
                [&](std::uint64_t length) { WriteDrillReport(run, g, file, length); });
            continue;
        }
        // The long holes written again alone take a copy of the record as the entry's file left
        // it: the next entry goes on from the entry's file.
        tagGERBAR longG = g;
        longG.holeSplit = 2;
        WriteDataFile(
            file.path, [&](CArchive& ar) { WriteDrillData(ar, longG, run, file); },
            [&](std::uint64_t length) { WriteDrillReport(run, longG, file, length); });
    }
}
