// Part library browser: expanding a large library from its index and without one (the library is
// read and indexed again), and the preview of a part with many terminals.

#include "bench/SyntheticBoard.h"
#include "libui/DlgLibList.h"
#include "model/items/Land.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/library/Library.h"
#include "platform/FilePath.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// With Args 1, 4 and 16, this gives 5,000, 20,000 and 80,000 parts.
constexpr int kPartsPerScale = 5000;
// With Args 1, 4 and 16, this gives 400, 1,600 and 6,400 terminals.
constexpr int kTerminalsPerScale = 400;

bench::SyntheticBoard& Board()
{
    // One synthetic board, built on first use and shared by every benchmark as the dialogs'
    // document.
    static bench::SyntheticBoard board(1);
    return board;
}

platform::MemoryProfile& Profile()
{
    // Installed by main before any benchmark runs and removed after all of them.
    static platform::MemoryProfile profile;
    return profile;
}

// A part of a few pads in a row, or one of many terminals for the preview.
CPart MakePart(const std::string& name, int terminals)
{
    // Pads are 2.54 apart. Two terminals give a length of 5.08 and bounds from (-1,-1) to
    // (5.08,1).
    const double length = terminals * 2.54;
    CPart part(CDPoint(0, 0), CDRect(-1, -1, length, 1), 0, 0, 0.0, 0);
    part.SetPartName(name.c_str());
    part.SetRefName("U?");
    part.GetPartNameText()->SetLayerNo(bench::SyntheticBoard::kSilkA);
    part.GetRefNameText()->SetLayerNo(bench::SyntheticBoard::kSilkA);
    for (int i = 0; i < terminals; ++i) {
        // Odd terminals sit at y 7.62, so the pins alternate between two rows; terminal index 1 is
        // at (2.54, 7.62).
        const CDPoint at(i * 2.54, i % 2 ? 7.62 : 0.0);
        part.NewLand(at, bench::SyntheticBoard::kPad)->SetLayerNo(bench::SyntheticBoard::kTop);
        part.NewTer(at, CText(std::to_string(i + 1), at, 0))->SetLayerNo(bench::SyntheticBoard::kTermA);
    }
    return part;
}

// A library of parts (one package each) in the temporary folder; its path.
std::string MakeLibrary(int parts, int terminals, const char* file)
{
    const std::string path = (std::filesystem::temp_directory_path() / file).string();
    // Removes the file left by an earlier run, so the library holds only the parts written now.
    std::filesystem::remove(path);
    CSheet sheet(0, 0, LAYER_MAX, &Board());
    for (int i = 0; i < parts; ++i)
        sheet.NewPart(MakePart("P" + std::to_string(i), terminals));
    CLibrary library;
    library.SetLibraryName(path);
    library.WritePart(&sheet, 1);
    // The list holds only this library, so the dialogs below have it as their first top-level
    // item.
    library.SetLibraryList({path});
    library.WriteLibraryList();
    return path;
}

void Expand(benchmark::State& state, bool withIndex)
{
    const int parts = kPartsPerScale * static_cast<int>(state.range(0));
    const std::string path = MakeLibrary(parts, 2, "velta-bench-browser.vlb");
    CLibrary library;
    library.SetLibraryName(path);
    const std::filesystem::path index = platform::Cp932ToPath(library.GetIndexName());
    {
        CDlgLibList first;
        first.SetDocument(&Board());
        first.show();
        // One untimed expansion before the loop, so the from-index runs start with an index file
        // on disk.
        first.Tree()->expandItem(first.Tree()->topLevelItem(0));
    }
    for (auto _ : state) {
        // Removing the index and building and showing the dialog are kept out of the timing, so
        // only the expansion is measured.
        state.PauseTiming();
        if (!withIndex)
            std::filesystem::remove(index);
        auto dialog = std::make_unique<CDlgLibList>();
        dialog->SetDocument(&Board());
        dialog->show();
        state.ResumeTiming();
        dialog->Tree()->expandItem(dialog->Tree()->topLevelItem(0));
        // Using the child count keeps the expansion's result from being optimised away.
        benchmark::DoNotOptimize(dialog->Tree()->topLevelItem(0)->childCount());
        // Destroying the dialog is also left out of the timing.
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["parts"] = parts;
}

void BM_ExpandFromIndex(benchmark::State& state)
{
    Expand(state, true);
}

void BM_ExpandWithoutIndex(benchmark::State& state)
{
    Expand(state, false);
}

void BM_PreviewPart(benchmark::State& state)
{
    const int terminals = kTerminalsPerScale * static_cast<int>(state.range(0));
    MakeLibrary(1, terminals, "velta-bench-preview.vlb");
    CDlgLibList dialog;
    dialog.SetDocument(&Board());
    dialog.show();
    QTreeWidgetItem* top = dialog.Tree()->topLevelItem(0);
    dialog.Tree()->expandItem(top);
    // Selects the library's only part, which DrawPreview then draws.
    dialog.Tree()->setCurrentItem(top->child(0));
    QImage image(240, 200, QImage::Format_RGB32);
    for (auto _ : state) {
        // Each iteration paints over the same 240 × 200 image.
        QPainter painter(&image);
        dialog.DrawPreview(painter, image.rect());
    }
    state.counters["terminals"] = terminals;
}

BENCHMARK(BM_ExpandFromIndex)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandWithoutIndex)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPart)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, so dialogs can be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before any benchmark and cleared only after all of them have run.
    platform::SetProfile(&Profile());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::SetProfile(nullptr);
    return 0;
}
