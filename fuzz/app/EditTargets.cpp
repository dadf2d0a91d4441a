// The edit-sequence target: a seed board opened from its file and edited by a sequence of the
// user's commands read from the input (fuzz/app/EditSteps.h), run as the board window runs them,
// with the checks after every step and at rest. A check that finds a difference prints it with
// the steps and stops the program, as a sanitizer's report does.
//
// The checks that run are those of VELTA_EDIT_CHECKS (comma-separated names of kCheckNames, or
// "all" or "none"); without it, those the board already passes, as CI runs them. VELTA_EDIT_TRACE=1 prints
// each step as it runs.

#include "fuzz/app/EditBoards.h"
#include "fuzz/app/EditSession.h"
#include "fuzz/app/EditSteps.h"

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

unsigned ChecksToRun()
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

bool Tracing()
{
    const char* trace = std::getenv("VELTA_EDIT_TRACE");
    return trace && std::strcmp(trace, "0") != 0;
}

[[noreturn]] void Report(const EditInput& input, std::size_t step, const std::string& found)
{
    std::fprintf(stderr, "ERROR: edit sequence: %s\nafter step %zu of:\n%s", found.c_str(), step,
                 DescribeEditInput(input).c_str());
    std::abort();
}

void EditSequence(Environment& env, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const EditInput input = DecodeEditInput(data, size);
    const bool trace = Tracing();
    if (trace)
        std::fprintf(stderr, "board %d\n", input.board);
    EditSession session(env.Attached<EditBoards>(), input.board, ChecksToRun(), trace);
    if (!session.Opened())
        Report(input, 0, "the seed board does not open");
    for (std::size_t i = 0; i < input.steps.size(); ++i)
        if (const std::string found = session.Run(input.steps[i]); !found.empty())
            Report(input, i + 1, found);
    if (const std::string found = session.AtRest(); !found.empty())
        Report(input, input.steps.size(), found);
}

EditStep Step(EditOp op, std::uint8_t a = 0, std::uint8_t b = 0x88, std::uint8_t c = 0, std::uint8_t d = 0)
{
    return EditStep{op, a, b, c, d};
}

// Every command on both seed boards, in the sequences a user makes of them.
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
        {Step(NetRead), Step(RuleCheck, 1, 1), Step(DrillOutput), Step(Save)},
        {Step(Click, 8), Step(CopyMove, 8, 0x98, 1), Step(Escape), Step(Undo), Step(Redo)},
        {Step(Click, 10, 0x88, 1), Step(NumericMove, 1, 0x99, 1, 1), Step(Escape), Step(Click, 12),
         Step(NumericMove, 0, 0x78, 4, 2), Step(Undo)},
        {Step(Find, 2), Step(Turn, 1, 1), Step(Turn, 2), Step(Delete), Step(Undo), Step(ChooseLayer, 1),
         Step(Rectangle, 3, 0x77, 9, 0x99), Step(Escape)},
    };
    std::vector<Bytes> seeds;
    for (std::uint8_t board = 0; board < kEditBoards; ++board)
        for (const std::vector<EditStep>& steps : sequences)
            seeds.push_back(EncodeEditInput(EditInput{board, steps}));
    return seeds;
}

[[maybe_unused]] const bool editTargetsRegistered = RegisterTargets({
    {"edit-sequence", EditSequence, EditSequenceSeeds},
});

} // namespace

} // namespace fuzz
