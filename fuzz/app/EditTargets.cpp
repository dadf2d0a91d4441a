// The edit-sequence target: a seed board opened from its file and edited by a sequence of the
// user's commands read from the input (fuzz/app/EditSteps.h), run as the board window runs them,
// with the checks after every step and at rest. A check that finds a difference prints it with
// the steps and stops the program, as a sanitizer's report does.
//
// The checks that run are those of VELTA_EDIT_CHECKS (comma-separated names of kCheckNames, or
// "all" or "none"); without it, all of them, as CI runs them. VELTA_EDIT_TRACE=1 prints each step
// as it runs; VELTA_EDIT_COVERAGE=<file> writes the cells the run exercised when it ends.

#include "fuzz/app/EditTargets.h"

#include "fuzz/app/EditBoards.h"
#include "fuzz/app/EditCoverage.h"
#include "fuzz/app/EditSession.h"
#include "fuzz/core/FuzzTarget.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace fuzz {

namespace {

constexpr std::pair<const char*, unsigned> kCheckNames[] = {
    {"consistency", EditSession::kConsistency},
    {"rubber-lines", EditSession::kRubberLines},
    {"undo", EditSession::kUndo},
    {"unrecorded", EditSession::kUnrecorded},
    {"fixed-point", EditSession::kFixedPoint},
    {"drill", EditSession::kDrill},
};

// The kinds of fault the target finds that are not mended yet: the steps that reach them are left
// out of the runs CI makes (the fuzz run, the fixed-count run, the replay of the seeds and kept
// inputs), so that CI passes while they are mended, and VELTA_EDIT_OPEN_FAULTS=1 runs them all. An
// input of each is kept under fuzz/open-findings/edit-sequence/. Mended, a row goes, and its
// inputs move to tests/data/fuzz/edit-sequence/.
struct OpenFault
{
    EditOp op;          // the step left out; Count: none, the checks below are off instead
    unsigned boards;    // bit n: seed board n
    unsigned checksOff; // with op Count: the checks (EditSession::Check) not run on those boards
    const char* what;
    // Which of the op's steps are left out (none: all).
    bool (*only)(const EditStep& step) = nullptr;
};

// None gated now. CI's fixed-count run and its fuzz run both read the boards' net list
// (VELTA_EDIT_NETS=1, fuzz/app/EditBoards.cpp).
constexpr std::array<OpenFault, 0> kOpenFaults{};

bool Tracing()
{
    const char* trace = std::getenv("VELTA_EDIT_TRACE");
    return trace && std::strcmp(trace, "0") != 0;
}

// The sequences the process ran, and the seconds of a core it had spent when the first began.
struct Runs
{
    long count = 0;
    double cpuAtFirst = 0.0;
};

Runs& ProcessRuns()
{
    static Runs runs;
    return runs;
}

// With VELTA_EDIT_COVERAGE set, the cells the process exercised are written to that file ("-":
// the error output) when it ends, as the fuzz run's last words, with the sequences it ran in the
// seconds of a core the run took from the first on (the fuzzer's own work in between counted).
void WriteCoverageAtExit()
{
    static const bool registered = [] {
        if (std::getenv("VELTA_EDIT_COVERAGE"))
            std::atexit([] {
                const Runs& runs = ProcessRuns();
                const double cpu = ProcessCpuSeconds() - runs.cpuAtFirst;
                char rate[128];
                std::snprintf(rate, sizeof rate,
                              "%ld sequences in %.1f s of a core (%.1f sequences a second)\n", runs.count,
                              cpu, cpu > 0.0 ? static_cast<double>(runs.count) / cpu : 0.0);
                const std::string table = EditCoverage::OfProcess().Table() + rate;
                const std::string where = std::getenv("VELTA_EDIT_COVERAGE");
                std::FILE* out = where == "-" ? stderr : std::fopen(where.c_str(), "w");
                if (!out)
                    return;
                std::fputs(table.c_str(), out);
                if (out != stderr)
                    std::fclose(out);
            });
        return true;
    }();
    (void)registered;
}

void EditSequence(Environment& env, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    WriteCoverageAtExit();
    if (ProcessRuns().count++ == 0)
        ProcessRuns().cpuAtFirst = ProcessCpuSeconds();
    unsigned checks = EditChecksToRun();
    const EditInput input = WithoutOpenFaults(DecodeEditInput(data, size), checks);
    if (const std::string found = EditSequenceFinding(env, input, checks, Tracing()); !found.empty()) {
        std::fprintf(stderr, "ERROR: edit sequence: %s", found.c_str());
        std::abort();
    }
}

EditStep Step(EditOp op, std::uint8_t a = 0, std::uint8_t b = 0x88, std::uint8_t c = 0, std::uint8_t d = 0)
{
    return EditStep{op, a, b, c, d};
}

// Every command in the sequences a user makes of them, on every seed board, with and without its
// net list.
std::vector<Bytes> EditSequenceSeeds(Environment&, const std::string&)
{
    using enum EditOp;
    const std::vector<std::vector<EditStep>> sequences = {
        {Step(Click, 2), Step(Move, 2, 0x9A), Step(Undo), Step(Redo)},
        {Step(Rectangle, 2, 0x88, 3, 0x88), Step(Copy), Step(Escape), Step(Paste, 0, 1, 0xA8), Step(Undo),
         Step(Redo)},
        {Step(Find, 0), Step(Turn, 0), Step(Escape), Step(Undo), Step(Redo)},
        {Step(SelectAll), Step(Cut), Step(Paste, 1, 0, 0x88), Step(Undo), Step(Undo), Step(Redo)},
        {Step(Click, 4, 0x88, 1), Step(ItemDialog, 1), Step(Click, 6), Step(ItemDialog, 0, 1), Step(Escape)},
        {Step(Find, 1), Step(MergeSplit, 3), Step(Undo), Step(Redo), Step(MergeSplit, 0)},
        {Step(NetRead), Step(RuleCheck, 1, 1), Step(CamOutput), Step(Save)},
        {Step(Click, 8), Step(CopyMove, 8, 0x98, 1), Step(Escape), Step(Undo), Step(Redo)},
        {Step(Click, 10, 0x88, 1), Step(NumericMove, 1, 0x99, 1, 1), Step(Escape), Step(Click, 12),
         Step(NumericMove, 0, 0x78, 4, 2), Step(Undo)},
        {Step(Find, 2), Step(Turn, 1, 1), Step(Turn, 2), Step(Delete), Step(Undo), Step(ChooseLayer, 1),
         Step(Rectangle, 3, 0x77, 9, 0x99), Step(Escape)},
        {Step(SelectAll), Step(PartDialog, 1), Step(Undo), Step(Redo), Step(SelectAll),
         Step(PartDialog, 2, 1), Step(Reopen), Step(Undo)},
        {Step(SelectAll), Step(Explode, 1), Step(Save), Step(Reopen), Step(Undo)},
        {Step(CamOutput, 2), Step(RuleCheck, 0), Step(SelectAll), Step(Copy), Step(Escape), Step(Reopen),
         Step(Paste, 0, 2, 0x98), Step(Move, 4, 0x79)},
        {Step(Rectangle, 2, 0x88, 3, 0x88), Step(NumericMove, 1, 0x9A, 0, 1), Step(Escape), Step(Reopen),
         Step(Rectangle, 2, 0x88, 3, 0x88), Step(Cut), Step(Undo), Step(CamOutput, 1)},
    };
    // Each sequence on one board, the boards in turn, every other round without the net list: a
    // few seeds, which the fuzz run reads first within its minute.
    std::vector<Bytes> seeds;
    for (std::size_t i = 0; i < sequences.size(); ++i)
        seeds.push_back(EncodeEditInput(
            EditInput{static_cast<std::uint8_t>(i % kEditBoards), (i / kEditBoards) % 2 == 1, sequences[i]}));
    return seeds;
}

[[maybe_unused]] const bool editTargetsRegistered = RegisterTargets({
    {"edit-sequence", EditSequence, EditSequenceSeeds},
});

} // namespace

unsigned EditChecksToRun()
{
    // Every check unless some are named (to look at one finding at a time).
    const char* names = std::getenv("VELTA_EDIT_CHECKS");
    if (!names)
        return EditSession::kAllChecks;
    const std::string list = std::string(",") + names + ",";
    if (list == ",all,")
        return EditSession::kAllChecks;
    unsigned checks = 0;
    for (const auto& [name, check] : kCheckNames)
        if (list.find(std::string(",") + name + ",") != std::string::npos)
            checks |= check;
    return checks;
}

EditInput WithoutOpenFaults(const EditInput& input, unsigned& checks)
{
    const char* open = std::getenv("VELTA_EDIT_OPEN_FAULTS");
    if (open && std::strcmp(open, "0") != 0)
        return input;
    for (const OpenFault& fault : kOpenFaults)
        if (fault.op == EditOp::Count && (fault.boards >> input.board) & 1)
            checks &= ~fault.checksOff;
    EditInput kept = input;
    std::erase_if(kept.steps, [&input](const EditStep& step) {
        for (const OpenFault& fault : kOpenFaults)
            if (fault.op == step.op && (fault.boards >> input.board) & 1 && (!fault.only || fault.only(step)))
                return true;
        return false;
    });
    return kept;
}

std::string OpenFaultsText()
{
    const char* open = std::getenv("VELTA_EDIT_OPEN_FAULTS");
    if (open && std::strcmp(open, "0") != 0)
        return "every step run, the kinds of fault still open too\n";
    std::string text = "steps left out for the kinds of fault still open:\n";
    for (const OpenFault& fault : kOpenFaults) {
        std::string boards;
        for (int board = 0; board < kEditBoards; ++board)
            if ((fault.boards >> board) & 1)
                boards += (boards.empty() ? "" : ",") + std::to_string(board);
        std::string what = std::string(EditOpName(fault.op)) + (fault.only ? " (some)" : "");
        if (fault.op == EditOp::Count) {
            what = "the check";
            for (const auto& [name, check] : kCheckNames)
                if (fault.checksOff & check)
                    what += std::string(" ") + name;
        }
        text += "  " + what + " on board " + boards + ": " + fault.what + "\n";
    }
    return text;
}

std::string EditSequenceFinding(Environment& env, const EditInput& input, unsigned checks, bool trace)
{
    if (trace)
        std::fprintf(stderr, "board %d%s\n", input.board, input.netsOff ? " without its net list" : "");
    const auto report = [&input](std::size_t step, const std::string& found) {
        return found + "\nafter step " + std::to_string(step) + " of:\n" + DescribeEditInput(input);
    };
    // Each run starts from the same settings: what the last one's commands kept goes.
    env.profile.Clear();
    EditSession session(env.Attached<EditBoards>(), input.board, input.netsOff, checks, trace);
    if (!session.Opened())
        return report(0, "the seed board does not open");
    for (std::size_t i = 0; i < input.steps.size(); ++i)
        if (const std::string found = session.Run(input.steps[i]); !found.empty())
            return report(i + 1, found);
    if (const std::string found = session.AtRest(); !found.empty())
        return report(input.steps.size(), found);
    return {};
}

EditInput GenerateEditInput(std::mt19937& random)
{
    using enum EditOp;
    // How often a user gives each command, the selections first.
    constexpr std::pair<EditOp, int> kWeights[] = {
        {Click, 6},       {Rectangle, 4},  {SelectAll, 2},  {Move, 3},      {CopyMove, 2},
        {NumericMove, 2}, {Copy, 2},       {Cut, 1},        {Paste, 3},     {Delete, 1},
        {Turn, 2},        {ItemDialog, 1}, {Escape, 3},     {Undo, 4},      {Redo, 2},
        {MergeSplit, 1},  {Find, 2},       {NetRead, 1},    {RuleCheck, 1}, {CamOutput, 1},
        {ChooseLayer, 1}, {Save, 1},       {PartDialog, 2}, {Explode, 1},   {Reopen, 1}};
    int total = 0;
    for (const auto& [op, weight] : kWeights)
        total += weight;
    const auto byte = [&random] { return static_cast<std::uint8_t>(random() & 0xFF); };
    // An offset byte: none half the time, a step or two either way often, anything now and then.
    const auto offset = [&random, &byte]() -> std::uint8_t {
        const unsigned pick = random() % 4;
        if (pick < 2)
            return 0x88;
        if (pick == 2)
            return static_cast<std::uint8_t>(0x77 + (random() % 3) + 16 * (random() % 3));
        return byte();
    };
    EditInput input;
    input.board = static_cast<std::uint8_t>(random() % kEditBoards);
    input.netsOff = (random() & 1) != 0;
    // Up to two thirds of the longest input: the fixed-count run makes more sequences of the
    // lengths that find the faults (a reopen in a sequence stands for the longer sessions).
    const std::size_t steps = 1 + random() % (kMaxEditSteps * 2 / 3);
    for (std::size_t i = 0; i < steps; ++i) {
        int pick = static_cast<int>(random() % static_cast<unsigned>(total));
        EditOp op = Escape;
        for (const auto& [candidate, weight] : kWeights) {
            if (pick < weight) {
                op = candidate;
                break;
            }
            pick -= weight;
        }
        EditStep step{op, byte(), byte(), byte(), byte()};
        switch (op) {
        case Click:
            step.b = offset();
            break;
        case Rectangle:
            step.b = offset();
            step.d = offset();
            break;
        case Move:
        case CopyMove:
        case NumericMove:
            step.b = offset() == 0x88 ? static_cast<std::uint8_t>(0x89 + 16 * (random() % 3)) : offset();
            break;
        case Paste:
            step.c = offset();
            break;
        default:
            break;
        }
        input.steps.push_back(step);
    }
    return input;
}

} // namespace fuzz
