// Reading every kept input of the terminal-ids fuzz target (tests/data/fuzz/terminal-ids/) as the
// target reads it: the part built from the bytes and its terminal ids worked out twice. One
// benchmark per file, named after it; each should take well under 100 ms of a core.
// Then a board of such parts: the via and part sheet's record (at most 16 KB) holding the parts
// that the kept inputs build, as many as fit, placed side by side, opened as a board file's layer
// record is (each part's fills made and its terminal ids worked out). It should open in well under
// a second.

#include "fuzz/core/FuzzTarget.h"
#include "fuzz/targets/ModelSeeds.h"

#include "model/items/Part.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "platform/Archive.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs(const std::string& target)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(VELTA_SOURCE_DIR) / "tests" / "data" / "fuzz" / target, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void ReadKeptInput(benchmark::State& state, const fuzz::Target* target, const fuzz::Bytes& bytes)
{
    fuzz::Environment env;
    for (auto _ : state)
        target->run(env, bytes.data(), bytes.size());
}

// The largest board record the board of kept parts may have, and how far apart its parts stand.
constexpr std::size_t kBoardRecordBytes = 16 * 1024;
constexpr double kPartPitch = 50.0;

// The via and part sheet's record of the kept parts, taken in the order of their files, again and
// again, each placed while the record stays within the size (a part whose record alone is larger
// never is); into parts, how many it holds, and into names, the start of each one's file name.
fuzz::Bytes BoardOfKeptParts(fuzz::Environment& env, const std::vector<fs::path>& files, int& parts, std::string& names)
{
    std::unique_ptr<CSheet> sheet = fuzz::BoardSheet(env, true);
    fuzz::Bytes record;
    parts = 0;
    for (int placedInPass = 1; placedInPass > 0;) {
        placedInPass = 0;
        for (const fs::path& file : files) {
            const fuzz::Bytes bytes = fuzz::FileBytes(file);
            std::unique_ptr<CPart> part = fuzz::BuiltPart(env, bytes.data(), bytes.size());
            part->Offset(CDPoint(kPartPitch * parts, 0.0));
            CPart* placed = sheet->NewPart(*part);
            CArchive ar(CArchive::store);
            ar.SetDocument(&env.board.doc);
            SheetBinaryFormat(*sheet).DataWrite(ar, 6);
            if (ar.Data().size() > kBoardRecordBytes) {
                sheet->DeleteItem(placed);
                continue;
            }
            record = ar.Data();
            ++parts;
            ++placedInPass;
            names += (names.empty() ? "" : " ") + file.filename().string().substr(0, 16);
        }
    }
    return record;
}

void OpenBoardOfKeptParts(benchmark::State& state, const std::vector<fs::path>& files)
{
    fuzz::Environment env;
    int parts = 0;
    std::string names;
    const fuzz::Bytes record = BoardOfKeptParts(env, files, parts, names);
    for (auto _ : state) {
        std::unique_ptr<CSheet> sheet = fuzz::BoardSheet(env, true);
        CArchive ar(CArchive::load, record);
        ar.SetDocument(&env.board.doc);
        SheetBinaryFormat(*sheet).DataRead(ar, 6);
        benchmark::DoNotOptimize(sheet->GetKindCount(KIND_PART));
    }
    state.counters["parts"] = parts;
    state.counters["bytes"] = static_cast<double>(record.size());
    state.SetLabel(names);
}

// Registered from main: the targets register themselves while the program starts.
void RegisterKeptInputs()
{
    const fuzz::Target* target = fuzz::FindTarget("terminal-ids");
    if (target == nullptr)
        return;
    for (const fs::path& file : KeptInputs(target->name))
        benchmark::RegisterBenchmark(("BM_KeptTerminalIdsInputs/" + file.filename().string()).c_str(), ReadKeptInput,
                                     target, fuzz::FileBytes(file))
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    // Every kept part; and the copies of the one that fills a whole budget of fill lines, the
    // slowest to read of those whose record fits.
    const std::vector<fs::path> kept = KeptInputs(target->name);
    std::vector<fs::path> budget;
    for (const fs::path& file : kept)
        if (file.filename().string().starts_with("fill-budget-"))
            budget.push_back(file);
    for (const auto& [name, files] : {std::pair{"BM_OpenBoardOfKeptTerminalIdsParts", kept},
                                      std::pair{"BM_OpenBoardOfFillBudgetParts", budget}})
        benchmark::RegisterBenchmark(name, OpenBoardOfKeptParts, files)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
}

} // namespace
int main(int argc, char** argv)
{
    RegisterKeptInputs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
