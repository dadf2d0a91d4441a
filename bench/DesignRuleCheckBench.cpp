// The whole design rule check on the synthetic board as a user has it (OpenedBoard.h) through the
// document: connectivity from scratch, connectivity nets, the reports, copper clearance on both
// wiring layers, part clearance on both sides, marks. Arguments: the board's scale (1, 4, 16).

#include "bench/OpenedBoard.h"
#include "bench/SyntheticBoard.h"
#include "document/VELTADoc.h"
#include "document/drc/DesignRuleCheck.h"
#include "document/undo/UndoStore.h"
#include "model/items/Land.h"
#include "platform/Cp932.h"
#include "tests/support/FakeDocumentHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers the check's dialog with the defaults and every report; nothing else is shown.
class CheckHost : public FakeDocumentHost
{
public:
    bool RunDrcDialog(DrcChoice& choice) override
    {
        choice.copperMode = 1;
        choice.layers.fill(1);
        choice.componentSide = choice.solderSide = 1;
        choice.reverseNet = choice.reverseIndex = choice.pinCount = 1;
        choice.netFormat = 9;
        choice.viewFiles = 0;
        return true;
    }
};

// The board as a user has it, its reports written into a folder of their own.
struct CheckBoard
{
    explicit CheckBoard(int scale) : board(scale), doc(board.Doc())
    {
        folder = std::filesystem::temp_directory_path() / ("velta_drc_bench_" + std::to_string(scale));
        std::filesystem::create_directories(folder);
        doc.SetPathName((folder / "board.vbd").string());
        doc.SetHost(&host);
    }
    ~CheckBoard()
    {
        doc.SetHost(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    bench::OpenedBoard board;
    CheckHost host;
    CVELTADoc& doc;
    std::filesystem::path folder;
};

// Every "yyyy/mm/dd  hh:mm:ss" becomes "date" (std::regex draws a false warning from GCC 12).
void MaskDates(std::string& bytes)
{
    static constexpr char kForm[] = "0000/00/00  00:00:00";
    constexpr std::size_t n = sizeof(kForm) - 1;
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        bool date = i + n <= bytes.size();
        for (std::size_t k = 0; date && k < n; ++k) {
            const char c = bytes[i + k];
            date = kForm[k] == '0' ? (c >= '0' && c <= '9') : c == kForm[k];
        }
        if (date) {
            out += "date";
            i += n;
        } else {
            out += bytes[i++];
        }
    }
    bytes.swap(out);
}

// What a run left: the marker lands of the output layers and of the undo store in order, the undo
// records, the reports' bytes and the message. It must not change when the check is made faster.
void HashLands(CSheet& sheet, std::uint32_t& h)
{
    for (POSITION pos = sheet.GetFirstLandPos(); pos;) {
        const CLand* land = sheet.GetNextLand(pos);
        const double xy[2] = {land->GetPoint().x, land->GetPoint().y};
        const std::uint32_t words[4] = {land->GetID(), static_cast<std::uint32_t>(land->GetTurretNo()),
                                        static_cast<std::uint32_t>(land->GetLayerNo()),
                                        static_cast<std::uint32_t>(land->GetType())};
        h = bench::Fnv1a(xy, sizeof xy, h);
        h = bench::Fnv1a(words, sizeof words, h);
    }
}

std::uint32_t HashRun(CVELTADoc& doc, const std::filesystem::path& folder, const std::string& message)
{
    std::uint32_t h = 2166136261u;
    for (int layer = 100; layer < LAYER_MAX; ++layer) {
        h = bench::Fnv1a(&layer, sizeof layer, h);
        HashLands(*doc.GetBoard().GetBoardSheet(layer), h);
    }
    HashLands(*doc.Undo().GetUndoSheet(), h);
    const std::vector<unsigned>& history = doc.Undo().GetUndoHistory();
    h = bench::Fnv1a(history.data(), history.size() * sizeof(unsigned), h);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The reports carry the time of the run.
        MaskDates(bytes);
        h = bench::Fnv1a(name.data(), name.size(), h);
        h = bench::Fnv1a(bytes.data(), bytes.size(), h);
    }
    return bench::Fnv1a(message.data(), message.size(), h);
}

// The runs as the check made them on the opened board before it was made faster, by the board's
// scale.
std::uint32_t PinnedRun(std::int64_t scale)
{
    switch (scale) {
    case 1:
        return 642211364u;
    case 4:
        return 3454012642u;
    case 16:
        return 2407206057u;
    default:
        return 0;
    }
}

void BM_DesignRuleCheck(benchmark::State& state)
{
    CheckBoard b(static_cast<int>(state.range(0)));
    platform::RecordingMessages& messages = b.board.messages;
    for (auto _ : state)
        b.doc.Drc().OnDesignRuleCheck();
    state.counters["marks"] = static_cast<double>(b.doc.GetBoard().GetBoardSheet(114)->GetItemCount());
    const std::string message = messages.Count() > 0 ? messages.Last().text : std::string();
    const std::uint32_t hash = HashRun(b.doc, b.folder, message);
    state.counters["hash"] = static_cast<double>(hash);
    if (PinnedRun(state.range(0)) != 0 && hash != PinnedRun(state.range(0)))
        state.SkipWithError("the marks, undo records or reports differ from the pinned ones");
    // The message is the program's own text (CP932); the console takes UTF-8.
    std::string summary = platform::Cp932ToUtf8(message);
    std::replace(summary.begin(), summary.end(), '\n', ' ');
    state.SetLabel("hash " + std::to_string(hash) + " " + summary);
}
BENCHMARK(BM_DesignRuleCheck)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
