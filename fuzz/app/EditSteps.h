#pragma once
// The input of the edit-sequence target: its first byte picks a seed board and whether the project
// gives it its net list, then every five bytes are one command of the user (the command, then four
// bytes the command reads as it says below). Decoded on its own so that a kept input can be printed
// as the steps a developer replays by hand.

#include "fuzz/core/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

enum class EditOp : std::uint8_t
{
    Click,       // Shift or Ctrl click on a point (a: point, b: offset, c bit 0: Ctrl)
    Rectangle,   // a drag from one point to another (a, b: the start; c, d: the end)
    SelectAll,   // Ctrl+A
    Move,        // 移動: base point a, destination a + offset b (c bit 0: Ctrl, dropping a copy)
    CopyMove,    // 複写: base point a, (c % 3) + 1 copies each offset b further
    NumericMove, // 数値入力 (a bit 0: from the pop-up): offset b, angle c, d bit 0 relative, repeats
    Copy,        // Ctrl+C
    Cut,         // Ctrl+X
    Paste,       // Ctrl+V (a bit 0: Ctrl+Shift+V), dropped at point b + offset c (d: how)
    Delete,      // Delete
    Turn,        // a % 3: rotate, flip X, flip Y; b bit 0: with Shift
    ItemDialog,  // 変更 (b bit 0: by the key E), closed with OK (a bit 0) or Cancel, unchanged
    Escape,      // Esc
    Undo,        // Ctrl+Z
    Redo,        // Ctrl+Y
    MergeSplit,  // 部品合成／分離 on layer a
    Find,        // Ctrl+F with "select the items found": text a
    NetRead,     // the project's net list read again
    RuleCheck,   // デザインルールチェック, OK with copper mode a % 3
    CamOutput,   // CAMデータ出力: a % 3 the drill data, the photo data or both at once
    ChooseLayer, // the layer combo: layer a
    Save,        // Ctrl+S
    PartDialog, // 変更 on parts (b bit 0: by the key E): 配置状態 toggled (a bit 0), the side (a bit 1), OK
    Explode, // 部品分解 from the pop-up, answered Yes
    Reopen,  // Ctrl+S, the window closed and the file opened again; the edits go on there
    Count
};

// The command's name in the coverage table.
const char* EditOpName(EditOp op);

struct EditStep
{
    EditOp op = EditOp::Escape;
    std::uint8_t a = 0, b = 0, c = 0, d = 0;
};

struct EditInput
{
    std::uint8_t board = 0;
    // Opened without the project's net list: how a board opened from its file with nets off is.
    bool netsOff = false;
    std::vector<EditStep> steps;
};

// The seed boards the first byte picks from (byte % kEditBoards; the next bit up: nets off).
constexpr int kEditBoards = 4;
constexpr std::size_t kEditStepBytes = 5;
// Longer inputs are cut: the checks after every step keep a run within a few milliseconds a step.
constexpr std::size_t kMaxEditSteps = 24;
// An offset byte is a step of this many millimetres in x (low half) and y (high half), -8 to 7.
constexpr double kEditPitch = 1.27;
// The turns of the numeric move, in degrees.
constexpr double kEditAngles[5] = {0.0, 90.0, 180.0, 270.0, 45.0};
// The texts the find command looks for.
extern const char* const kFindTexts[6];

EditInput DecodeEditInput(const std::uint8_t* data, std::size_t size);
Bytes EncodeEditInput(const EditInput& input);

// The offset an offset byte stands for, in millimetres.
double OffsetX(std::uint8_t offset);
double OffsetY(std::uint8_t offset);

// A step as a line a developer can follow ("point 3" is the seed board's third point; the
// target's trace prints its place).
std::string DescribeEditStep(const EditStep& step);
std::string DescribeEditInput(const EditInput& input);

} // namespace fuzz
