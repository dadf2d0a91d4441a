#pragma once
// Items of every kind for the seeds of the fuzz targets (every layer's seeds are boards, sheets
// and texts that the project's own writers make of these), and the net-list dialects they select.

#include "model/items/Part.h"
#include "model/items/Text.h"

#include <cstdint>
#include <string>

class CSheet;
class DocumentServices;

namespace fuzz {

// The nine item kinds a sheet keeps (KIND_LINE ... KIND_TER).
constexpr int kEveryItemKind =
    KIND_LINE | KIND_LAND | KIND_PART | KIND_ARC | KIND_VIA | KIND_TEXT | KIND_HOLE | KIND_SUR | KIND_TER;

// A stroke-font text in the part board's track turret.
CText StrokeText(const std::string& string, const CDPoint& at);
// A part at x holding one item of every kind a part can hold, on the part board's layers.
CPart RichPart(const std::string& name, const std::string& ref, double x);
// One item of every kind but the part on a wiring layer's sheet (its via made for `doc`).
void FillLayer(CSheet& sheet, DocumentServices* doc);
// The kinds of the items on a sheet (KIND_* bits), and of the items the sheet's parts hold.
int SheetKinds(CSheet& sheet);
int PartItemKinds(CSheet& sheet);

// The net-list dialect that the first byte of a net-list target's input selects: the selectors 0
// to kNetDialects - 1 name every dialect with a reader once.
constexpr int kNetDialects = 16;
int NetDialectOf(std::uint8_t selector);

} // namespace fuzz
