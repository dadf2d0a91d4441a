// The part sections of a reverse net list: what the dialect engine of the nets does not write —
// the list of parts for the dialects that have one, and the per-part net section of "PCAD".

#include "document/nets/NetListParts.h"

#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/undo/UndoStore.h"
#include "model/items/Part.h"
#include "model/items/PartReference.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/net/Net.h"
#include "platform/Cp932.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Tag text of the symbol number in the dialect 8 section. The same tag is passed to DeleteText
// before NewText adds a text made of the tag followed by the group number.
constexpr const char* kSymbolNumber = "{NORVA:SYMNO}";

// At most `bytes` bytes, never ending inside a double-byte character.
std::string CutBytes(const std::string& text, std::size_t bytes)
{
    // The scan walks whole characters and stops before the first one that would pass the limit.
    // For example, "AB" followed by a double-byte character, cut to 3 bytes, gives "AB". A lead
    // byte in the last position has no trail byte, so it counts as one byte.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t width = platform::IsLeadByte(text[end]) && end + 1 < text.size() ? 2 : 1;
        if (end + width > bytes)
            break;
        end += width;
    }
    return text.substr(0, end);
}

// The four values a part entry can print. Each dialect in PartEntry picks its own subset and order
// of them.
struct PartValues
{
    std::string reference;
    std::string name;
    std::string value;
    std::string property;
};

// `pcb` is the tool name read from the profile. It is the key of the part property, and it is also
// the fallback value when that property is empty. A part with no value name is listed with its
// part name as its value.
PartValues ValuesOf(const CPart& part, const std::string& pcb)
{
    PartValues v;
    // A multi-section package is listed under its reference without the section letter.
    v.reference = part.GetPackageMax() < 2 ? part.GetRefName() : PartReference(part).GetRefNameA();
    v.name = part.GetPartName();
    v.value = part.GetValName().empty() ? v.name : part.GetValName();
    v.property = part.GetProperty(pcb.c_str());
    if (v.property.empty())
        v.property = pcb;
    return v;
}

// Dialects with no case here return an empty string, so they write no part entries. Widths such as
// "%-17s" pad short fields but do not cut long ones; only dialect 12 cuts its values with
// CutBytes.
std::string PartEntry(int dialect, const PartValues& v)
{
    using platform::Format;
    switch (dialect) {
    case 1:
        return Format(".ADD_COM   %s   %s\n", v.reference.c_str(), v.name.c_str());
    case 4:
        return Format("[\n%s\n%s\n%s\n\n\n\n]\n", v.reference.c_str(), v.property.c_str(), v.value.c_str());
    case 10:
        return Format("%-6s %s\n", v.reference.c_str(), v.value.c_str());
    case 12: {
        // Dialect 12 prints the value twice: first cut to 17 bytes, then that cut result cut again
        // to 15 bytes.
        const std::string cut = CutBytes(v.value, 17);
        return Format("%-17s %-15s %s\n", cut.c_str(), CutBytes(cut, 15).c_str(), v.reference.c_str());
    }
    case 13:
        return Format("            %-19s [%-20s]={%-9s,,,,};\n", v.reference.c_str(), v.value.c_str(),
                      v.property.c_str());
    case 15:
        return Format("%-20s%-20s%-20s000     000     0\n", v.value.c_str(), v.reference.c_str(),
                      v.property.c_str());
    case 16:
        return Format("%s, %s, %s, 0, 0, 270.00, %s;\n", v.reference.c_str(), v.value.c_str(),
                      v.property.c_str(), v.name.c_str());
    case 18:
        return Format("%-15s    PART %-20s  %s\n", v.reference.c_str(), v.name.c_str(), v.property.c_str());
    default:
        return std::string();
    }
}

// The head and tail are written even when the part list is empty. Dialects without a case get
// empty text, and dialect 15 has a tail but no head.
const char* SectionHead(int dialect)
{
    switch (dialect) {
    case 10:
        return "*PART*\n";
    case 12:
        return "PART LIST\n\n";
    case 13:
        return "\tcomp {\n";
    case 16:
        return "* VERSION 4 1\n";
    case 18:
        return "# NORVA Formatted Netlist for MENTOR\n# Reference        Value      PCB Property\n";
    default:
        return "";
    }
}

const char* SectionTail(int dialect)
{
    switch (dialect) {
    case 10:
        return "\n";
    case 12:
        return "EOS\n";
    case 13:
        return "\t}\n\tnets {\n";
    case 15:
        return "\n\n";
    default:
        return "";
    }
}

// A terminal's pin: its number, or its item id when it has none.
std::string PinOf(const CTer& ter)
{
    // A pin number of "0" is kept, but an item id of 0 gives an empty pin, which the dialect 8
    // loop skips.
    if (!ter.GetNo().empty())
        return ter.GetNo();
    return ter.GetID() != 0 ? std::to_string(ter.GetID()) : std::string();
}

} // namespace

void NetListParts::WriteNetListParts(int dialect, std::string& out, const std::vector<CNet*>* nets)
{
    // The "PCB" tool name is read once per call and shared by every part's ValuesOf.
    const std::string pcb = platform::GetProfile().GetString("Tool", "PCB");
    const std::vector<CPart*>& partList = m_board.GetPartList();

    // This branch writes the whole section and returns before the undo snapshot, so it never
    // changes any part.
    if (dialect == -17) {
        // Nets are looked up by ID. When `nets` is null or lacks a terminal's net, that terminal
        // is listed with the net name "?".
        std::unordered_map<std::uint32_t, const CNet*> byId;
        if (nets) {
            for (const CNet* net : *nets)
                byId.emplace(net->GetID(), net);
        }
        out += "{SUBCOMP\n";
        for (CPart* part : partList) {
            const PartValues v = ValuesOf(*part, pcb);
            // A property without a dot gets ".PRT" added, so "DIP14" becomes "DIP14.PRT".
            const std::string property =
                v.property.find('.') == std::string::npos ? v.property + ".PRT" : v.property;
            out += platform::Format("{I %s %s\n", property.c_str(), v.reference.c_str());
            out += "{CN\n";
            for (POSITION pos = part->GetFirstTerPos(); pos;) {
                const CTer* ter = part->GetNextTer(pos);
                const auto found = byId.find(ter->GetDisNetID());
                const std::string name = found == byId.end() ? std::string("?") : found->second->GetNetName();
                // This section prints the raw terminal number and does not use PinOf's item-id
                // fallback. "%6s" right-aligns the number in six columns.
                out += platform::Format("%6s %s\n", ter->GetNo().c_str(), name.c_str());
            }
            out += "}\n}\n";
        }
        out += "}\n";
        return;
    }

    // The symbol numbers the "FutureNet(NETC)" section gives the parts are one undo step.
    CSheet before(SHEET_WORK);
    if (dialect == 8)
        for (CPart* part : partList)
            before.NewPart(*part);

    out += SectionHead(dialect);
    std::string last;
    bool first = true;
    int group = 0;
    std::vector<std::string> pins;
    for (CPart* part : partList) {
        const PartValues v = ValuesOf(*part, pcb);
        // The sections of one package appear once, under the first of them.
        const bool repeated = !first && platform::MbsICmp(v.reference, last) == 0;
        if (dialect == 8) {
            if (!repeated) {
                // Each group after the first closes the one before it; the last group is closed
                // after the loop.
                if (!first)
                    out += ")\n";
                ++group;
                out += platform::Format("(SYM,1-1,%d\n", group);
                // A part exported before has its number replaced, never a second one added.
                part->DeleteText(kSymbolNumber);
                part->NewText(CText(kSymbolNumber + std::to_string(group), CDPoint(), 0));
                out += platform::Format("DATA,2,%s\n", v.reference.c_str());
                out += platform::Format("DATA,3,%s\n", v.name.c_str());
                out += platform::Format("DATA,4,%s\n", v.value.c_str());
                // The pin list is cleared per package, so a pin shared by sections of one package
                // is written once, but two packages may both list it.
                pins.clear();
            }
            for (POSITION pos = part->GetFirstTerPos(); pos;) {
                const std::string pin = PinOf(*part->GetNextTer(pos));
                // Empty pins and pins already written for this package are skipped.
                if (pin.empty() || std::find(pins.begin(), pins.end(), pin) != pins.end())
                    continue;
                out += platform::Format("DATA,%d,%s\n", 23, pin.c_str());
                pins.push_back(pin);
            }
        } else if (!repeated) {
            out += PartEntry(dialect, v);
        }
        // `last` keeps the first section's reference, so a run of three sections of one package
        // still counts as one.
        if (!repeated)
            last = v.reference;
        first = false;
    }
    if (dialect == 8 && group > 0)
        out += ")\n";
    out += SectionTail(dialect);
    // `group` only grows in dialect 8, so only that dialect stores undo. It does so only when at
    // least one part was given a number.
    if (group > 0) {
        CSheet after(SHEET_WORK);
        for (CPart* part : partList)
            after.NewPart(*part);
        // The copies from before and after are stored as a Replaced/Replacement pair so that one
        // undo restores every part's earlier texts.
        m_undo.StoreUndoItem(&before, LAYER_MAX, 0, UndoKind::Replaced);
        m_undo.StoreUndoItem(&after, LAYER_MAX, 0, UndoKind::Replacement);
        m_state.ForceModified();
    }
}
