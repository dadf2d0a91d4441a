/*
 * Turns the fuzzer's bytes into a board choice and a list of edit steps, turns such an input back
 * into bytes, and writes inputs and steps out as readable text. The first byte picks the board and
 * whether its net list is left off. Each following group of kEditStepBytes bytes gives one step:
 * its op and four argument bytes. The descriptions read each argument's bits with the same masks
 * and moduli they state, so a trace line names the choices those bytes made.
 */
#include "fuzz/app/EditSteps.h"

#include <cstdio>
#include <iterator>

namespace fuzz {

// The texts a Find step searches for, chosen by its first argument modulo this array's size.
const char* const kFindTexts[6] = {"R1", "R2", "U1", "R100", "IC10", "A1"};

namespace {

constexpr const char* kEditTurns[3] = {"rotate", "flip X", "flip Y"};
constexpr const char* kEditCamKinds[3] = {"the drill data", "the photo data", "the photo and drill data"};

// Signed, two decimals, e.g. "(+0.50, -1.00)" style, from the two nibbles of the byte.
std::string Offset(std::uint8_t offset)
{
    char text[48];
    std::snprintf(text, sizeof text, "(%+.2f, %+.2f)", OffsetX(offset), OffsetY(offset));
    return text;
}

std::string Point(std::uint8_t point, std::uint8_t offset)
{
    return "point " + std::to_string(point) + " + " + Offset(offset);
}

} // namespace

// The low nibble less 8 gives a grid count from -8 to 7. For example, 0x8A gives 10 - 8 = 2
// pitches in x and 8 - 8 = 0 in y. So 0x88 is no offset at all, which is why Move and CopyMove
// describe their base with it.
double OffsetX(std::uint8_t offset)
{
    return ((offset & 15) - 8) * kEditPitch;
}

double OffsetY(std::uint8_t offset)
{
    return ((offset >> 4) - 8) * kEditPitch;
}

// Empty input gives a default EditInput. A trailing group shorter than a step is dropped, and
// steps stop at kMaxEditSteps.
EditInput DecodeEditInput(const std::uint8_t* data, std::size_t size)
{
    EditInput input;
    if (size == 0)
        return input;
    // Only the quotient's low bit counts, so the first byte's bits above it are ignored.
    input.board = static_cast<std::uint8_t>(data[0] % kEditBoards);
    input.netsOff = ((data[0] / kEditBoards) & 1) != 0;
    for (std::size_t at = 1; at + kEditStepBytes <= size && input.steps.size() < kMaxEditSteps;
         at += kEditStepBytes) {
        EditStep step;
        // Taken modulo Count so that every byte value names a real op.
        step.op = static_cast<EditOp>(data[at] % static_cast<int>(EditOp::Count));
        step.a = data[at + 1];
        step.b = data[at + 2];
        step.c = data[at + 3];
        step.d = data[at + 4];
        input.steps.push_back(step);
    }
    return input;
}

// The first byte is board plus kEditBoards when nets are off, which decodes back to the same board
// and flag. Each step is written as its op followed by a, b, c, d, in the order the decoder reads
// them.
Bytes EncodeEditInput(const EditInput& input)
{
    Bytes bytes{static_cast<std::uint8_t>(input.board + (input.netsOff ? kEditBoards : 0))};
    for (const EditStep& step : input.steps)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(step.op), step.a, step.b, step.c, step.d});
    return bytes;
}

std::string DescribeEditStep(const EditStep& s)
{
    switch (s.op) {
    case EditOp::Click:
        return std::string(s.c & 1 ? "Ctrl" : "Shift") + "+click at " + Point(s.a, s.b);
    case EditOp::Rectangle:
        return "drag a rectangle from " + Point(s.a, s.b) + " to " + Point(s.c, s.d);
    case EditOp::SelectAll:
        return "Ctrl+A (select all)";
    case EditOp::Move:
        return "move: base " + Point(s.a, 0x88) + ", " + (s.c & 1 ? "Ctrl+" : "") + "click at base + " +
               Offset(s.b);
    case EditOp::CopyMove:
        return "copy-move: base " + Point(s.a, 0x88) + ", " + std::to_string(s.c % 3 + 1) + " copies each " +
               Offset(s.b) + " further";
    case EditOp::NumericMove:
        // For example, d = 5 is relative (bit 0) and done (5 >> 1) % 3 + 1 = 3 times; d = 6 is
        // absolute and done once.
        return std::string("numeric move from the ") + (s.a & 1 ? "pop-up" : "menu") + ": " + Offset(s.b) +
               (s.d & 1 ? " relative" : " absolute") + ", angle " +
               std::to_string(static_cast<int>(kEditAngles[s.c % 5])) + ", " +
               std::to_string((s.d >> 1) % 3 + 1) + " times";
    case EditOp::Copy:
        return "Ctrl+C";
    case EditOp::Cut:
        return "Ctrl+X";
    case EditOp::Paste:
        // With bit 1 of d set, the paste is left floating, so b and c go unused.
        return std::string(s.a & 1 ? "Ctrl+Shift+V" : "Ctrl+V") +
               (s.d & 2 ? ", left floating"
                        : std::string(", ") + (s.d & 1 ? "Ctrl+" : "") + "click at " + Point(s.b, s.c));
    case EditOp::Delete:
        return "Delete";
    case EditOp::Turn:
        return std::string(kEditTurns[s.a % 3]) + (s.b & 1 ? " with Shift" : "");
    case EditOp::ItemDialog:
        return std::string("item dialog by ") + (s.b & 1 ? "the key E" : "the menu") + ", closed with " +
               (s.a & 1 ? "OK" : "Cancel") + " unchanged";
    case EditOp::Escape:
        return "Esc";
    case EditOp::Undo:
        return "Ctrl+Z (undo)";
    case EditOp::Redo:
        return "Ctrl+Y (redo)";
    case EditOp::MergeSplit:
        return "merge/split on layer choice " + std::to_string(s.a);
    case EditOp::Find:
        return std::string("find \"") + kFindTexts[s.a % std::size(kFindTexts)] + "\" and select";
    case EditOp::NetRead:
        return "read the net list";
    case EditOp::RuleCheck:
        return "design rule check, copper mode " + std::to_string(s.a % 3) + (s.b & 1 ? ", both sides" : "");
    case EditOp::CamOutput:
        return std::string("CAM output of ") + kEditCamKinds[s.a % 3];
    case EditOp::ChooseLayer:
        return "choose layer choice " + std::to_string(s.a);
    case EditOp::Save:
        return "Ctrl+S (save)";
    case EditOp::PartDialog: {
        std::string changes;
        if (s.a & 1)
            changes += ", placed state toggled";
        if (s.a & 2)
            changes += ", side toggled";
        return std::string("part dialog by ") + (s.b & 1 ? "the key E" : "the menu") +
               (changes.empty() ? ", unchanged" : changes) + ", OK";
    }
    case EditOp::Explode:
        return "explode parts, Yes";
    case EditOp::Reopen:
        return "Ctrl+S, close, open the file again";
    // Count is only the number of ops, so it falls through to "?".
    case EditOp::Count:
        break;
    }
    return "?";
}

// The names are in op order; the static_assert stops the list from drifting from the enum's count,
// and an op out of range gives "?".
const char* EditOpName(EditOp op)
{
    constexpr const char* kNames[] = {"click",        "rectangle", "select all",  "move",    "copy-move",
                                      "numeric move", "copy",      "cut",         "paste",   "delete",
                                      "turn",         "dialog",    "Esc",         "undo",    "redo",
                                      "merge/split",  "find",      "net read",    "DRC",     "CAM output",
                                      "layer",        "save",      "part dialog", "explode", "reopen"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(EditOp::Count));
    const auto index = static_cast<std::size_t>(op);
    return index < std::size(kNames) ? kNames[index] : "?";
}

// Steps are numbered from 1, one per line, after a header line for the board.
std::string DescribeEditInput(const EditInput& input)
{
    std::string text =
        "board " + std::to_string(input.board) + (input.netsOff ? " without its net list" : "") + "\n";
    int n = 0;
    for (const EditStep& step : input.steps)
        text += std::to_string(++n) + ". " + DescribeEditStep(step) + "\n";
    return text;
}

} // namespace fuzz
