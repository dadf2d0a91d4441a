// CAM output of the synthetic board as a user has it (OpenedBoard.h; at scale 1: 100,000 tracks,
// 20,000 vias, 500 parts on two copper layers): the photo files of both copper layers and the
// drill file, with the list files, the drill lists and the reports. Arguments: the board's scale
// (1, 4, 16).

#include "app/CamCommands.h"
#include "bench/OpenedBoard.h"
#include "bench/SyntheticBoard.h"
#include "document/VELTADoc.h"
#include "document/cam/CamOutChoice.h"
#include "document/parts/PlacedParts.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using B = bench::SyntheticBoard;

tagGERBAR Record(bool photo)
{
    tagGERBAR g;
    g.absolute = 1;
    g.metric = 1;
    g.scale = 1.0;
    g.endOfBlock = photo ? '*' : '\n';
    g.photo = photo ? 1 : 0;
    g.extended = photo ? 1 : 0;
    SetStandardCamCodes(g);
    g.apertureCode = "G54D";
    g.endCode = "M02";
    g.toolDigits = 2;
    return g;
}

struct CamBoard
{
    CamBoard(int scale, bool placed = false) : board(scale, placed), doc(&board.Doc())
    {
        // As the CAM output command does.
        doc->Parts().BuildPartList(true);
        folder = board.Folder();
        choice.boardFolder = folder.string();
        choice.records = {Record(true), Record(false)};
        choice.settings.photo.number = 3;
        choice.settings.drill.number = 3;
        choice.settings.photo.outputs = {"1:top:top.gbr:" + std::to_string(B::kTop + 1),
                                         "1:bottom:bottom.gbr:" + std::to_string(B::kBottom + 1)};
        choice.settings.drill.outputs = {"1:drill:board.drl:" + std::to_string(board.HoleLayer() + 1)};
        choice.settings.drillYes1 = true;
        choice.settings.drillText1 = "hst";
        choice.settings.drillYes2 = true;
        choice.settings.drillText2 = "hst";
    }

    bench::OpenedBoard board;
    CVELTADoc* doc;
    std::filesystem::path folder;
    CamOutChoice choice;
};

// Equal hashes before and after a change of the output: the same data files, list files and
// drill lists.
void LabelWithHash(benchmark::State& state, const std::filesystem::path& folder)
{
    std::uint32_t hash = 2166136261u;
    for (const char* name : {"top.gbr", "bottom.gbr", "vtphot.txt", "board.drl", "board.hst", "vtdril.txt"}) {
        std::ifstream in(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        hash = bench::Fnv1a(bytes.data(), bytes.size(), hash);
    }
    state.SetLabel("hash " + std::to_string(hash));
}

void BM_CamOutput(benchmark::State& state)
{
    CamBoard b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RunCamOutput(*b.doc, 0, b.choice);
        RunCamOutput(*b.doc, 1, b.choice);
    }
    state.counters["photo_bytes"] = static_cast<double>(std::filesystem::file_size(b.folder / "top.gbr") +
                                                        std::filesystem::file_size(b.folder / "bottom.gbr"));
    state.counters["drill_bytes"] = static_cast<double>(std::filesystem::file_size(b.folder / "board.drl"));
    LabelWithHash(state, b.folder);
}
BENCHMARK(BM_CamOutput)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with the parts placed: their copper and names go onto the photo files and their
// drills, tested for plating, into the drill file.
void BM_CamOutputPlaced(benchmark::State& state)
{
    CamBoard b(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        RunCamOutput(*b.doc, 0, b.choice);
        RunCamOutput(*b.doc, 1, b.choice);
    }
    state.counters["drill_bytes"] = static_cast<double>(std::filesystem::file_size(b.folder / "board.drl"));
    LabelWithHash(state, b.folder);
}
BENCHMARK(BM_CamOutputPlaced)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CamPhotoOnly(benchmark::State& state)
{
    CamBoard b(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RunCamOutput(*b.doc, 0, b.choice);
}
BENCHMARK(BM_CamPhotoOnly)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
