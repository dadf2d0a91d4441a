// Editing the items of a selection sheet through their dialogs. One item runs its own dialog;
// several run the dialog once on a blank item in its multiple mode, and only what the user set
// there (every other field holds a code meaning "unchanged") is copied to each item.

#include "model/sheet/SheetEditor.h"
#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/PartEditor.h"
#include "model/items/StrokeSupport.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/DocumentServices.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetItems.h"
#include "model/sheet/SheetOrder.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Messages.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The string the multiple-mode dialogs leave in a text field to mean "unchanged". Blanks are
// seeded with it, and each name, reference and value step is skipped when the field still equals
// it.
constexpr const char* kUnchanged = "***";
constexpr const char* kCocName = "COC";
constexpr double kTolerance = 1e-6;
// These are the hole shape bits. EditItem refuses a multiple edit unless every selected hole has
// the same bits here, and EditHole compares the shape before and after the dialog through this
// mask.
constexpr int kSameShapeMask = 0xF0;
// When the blank's low four type bits equal 15, the two kind fields are not applied to any item.
constexpr int kAllFieldsUnchanged = 15;
// ApplyLineBlank writes the name bits through this whole mask, so setting one of the three modes
// clears the other two.
constexpr int kNameTypeMask = 0x7000; // name, automatic length, automatic angle

// A two-bit answer: 0 no, 2 unchanged, anything else yes.
int Field(int code, int shift)
{
    // Worked example: for code 0x24 (binary 100100), shift 0 gives 0 (no), shift 2 gives 1 (yes)
    // and shift 4 gives 2 (unchanged). Callers treat a result of 3 differently from one another.
    return (code >> shift) & 3;
}

// The C library's atoi, saturating instead of overflowing on long digit runs.
int SaturatingAtoi(const char* s)
{
    // Leading blanks are skipped using the same set isspace uses in the C locale: space and \t
    // through \r.
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    // The value is kept in long long and clamped at INT_MAX + 1 after each digit, so a long run
    // cannot overflow. For example, "99999999999" stops at 2147483648 and is returned as INT_MAX.
    // A string with no digits returns 0.
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        value = value * 10 + (*s - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    // Negating the clamp gives exactly INT_MIN, so "-2147483648" and longer negative runs saturate
    // there. Only a positive value above INT_MAX is pulled back.
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

// Strips the same whitespace set from the end, in place. An all-blank string becomes empty.
void TrimRight(std::string& s)
{
    while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r')))
        s.pop_back();
}

// Negating INT_MIN would overflow, so it maps to INT_MAX. ParseIncrementSuffix uses this to turn a
// "-=" amount into a step.
int Negate(int step)
{
    return step == INT_MIN ? INT_MAX : -step;
}

// Type bits 0x4 and 0x2 of vias and round holes from the blank's fields: the 0x4 field first, the
// 0x2 field second; the two bits exclude each other. True when the type changed.
bool ApplyKindFields(CItemBase* item, int nibble)
{
    // The type is snapshotted so the return value reports any bit that ModifyType actually
    // altered.
    const int before = item->GetType();
    // check is the low two bits (the 0x4 field) and test is the next two (the 0x2 field). Each
    // reads 0 for no, 2 for unchanged, and 1 or 3 for yes.
    const int check = nibble & 3, test = nibble >> 2;
    if (check == 0) {
        if (item->GetType() & 0x4)
            item->ModifyType(0, 0x4);
    } else if (check != 2) {
        // The 0x4 bit is only rewritten when it is not already set, so a via that already has it
        // keeps its type word untouched by this field.
        if (!(item->GetType() & 0x4))
            item->ModifyType(0x4, 0x2);
    }
    if (test == 0)
        item->ModifyType(0, 0x2);
    else if (test != 2)
        item->ModifyType(0x2, 0x4);
    return item->GetType() != before;
}

// The numbering rule: the blank's string s given to the texts in list order. With keepOwn the
// texts keep their strings when s has no base (free texts); otherwise they are emptied (line and
// arc names).
bool ApplyNumbering(const std::string& blankString, const std::vector<CText*>& texts, bool keepOwn)
{
    // A numbering field left as "***" changes no text and reports no change.
    if (blankString == kUnchanged)
        return false;
    // Old names are saved by index so the end of the function can tell whether any text really
    // changed. SetName and IncName could produce the same string again.
    std::vector<std::string> before;
    for (CText* text : texts)
        before.push_back(text->GetName());
    // Whether the field is relative must be read before ParseIncrementSuffix strips the "+=" or
    // "-=" from base.
    const bool relative =
        blankString.find("+=") != std::string::npos || blankString.find("-=") != std::string::npos;
    std::string base = blankString;
    // base loses its "++", "--", "+=n" or "-=n" tail. For example, "L10+=2" leaves base "L10" with
    // step 2, and "N--" leaves "N" with step -1.
    const int step = SheetEditor::ParseIncrementSuffix(base);
    const int digits = SheetEditor::GetTrailingDigits(base);
    // When base ends in digits, one running text starts at base. Each text in list order takes the
    // running name, and the running text is then advanced by IncName(step). With step 0 every text
    // gets the same name.
    if (digits != 0) {
        CText running(base, CDPoint(), 0);
        for (CText* text : texts) {
            text->SetName(running.GetName());
            if (step != 0)
                running.IncName(step);
        }
    } else {
        // Without trailing digits in base, a relative field keeps each text's own number behind
        // the new base. For example, own "A12" with blank "B+=1" becomes "B12" and then has
        // IncName(1) applied. A plain field sets base as-is.
        for (CText* text : texts) {
            if (!base.empty()) {
                std::string own = text->GetName();
                const int ownDigits = SheetEditor::GetTrailingDigits(own);
                if (ownDigits != 0 && relative)
                    text->SetName(base + own.substr(own.size() - static_cast<std::size_t>(ownDigits)));
                else
                    text->SetName(base);
            } else if (!keepOwn) {
                text->SetName(std::string());
            }
            if (step != 0)
                text->IncName(step);
        }
    }
    // texts holds the same pointers as when the snapshot was taken, so a comparison by index
    // matches each text with its old name.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i]->GetName() != before[i])
            return true;
    }
    return false;
}

// Arrows and name display of a line or arc from the packed word of the blank line.
template <class T> bool ApplyArrowCode(T* item, int code, int blankStart, int blankEnd)
{
    // Decides whether one end takes the blank's arrow. It replaces when the arrow field is 1 and
    // own <= 0, arrow 0 and own >= 1, dot 1 and own >= 0, or dot 0 and own < 0. Fields of 2 or 3
    // never trigger a replacement, and an own value already matching the field is left alone.
    auto replace = [](int own, int arrow, int dot) {
        return (arrow == 1 && own <= 0) || (arrow == 0 && own >= 1) || (dot == 1 && own >= 0) ||
               (dot == 0 && own < 0);
    };
    bool changed = false;
    const bool start = replace(item->GetStartArrow(), Field(code, 0), Field(code, 4));
    const bool end = replace(item->GetEndArrow(), Field(code, 2), Field(code, 6));
    if (start || end) {
        // SetArrow always writes both ends, so an end that was not replaced passes its own value
        // back. The change is counted only if a value differs.
        const int newStart = start ? blankStart : item->GetStartArrow();
        const int newEnd = end ? blankEnd : item->GetEndArrow();
        changed = newStart != item->GetStartArrow() || newEnd != item->GetEndArrow();
        item->SetArrow(newStart, newEnd);
    }
    // Only display values 0 and 1 act; 2 and 3 leave the name as shown. Items whose name is empty
    // are skipped because there is nothing to show.
    const int display = Field(code, 8);
    CText* name = item->GetNameText();
    if (!item->IsNameEmpty() && !name->GetName().empty() && (display == 0 || display == 1)) {
        if (name->IsDisp() != display) {
            name->Disp(display);
            changed = true;
        }
    }
    return changed;
}

// Re-measures a named item by its name bits: a line with the frame's dimension style; an arc by
// its own bits (its SetDimension would force the angle measure).
void Remeasure(CLine* line, const tagDIMS& style)
{
    line->SetDimension(style);
}

void Remeasure(CArc* arc, const tagDIMS&)
{
    arc->ChangeDimension();
}

// The name, turret, line type, arrows and display of the blank line given to one line or arc.
template <class T>
bool ApplyLineBlank(T* item, CLine& blank, const std::string& name, const tagDIMS& style, bool nameSet)
{
    const int before = item->GetType();
    const int blankType = blank.GetType();
    bool changed = false;
    // Name bits are touched only when the dialog's name field was changed.
    if (name != kUnchanged) {
        // Both automatic modes take the name bit 0x1000 plus one mode bit, and re-measure so the
        // name is recomputed. If the blank has both 0x2000 and 0x4000 set, the 0x2000 branch is
        // tested first and wins.
        if ((blankType & 0x1000) && (blankType & 0x2000)) {
            item->ModifyType(0x3000, kNameTypeMask);
            Remeasure(item, style);
            changed = true;
        } else if ((blankType & 0x1000) && (blankType & 0x4000)) {
            item->ModifyType(0x5000, kNameTypeMask);
            Remeasure(item, style);
            changed = true;
        } else if (nameSet) {
            const bool wasNamed = !item->IsNameEmpty();
            item->ModifyType(item->GetNameText()->GetName().empty() ? 0 : 0x1000, kNameTypeMask);
            if (wasNamed || !item->IsNameEmpty())
                Remeasure(item, style);
            changed = true;
        }
    }
    // A negative turret number on the blank means "unchanged".
    const int turret = blank.GetTurretNo();
    if (turret >= 0 && item->GetTurretNo() != turret) {
        item->SetTurretNo(turret, false);
        changed = true;
    }
    // A blank whose line-type bits are all set means "unchanged". A real type is written only
    // where it differs, and the final comparison with before catches that change.
    const int lineType = blankType & LINE_TYPE_MASK;
    if (lineType != LINE_TYPE_MASK && (item->GetType() & LINE_TYPE_MASK) != lineType)
        item->ModifyType(lineType, LINE_TYPE_MASK);
    // The blank line's start x holds the packed arrow and display fields, not a coordinate. It is
    // truncated to int before the two-bit fields are read.
    const int code = static_cast<int>(blank.GetStartPoint().x);
    changed |= ApplyArrowCode(item, code, blank.GetStartArrow(), blank.GetEndArrow());
    return changed || item->GetType() != before;
}

} // namespace

// "++" and "--" are recognized only at the very end. Otherwise "+=" is searched before "-="
// anywhere in the name, and everything from the operator on is dropped. For example, "R 10 +=5"
// gives "R 10" with 5, and "X-=3" gives "X" with -3. An operator with no digits after it gives
// step 0. A name with no suffix is left unchanged and returns 0.
int SheetEditor::ParseIncrementSuffix(std::string& name)
{
    const std::size_t n = name.size();
    if (n >= 2 && name.compare(n - 2, 2, "++") == 0) {
        name.erase(n - 2);
        return 1;
    }
    if (n >= 2 && name.compare(n - 2, 2, "--") == 0) {
        name.erase(n - 2);
        return -1;
    }
    for (const char* op : {"+=", "-="}) {
        const std::size_t at = name.find(op);
        if (at == std::string::npos)
            continue;
        const int step = SaturatingAtoi(name.c_str() + at + 2);
        name.erase(at);
        TrimRight(name);
        return op[0] == '+' ? step : Negate(step);
    }
    return 0;
}

// The name is trimmed in place, so the caller's string loses its trailing blanks. The last
// character decides whether narrow or full-width digits are counted, and the run stops at the
// first character of another kind. For example, "A１2" counts only the "2". The result sums
// character widths, because ApplyNumbering uses it to cut the tail off the string.
int SheetEditor::GetTrailingDigits(std::string& name)
{
    TrimRight(name);
    if (name.empty())
        return 0;
    std::vector<platform::Cp932Char> chars;
    for (platform::Cp932Char c : platform::Chars(name))
        chars.push_back(c);
    // Full-width digits "０" to "９" are 0x824F to 0x8258.
    const bool wide = chars.back().IsDoubleByte();
    int length = 0;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        const bool digit = wide ? (it->IsDoubleByte() && it->code >= 0x824F && it->code <= 0x8258)
                                : (!it->IsDoubleByte() && it->code >= '0' && it->code <= '9');
        if (!digit)
            break;
        length += static_cast<int>(it->width);
    }
    return length;
}

// Returns 1 only when some item was changed. A cancelled dialog, a mixed selection with no editor,
// or an empty sheet returns 0.
int SheetEditor::EditItem()
{
    if (m_sheet.IsEmpty())
        return 0;
    // "only" means every item on the sheet is of that kind.
    auto only = [this](int kind) { return m_sheet.GetKindCount(kind) == m_sheet.GetItemCount(); };
    if (m_sheet.GetSheetType() == SHEET_SELECT_VIAPART) {
        if (only(KIND_PART))
            return EditPart();
        if (only(KIND_VIA))
            return EditVia();
        return 0;
    }
    if (only(KIND_HOLE)) {
        const int shape = m_sheet.GetHeadHole()->GetType() & kSameShapeMask;
        for (CHole* hole : ListItems<CHole>(m_sheet, KIND_HOLE)) {
            if ((hole->GetType() & kSameShapeMask) != shape) {
                AfxMessageBox(_J("同じ種類のホールを選択してください"));
                return 0;
            }
        }
        return EditHole();
    }
    if (only(KIND_LAND))
        return EditLand();
    if (only(KIND_TEXT))
        return EditText();
    if (only(KIND_SUR))
        return EditSur();
    // Once none of the single-kind cases match, any line or arc sends the selection to EditLine,
    // even if other kinds are mixed in. Only the lines and arcs are edited there.
    if (m_sheet.GetKindCount(KIND_LINE) + m_sheet.GetKindCount(KIND_ARC) > 0)
        return EditLine();
    return 0;
}

int SheetEditor::EditVia()
{
    std::vector<CVia*> vias = ListItems<CVia>(m_sheet, KIND_VIA);
    if (vias.empty())
        return 0;
    // A single via is edited through its own dialog. The blank and the keep mask are used only for
    // several vias.
    if (vias.size() == 1)
        return vias.front()->EditVia(false, nullptr) ? 1 : 0;
    // The blank via answers the dialog from the vias' own board.
    CVia blank;
    blank.SetParent(&m_sheet);
    // The dialog writes into keep a mask of wire layers to leave alone. A keep still at -1 after
    // the dialog means the wire settings were not touched at all.
    int keep = -1;
    if (!blank.EditVia(true, &keep))
        return 0;
    bool changed = false;
    // A via number of 0 on the blank means "unchanged".
    const int number = blank.GetViaNo();
    if (number != 0) {
        for (CVia* via : vias) {
            if (via->GetViaNo() != number) {
                via->SetViaNo(number, false);
                changed = true;
            }
        }
    }
    const int nibble = blank.GetType() & 0xF;
    if (nibble != kAllFieldsUnchanged) {
        for (CVia* via : vias)
            changed |= ApplyKindFields(via, nibble);
    }
    if (keep != -1) {
        // Without a document the layer count is 0, so no wire is changed, although the edit is
        // still reported as a change.
        const int wires = m_sheet.GetDocument() ? m_sheet.GetDocument()->GetWireLayerCount() : 0;
        for (CVia* via : vias) {
            // The mask is an int, so layer i maps to bit i - 1 (layer 3 is 0x4) and only the first
            // 32 layers can be addressed.
            for (int i = 1; i <= wires && i <= 32; ++i) {
                const int bit = static_cast<int>(1u << (i - 1));
                if (keep & bit)
                    continue;
                // A set bit in the blank's wire mask calls SetWire(i, 0) on each via, and a clear
                // bit calls ResetWire(i). Layers marked in keep are skipped.
                if (blank.GetWireLay() & bit)
                    via->SetWire(i, 0);
                else
                    via->ResetWire(i);
            }
        }
        changed = true;
    }
    return changed ? 1 : 0;
}

int SheetEditor::EditHole()
{
    std::vector<CHole*> holes = ListItems<CHole>(m_sheet, KIND_HOLE);
    if (holes.empty())
        return 0;
    if (holes.size() == 1)
        return holes.front()->InputHole(m_sheet.GetDocument(), true, 0) != 0 ? 1 : 0;
    // The blank starts with the first hole's shape so the dialog opens on that shape, and the
    // chosen shape can be compared with it afterwards.
    const int oldShape = holes.front()->GetType() & kSameShapeMask;
    CHole blank;
    blank.ModifyType(oldShape, kSameShapeMask);
    if (blank.InputHole(m_sheet.GetDocument(), true, 1) == 0)
        return 0;
    const int shape = blank.GetType() & kSameShapeMask;
    const int nibble = blank.GetType() & 0xF;
    double dia = 0.0, width = 0.0, radius = 0.0, angle = 0.0;
    blank.GetSHoleData(dia, width, radius, angle);
    // Shape 0 uses only the diameter, so the other sizes are zeroed before any branch reads them.
    if (shape == 0)
        width = radius = angle = 0.0;
    bool changed = false;
    // The shape is kept and is not 0. Each size is replaced only when the dialog gave a real value
    // (positive, or for the angle non-negative) that differs by more than kTolerance. For example,
    // a dia of 0 leaves every diameter as it was.
    if (shape == oldShape && shape != 0) {
        for (CHole* hole : holes) {
            double d = 0.0, w = 0.0, r = 0.0, a = 0.0;
            hole->GetSHoleData(d, w, r, a);
            bool any = false;
            auto take = [&any](double& own, double value, bool valid) {
                if (valid && std::fabs(own - value) > kTolerance) {
                    own = value;
                    any = true;
                }
            };
            take(d, dia, dia > 0.0);
            take(w, width, width > 0.0);
            take(r, radius, radius > 0.0);
            take(a, angle, angle >= 0.0);
            if (any) {
                hole->SetSHoleData(d, w, r, a);
                hole->ResetBounding();
                changed = true;
            }
        }
    } else if (shape == oldShape) {
        for (CHole* hole : holes) {
            if (dia != 0.0 && std::fabs(hole->GetHoleDia() - dia) > kTolerance) {
                hole->SetHoleDia(dia);
                changed = true;
            }
            if (nibble != kAllFieldsUnchanged)
                changed |= ApplyKindFields(hole, nibble);
        }
    } else {
        // The shape changed, so every hole is converted and a change is always reported, whatever
        // the sizes were.
        for (CHole* hole : holes) {
            // A size the dialog left undetermined keeps each hole's own.
            double d = 0.0, w = 0.0, r = 0.0, a = 0.0;
            hole->GetSHoleData(d, w, r, a);
            hole->ModifyType(shape, kSameShapeMask);
            if (shape == 0)
                hole->SetSHoleData(dia > 0.0 ? dia : d, 0.0, 0.0, 0.0);
            else
                hole->SetSHoleData(dia > 0.0 ? dia : d, width > 0.0 ? width : w, radius > 0.0 ? radius : r,
                                   angle >= 0.0 ? angle : a);
            hole->ResetBounding();
            // A non-zero shape clears all four low kind bits. Holes turned to shape 0 take a kind
            // bit only where its field reads exactly 1, so a field of 3 sets nothing here.
            if (shape != 0) {
                hole->ModifyType(0, 0xF);
            } else if (nibble != kAllFieldsUnchanged) {
                if (Field(nibble, 0) == 1)
                    hole->ModifyType(0x4, 0x6);
                if (Field(nibble, 2) == 1)
                    hole->ModifyType(0x2, 0x6);
            }
        }
        changed = true;
    }
    return changed ? 1 : 0;
}

int SheetEditor::EditLand()
{
    std::vector<CLand*> lands = ListItems<CLand>(m_sheet, KIND_LAND);
    if (lands.empty())
        return 0;
    if (lands.size() == 1)
        return lands.front()->EditLand(false) ? 1 : 0;
    CLand blank;
    if (!blank.EditLand(true))
        return 0;
    // A turret of 0 on the blank land means "unchanged". Nothing else from the land dialog is
    // copied to the lands.
    const int turret = blank.GetTurretNo();
    bool changed = false;
    if (turret != 0) {
        for (CLand* land : lands) {
            if (land->GetTurretNo() != turret) {
                land->SetTurretNo(turret, false);
                changed = true;
            }
        }
    }
    return changed ? 1 : 0;
}

int SheetEditor::EditSur()
{
    std::vector<CSur*> surs = ListItems<CSur>(m_sheet, KIND_SUR);
    if (surs.empty())
        return 0;
    if (surs.size() == 1)
        return surs.front()->EditSur(false) ? 1 : 0;
    CSur blank;
    if (!blank.EditSur(true))
        return 0;
    bool changed = false;
    // Unlike the land, the sur blank marks "unchanged" with a negative turret number.
    const int turret = blank.GetTurretNo();
    if (turret >= 0) {
        for (CSur* sur : surs) {
            if (sur->GetTurretNo() != turret) {
                sur->SetTurretNo(turret, false);
                changed = true;
            }
        }
    }
    // The blank's layer number carries the two-bit fields: bits 0-1 for no-fill and bits 2-3 for
    // the COC property.
    const int code = blank.GetLayerNo();
    const int noFill = Field(code, 0);
    if (noFill != 2) {
        const int want = noFill == 0 ? 0 : SUR_NOFILL;
        for (CSur* sur : surs) {
            if ((sur->GetType() & SUR_NOFILL) != want) {
                sur->ModifyType(want, SUR_NOFILL);
                // Bounds are reset because the fill bit alters the sur's extent.
                sur->ResetBounding();
                changed = true;
            }
        }
    }
    const int coc = Field(code, 2);
    if (coc != 2) {
        // A COC field of 0 removes the property. Otherwise every sur takes the blank's value, and
        // an empty value also ends as a removal, since SetProperty is skipped.
        const std::string value = coc == 0 ? std::string() : blank.GetProperty(kCocName);
        for (CSur* sur : surs) {
            const std::string own = sur->GetProperty(kCocName);
            if (own == value)
                continue;
            sur->DeleteProperty(kCocName);
            if (!value.empty())
                sur->SetProperty(kCocName, value.c_str());
            changed = true;
        }
    }
    return changed ? 1 : 0;
}

int SheetEditor::EditLine()
{
    const int lines = m_sheet.GetKindCount(KIND_LINE), arcs = m_sheet.GetKindCount(KIND_ARC);
    if (lines + arcs == 0)
        return 0;
    // A single line or arc uses its own dialog. The blank is only built for two or more items.
    if (lines + arcs == 1) {
        if (lines == 1)
            return m_sheet.GetHeadLine()->InputText(false) ? 1 : 0;
        return m_sheet.GetHeadArc()->InputText(false) ? 1 : 0;
    }
    CLine blank(CDPoint(), CDPoint(), 0, 0);
    // The blank starts with both arrows at 0. ApplyArrowCode later copies them only to ends whose
    // fields call for it.
    blank.SetArrow(0, 0);
    // The dialog leaves the name of the blank as it finds it when the user keeps it unchanged.
    blank.GetNameText()->SetName(std::string(kUnchanged));
    if (!blank.InputText(true))
        return 0;
    // Lines are sorted before they are listed, so numbering follows that order, with all lines
    // named before all arcs.
    SheetOrder(m_sheet).SortLine();
    const std::string name = blank.GetNameText()->GetName();
    const tagDIMS style = m_sheet.GetBoardDimensionStyle();
    const int blankType = blank.GetType();
    // The automatic name modes compute names through Remeasure, so numbering is skipped for them.
    // This test matches the two automatic branches in ApplyLineBlank.
    const bool autoDim = (blankType & 0x1000) && (blankType & 0x6000);
    bool nameSet = false;
    if (name != kUnchanged && !autoDim) {
        std::vector<CText*> names;
        for (CLine* line : ListItems<CLine>(m_sheet, KIND_LINE))
            names.push_back(line->GetNameText());
        for (CArc* arc : ListItems<CArc>(m_sheet, KIND_ARC))
            names.push_back(arc->GetNameText());
        ApplyNumbering(name, names, false);
        nameSet = true;
    }
    bool changed = false;
    for (CLine* line : ListItems<CLine>(m_sheet, KIND_LINE))
        changed |= ApplyLineBlank(line, blank, name, style, nameSet);
    for (CArc* arc : ListItems<CArc>(m_sheet, KIND_ARC))
        changed |= ApplyLineBlank(arc, blank, name, style, nameSet);
    return changed ? 1 : 0;
}

void SheetEditor::ChangeTextOrg(int origin, int alsoSelected)
{
    // Every free text on the sheet takes the origin. Texts inside terminals and parts change only
    // when alsoSelected is set.
    for (CText* text : ListItems<CText>(m_sheet, KIND_TEXT))
        text->SetOrg(origin);
    if (!alsoSelected)
        return;
    auto selected = [origin](CText* text) {
        // Only part and terminal texts with TEXT_SELECTED set take the origin.
        if (text->GetType() & TEXT_SELECTED)
            text->SetOrg(origin);
    };
    for (CTer* ter : ListItems<CTer>(m_sheet, KIND_TER))
        selected(ter->GetNoText());
    for (CPart* part : ListItems<CPart>(m_sheet, KIND_PART)) {
        selected(part->GetPartNameText());
        selected(part->GetRefNameText());
        selected(part->GetValNameText());
        // GetNextText advances pos itself, so the loop ends when it returns a null position.
        for (POSITION pos = part->GetFirstTextPos(); pos;)
            selected(part->GetNextText(pos));
        for (POSITION pos = part->GetFirstTerPos(); pos;)
            selected(part->GetNextTer(pos)->GetNoText());
    }
}

int SheetEditor::EditText()
{
    std::vector<CText*> texts = ListItems<CText>(m_sheet, KIND_TEXT);
    if (texts.empty())
        return 0;
    // A single text uses its own dialog in mode 0. Several texts use the blank in mode 1, which
    // starts with the name "***".
    if (texts.size() == 1)
        return texts.front()->InputText(m_sheet.GetDocument(), true, 0) != 0 ? 1 : 0;
    CText blank(kUnchanged, CDPoint(), 0);
    if (blank.InputText(m_sheet.GetDocument(), true, 1) == 0)
        return 0;
    SheetOrder(m_sheet).SortText();
    // The list is fetched again after SortText, so numbering follows the sorted order.
    texts = ListItems<CText>(m_sheet, KIND_TEXT);
    return EditTextSub(&blank, &texts);
}

int SheetEditor::EditTextSub(CText* blank, std::vector<CText*>* texts)
{
    if (!blank || !texts || texts->empty())
        return 0;
    bool changed = ApplyNumbering(blank->GetName(), *texts, true);
    // The blank's point y carries the packed fields. Bits 0-1 and 2-3 hold the origin, 4-6 the
    // angle, 7-8 print, 9-10 mirror, 11-12 frame and 13-14 font.
    const int code = static_cast<int>(blank->GetPoint().y);

    // Origin: each part replaced unless its field is 3.
    static constexpr int kHorizontal[3] = {0, 6, 2};
    static constexpr int kVertical[3] = {0, 24, 8};
    const int h = Field(code, 0), v = Field(code, 2);
    for (CText* text : *texts) {
        const int own = text->GetType() & 0x7F;
        const int newH = h == 3 ? own & 0x6 : kHorizontal[h];
        const int newV = v == 3 ? own & 0x18 : kVertical[v];
        if (newH != (own & 0x6) || newV != (own & 0x18)) {
            text->ModifyType(newH | newV, 0x7F);
            changed = true;
        }
    }
    // The angle has a three-bit field, and only the value 7 leaves the angle unchanged.
    if (((code >> 4) & 7) != 7) {
        const double angle = blank->GetAngle();
        for (CText* text : *texts) {
            if (std::fabs(text->GetAngle() - angle) > kTolerance) {
                text->SetAngle(angle);
                text->ResetBounding();
                changed = true;
            }
        }
    }
    const int printable = Field(code, 7);
    if (printable != 2) {
        // Any print value other than 0 and 2 (that is, 1 or 3) turns printing on.
        const int want = printable == 0 ? 0 : 1;
        for (CText* text : *texts) {
            if ((text->IsPrint() != 0) != (want != 0)) {
                text->Print(want);
                changed = true;
            }
        }
    }
    const int mirror = Field(code, 9);
    if (mirror != 2) {
        const int want = mirror == 0 ? 0 : TEXT_MIRROR;
        for (CText* text : *texts) {
            if ((text->GetType() & TEXT_MIRROR) != want) {
                text->ModifyType(want, TEXT_MIRROR);
                changed = true;
            }
        }
    }
    // A frame field of 0 removes both the frame and its distance bits. A field of 1 or 3 sets the
    // frame with the blank's distance style, even on texts that are already framed with another
    // style.
    const int frame = Field(code, 11);
    const int style = blank->GetType() & TEXT_FRAME_DIST_MASK;
    if (frame == 0) {
        for (CText* text : *texts) {
            if (text->GetType() & TEXT_FRAME) {
                text->ModifyType(0, TEXT_FRAME | TEXT_FRAME_DIST_MASK);
                changed = true;
            }
        }
    } else if (frame != 2) {
        for (CText* text : *texts) {
            if (!(text->GetType() & TEXT_FRAME) || (text->GetType() & TEXT_FRAME_DIST_MASK) != style) {
                text->ModifyType(TEXT_FRAME | style, TEXT_FRAME | TEXT_FRAME_DIST_MASK);
                changed = true;
            }
        }
    }
    // A font field of 0 turns texts into TrueType, 3 leaves the font, and 1 or 2 makes them stroke
    // texts.
    const int font = Field(code, 13);
    const LOGFONTA blankFont = *blank->GetFont();
    if (font != 0 && font != 3) {
        for (CText* text : *texts) {
            // Texts that are already stroke keep their record in this loop. Only their turret and
            // char set can change below.
            if (text->IsStroke())
                continue;
            text->ModifyType(TEXT_STROKE, TEXT_STROKE | TEXT_OWN_FONT);
            // Without a height in the blank, a stroke record is built from the text's size. For
            // example, size 100 gives height 100, width 80 and weight 20, and the turret is reset
            // to 0.
            if (blankFont.lfHeight == 0) {
                const int size = text->GetSize();
                LOGFONTA record;
                record.lfCharSet = 0;
                record.lfHeight = size;
                record.lfWidth = static_cast<std::int32_t>(size * 0.8);
                record.lfWeight = static_cast<std::int32_t>(size * 0.2);
                text->SetFontRecord(record);
                text->SetTurretNo(0, false);
            }
            changed = true;
        }
        // The turret is only copied in the stroke case; a negative value means "unchanged".
        const int turret = blank->GetTurretNo();
        if (turret >= 0) {
            for (CText* text : *texts) {
                if (text->GetTurretNo() != turret) {
                    text->SetTurretNo(turret, false);
                    changed = true;
                }
            }
        }
        // A char set of 0xFF in the blank skips this step. A non-zero char set copies the whole
        // blank record. A char set of 0 keeps each text's record and merges in only the blank's
        // non-zero height, width and weight.
        if (blankFont.lfCharSet != 0xFF) {
            for (CText* text : *texts) {
                LOGFONTA own = *text->GetFont();
                if (own.lfCharSet == blankFont.lfCharSet)
                    continue;
                if (blankFont.lfCharSet != 0) {
                    own = blankFont;
                } else {
                    own.lfCharSet = 0;
                    if (blankFont.lfHeight != 0)
                        own.lfHeight = blankFont.lfHeight;
                    if (blankFont.lfWidth != 0)
                        own.lfWidth = blankFont.lfWidth;
                    if (blankFont.lfWeight != 0)
                        own.lfWeight = blankFont.lfWeight;
                }
                text->SetFontRecord(own);
                changed = true;
            }
        }
    } else if (font == 0) {
        for (CText* text : *texts) {
            if (text->IsStroke()) {
                // A stroke text turning TrueType keeps its height as its size unless one is given.
                // Its pen goes, as one text's dialog drops it: the record of a TrueType text is
                // read without one, so a pen kept would be written and lost on the next open.
                text->ModifyType(0, TEXT_STROKE);
                text->SetTurretNo(0, false);
                if (blank->GetSize() == 0)
                    text->SetSize(text->GetFont()->lfHeight);
                if (text->GetType() & TEXT_FRAME)
                    text->SetFontRecord(LOGFONTA());
                changed = true;
            }
            // A size of 0 on the blank means "unchanged" for every text, including the ones just
            // converted from stroke.
            if (blank->GetSize() != 0 && text->GetSize() != blank->GetSize()) {
                text->SetSize(blank->GetSize());
                changed = true;
            }
            // A blank with a height gives the text its own font record. A blank without one sends
            // texts that have an SP font back to the default with the blank's record. Other texts
            // keep their font.
            if (blankFont.lfHeight >= 1 && !text->IsSPFont()) {
                text->ModifyType(TEXT_OWN_FONT, TEXT_OWN_FONT);
                text->SetFontRecord(blankFont);
                changed = true;
            } else if (blankFont.lfHeight == 0 && text->IsSPFont()) {
                text->ModifyType(0, TEXT_OWN_FONT);
                text->SetFontRecord(blankFont);
                changed = true;
            }
        }
    }
    // Bounds are reset on every text, not only the changed ones, once any attribute moved.
    if (changed) {
        for (CText* text : *texts)
            text->ResetBounding();
    }
    return changed ? 1 : 0;
}

int SheetEditor::EditPart()
{
    std::vector<CPart*> parts = ListItems<CPart>(m_sheet, KIND_PART);
    if (parts.empty())
        return 0;
    // A single part goes through PartEditor in its ordinary mode.
    if (parts.size() == 1)
        return PartEditor(*parts.front()).EditPart(m_sheet.GetDocument(), false, false) != 0 ? 1 : 0;

    CPart* first = parts.front();
    // Part names are compared without regard to case. Values must match exactly and the first one
    // must be non-empty, so parts with no value never count as sharing one.
    bool sameName = true, sameValue = !first->GetValName().empty();
    for (CPart* part : parts) {
        sameName &= platform::MbsICmp(part->GetPartName(), first->GetPartName()) == 0;
        sameValue &= part->GetValName() == first->GetValName();
    }
    CPart blank;
    blank.SetPartName(*first->GetPartNameText());
    blank.SetRefName(*first->GetRefNameText());
    blank.SetValue(*first->GetValNameText());
    // Fields the parts do not share are shown as "***" in the dialog, and sameName tells the
    // dialog whether the part name is editable.
    if (!sameName)
        blank.GetPartNameText()->SetName(std::string(kUnchanged));
    if (!sameValue)
        blank.GetValNameText()->SetName(std::string(kUnchanged));
    const std::string valueBefore = blank.GetValName();
    if (PartEditor(blank).EditPart(m_sheet.GetDocument(), true, sameName) == 0)
        return 0;
    // A shared value the user left as it was reverts to "***", so the values are neither
    // renumbered nor rewritten below.
    if (sameValue && blank.GetValName() == valueBefore)
        blank.GetValNameText()->SetName(std::string(kUnchanged));

    // Each part's text lines and type are saved by index, and the final loop compares against them
    // to decide the return value.
    std::vector<std::string> before;
    std::vector<int> typesBefore;
    for (CPart* part : parts) {
        before.push_back(part->GetTextLines(m_sheet.GetDocument()));
        typesBefore.push_back(part->GetType());
    }

    // Text attributes (strings by the rules below, not here).
    std::vector<CText*> names, values, refs;
    // Only parts with a non-empty value or reference join those lists, so text attributes never
    // reach empty strings.
    for (CPart* part : parts) {
        names.push_back(part->GetPartNameText());
        if (!part->GetValName().empty())
            values.push_back(part->GetValNameText());
        if (!part->GetRefName().empty())
            refs.push_back(part->GetRefNameText());
    }
    const std::string blankName = blank.GetPartName(), blankRef = blank.GetRefName(),
                      blankValue = blank.GetValName();
    for (auto [text, list] :
         {std::pair{blank.GetPartNameText(), &names}, std::pair{blank.GetValNameText(), &values},
          std::pair{blank.GetRefNameText(), &refs}}) {
        // A copy with the name "***" makes EditTextSub apply only the attributes. The strings are
        // set later by their own rules.
        CText attributes(*text);
        attributes.SetName(std::string(kUnchanged));
        EditTextSub(&attributes, list);
    }

    // The packed fields come from the blank part name's point x. Bits 0, 2 and 4 hold the value,
    // reference and name display. Bits 6 and 8 hold placed and side. Bits 10, 12 and 14 hold the
    // locks, and bit 16 holds the scale.
    const int code = static_cast<int>(blank.GetPartNameText()->GetPoint().x);
    for (CPart* part : parts) {
        auto show = [](CText* text, int field) {
            // A display field of 1 or 3 shows the text and 0 hides it. Empty texts are never
            // touched.
            if (field != 2 && !text->GetName().empty())
                text->Disp(field == 0 ? 0 : 1);
        };
        show(part->GetValNameText(), Field(code, 0));
        show(part->GetRefNameText(), Field(code, 2));
        show(part->GetPartNameText(), Field(code, 4));
        const int side = Field(code, 8);
        const bool other = (part->GetType() & PART_OTHER_SIDE) != 0;
        // Moving to the other side reads the layers into IDs under the old flag, then writes them
        // back after the flag changes. The part is mirrored only if it was not mirrored already,
        // so it is never mirrored twice.
        if (side == 1 && !other) {
            part->PartLayToID(m_sheet.GetDocument());
            part->ModifyType(PART_OTHER_SIDE, PART_OTHER_SIDE);
            part->IDToPartLay(m_sheet.GetDocument(), 1);
            if (!(part->GetType() & PART_MIRRORED))
                part->MirrorX(part->GetOrg().x);
            part->ModifyType(PART_MIRRORED, PART_MIRRORED);
        } else if (side == 0 && other) {
            // Coming back runs the same conversions in the opposite order and ends with layers
            // written for side 0. The part is unmirrored only if it was mirrored.
            part->PartLayToID(m_sheet.GetDocument());
            part->IDToPartLay(m_sheet.GetDocument(), 1);
            part->PartLayToID(m_sheet.GetDocument());
            part->ModifyType(0, PART_OTHER_SIDE);
            part->IDToPartLay(m_sheet.GetDocument(), 0);
            if (part->GetType() & PART_MIRRORED)
                part->MirrorX(part->GetOrg().x);
            part->ModifyType(0, PART_MIRRORED);
        }
        // Placed is set only on parts whose reference has no "?". Clearing it applies to every
        // part.
        const int placed = Field(code, 6);
        if (placed == 0)
            part->ModifyType(0, PART_PLACED);
        else if (placed == 1 && part->GetRefName().find('?') == std::string::npos)
            part->ModifyType(PART_PLACED, PART_PLACED);
        // The three lock bits are built from their fields, and only a field of exactly 1 sets a
        // lock. They are written together through one mask.
        int locks = 0;
        if (Field(code, 10) == 1)
            locks |= PART_ROTATE_LOCK;
        if (Field(code, 12) == 1)
            locks |= PART_MOVE_LOCK;
        if (Field(code, 14) == 1)
            locks |= 0x20;
        part->ModifyType(locks, 0x20 | PART_ROTATE_LOCK | PART_MOVE_LOCK);
        // A scale field of 1 clears PART_SCALABLE. A field of 0 sets it only on parts that were
        // already scalable or scaled.
        const int scale = Field(code, 16);
        if (scale == 1)
            part->ModifyType(0, PART_SCALABLE);
        else if (scale == 0 && (part->GetType() & (PART_SCALABLE | PART_SCALED)))
            part->ModifyType(PART_SCALABLE, PART_SCALABLE);
    }

    // Part names are rewritten only when all parts shared one name and the dialog gave a new one.
    if (sameName && blankName != kUnchanged) {
        for (CPart* part : parts) {
            if (part->GetPartName() != blankName)
                part->GetPartNameText()->SetName(blankName);
        }
    }

    // With digits in the base, one running part hands out references. For example, "R1++" gives
    // R1, R2 and so on, each followed by the part's own suffix. Otherwise, with the part split
    // into number 5 and suffix "a", blank "C+=0" gives "C5a", blank "C" gives "C?a", and an empty
    // base keeps the part's own reference.
    if (blankRef != kUnchanged) {
        const bool relative =
            blankRef.find("+=") != std::string::npos || blankRef.find("-=") != std::string::npos;
        std::string base = blankRef;
        const int step = ParseIncrementSuffix(base);
        const int digits = GetTrailingDigits(base);
        CPart running;
        running.SetPartName("VELTA");
        running.GetRefNameText()->SetName(base);
        for (CPart* part : parts) {
            // Parts without a reference are skipped and do not advance the running number.
            if (part->GetRefName().empty())
                continue;
            std::string prefix, suffix;
            int number = 0;
            part->GetRefName(prefix, suffix, number);
            std::string ref;
            if (digits != 0) {
                ref = running.GetRefName() + suffix;
                part->GetRefNameText()->SetName(ref);
                running.IncRefName(step);
                continue;
            }
            if (base.empty())
                ref = part->GetRefName();
            else if (number != 0 && relative)
                ref = base + std::to_string(number) + suffix;
            else if (base.find('?') == std::string::npos)
                ref = base + "?" + suffix;
            else
                ref = base + suffix;
            part->GetRefNameText()->SetName(ref);
            if (step != 0)
                part->IncRefName(step);
        }
    }

    // Values use the numbering rule with keepOwn, and only parts that had a value are in the list.
    if (blankValue != kUnchanged)
        ApplyNumbering(blankValue, values, true);

    bool changed = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        CPart* part = parts[i];
        // When the blank has bit 0x800 set, it is cleared on every part.
        if (blank.GetType() & 0x800)
            part->ModifyType(0, 0x800);
        // Bounds are recomputed for every part. A part counts as changed only if its type or its
        // text lines differ from the snapshot.
        part->CalcBoundRect(m_sheet.GetDocument());
        changed |=
            part->GetType() != typesBefore[i] || part->GetTextLines(m_sheet.GetDocument()) != before[i];
    }
    return changed ? 1 : 0;
}
