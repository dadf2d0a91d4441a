// Sections of the board settings file that fill the document's tables: apertures, vias, layers
// and their roles, grids, patterns, board size, part layers, dimension style, text sizes and the
// default items.
#include "document/tables/BoardTables.h"
#include "model/sheet/CopperGroups.h"

#include "document/board/Board.h"
#include "document/settings/SettingSections.h"
#include "document/tables/SettingFileChoices.h"
#include "document/tables/SettingPathRedirect.h"
#include "model/geometry/Angles.h"

#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using settings::Next;
using settings::Trim;

namespace {

// Role bits of a sheet's type word, set and cleared through ModifyType. The high sixteen bits
// (ROLE_PART_CODES) carry part-layer codes, so clearing that mask removes every code at once.
constexpr int ROLE_WIRING = 0x1;
constexpr int ROLE_SIDE1 = 0x2;
constexpr int ROLE_SIDE2 = 0x4;
constexpr int ROLE_NEGATIVE = 0x8;
constexpr int ROLE_CONTOUR = 0x10;
constexpr int ROLE_LIST1 = 0x20;
constexpr int ROLE_LIST2 = 0x40;
constexpr int ROLE_LIST3 = 0x80;
constexpr int ROLE_PART_CODES = static_cast<int>(0xFFFF0000u);

// Inclusive at both ends, so InTableRange(n, 1, TURRET_MAX) accepts both 1 and TURRET_MAX.
bool InTableRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

int TableNumber(const std::string& field)
{
    return platform::Atoi(field);
}

double TableValue(const std::string& field)
{
    return platform::Atof(field);
}

// Hundredths of a millimetre of a millimetre field.
int Hundredths(const std::string& field)
{
    // Rounds to the nearest hundredth. "2.5" gives 250 and "0.004" gives 0, which the DIM reader
    // refuses where it needs at least 1.
    return static_cast<int>(std::lround(TableValue(field) * 100.0));
}

} // namespace

// Keeps the board and its value block; every reader and writer below works through these two.
BoardTables::BoardTables(Board& board) : m_board(board), m_values(board.Values()) {}

// --- TURRET_TABLE ---

void BoardTables::ReadTurretTable()
{
    // Emptied first, so a turret the file no longer lists does not keep the value of an earlier
    // reading.
    m_values.turrets.fill(tagTURRET{});
    settings::ForEachEntry(m_board.GetSettingFile(), "TURRET_TABLE",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() < 3)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               const int number = TableNumber(f[0]);
                               // The number must be 1..TURRET_MAX and is used directly as the
                               // array index, so this reader never fills slot 0.
                               if (!InTableRange(number, 1, TURRET_MAX))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               tagTURRET& turret = m_values.turrets[static_cast<std::size_t>(number)];
                               bool badShape = false;
                               // An empty shape field leaves the shape round. Only the first
                               // letter counts, in any case, so "Square" and "s" both give a
                               // square.
                               int shape = TURRET_ROUND;
                               if (!f[1].empty()) {
                                   switch (std::toupper(static_cast<unsigned char>(f[1][0]))) {
                                   case 'C':
                                       shape = TURRET_ROUND;
                                       break;
                                   case 'S':
                                       shape = TURRET_SQUARE;
                                       break;
                                   case 'D':
                                       shape = TURRET_DONUT;
                                       break;
                                   case 'T':
                                       shape = TURRET_THERMAL;
                                       break;
                                   default:
                                       badShape = true;
                                       break;
                                   }
                               }
                               turret.size1 = TableValue(f[2]);
                               if (badShape)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               turret.shape = shape;
                               turret.size2 = 0.0;
                               // Donut and thermal shapes have an inner size. It is half the outer
                               // one when the fourth field is missing or empty, so 1.6 gives 0.8.
                               // A given inner size must be smaller than the outer one.
                               if (shape == TURRET_DONUT || shape == TURRET_THERMAL) {
                                   turret.size2 = turret.size1 * 0.5;
                                   if (f.size() > 3 && !f[3].empty()) {
                                       const double inner = TableValue(f[3]);
                                       if (inner >= turret.size1)
                                           return settings::Error(m_board.GetSettingFile(), i);
                                       turret.size2 = inner;
                                   }
                               }
                               return Next::Go;
                           });
}

bool BoardTables::WriteTurretTable()
{
    // Letters are picked with the shape value as index; a shape outside 0..3 is written as 'C'
    // rather than indexing past the array.
    static constexpr char kLetters[] = {'C', 'S', 'D', 'T'};
    std::string body;
    for (int n = 1; n <= TURRET_MAX; ++n) {
        const tagTURRET& t = m_values.turrets[static_cast<std::size_t>(n)];
        const char letter = InTableRange(t.shape, 0, 3) ? kLetters[t.shape] : 'C';
        // Only donut and thermal entries get the fourth field, the one the reader takes as the
        // inner size.
        if (t.shape == TURRET_DONUT || t.shape == TURRET_THERMAL)
            body += platform::Format("%3d : %c : %.4f : %.4f ;\r\n", n, letter, t.size1, t.size2);
        else
            body += platform::Format("%3d : %c : %.4f ;\r\n", n, letter, t.size1);
    }
    return settings::Write(m_board.GetSettingFile(), "TURRET_TABLE", body);
}

// --- VIA_TABLE ---

void BoardTables::ReadViaTable()
{
    // Cleared first, as for turrets, so vias absent from the file read as default records.
    m_values.vias.fill(tagVIA{});
    settings::ForEachEntry(m_board.GetSettingFile(), "VIA_TABLE",
                           [this](const std::vector<std::string>& f, int i) {
                               // An entry without exactly five fields is passed over with no
                               // report. The others carry the drill and three groups of five land
                               // turrets.
                               if (f.size() != 5)
                                   return Next::Go;
                               const int number = TableNumber(f[0]);
                               if (!InTableRange(number, 1, VIA_MAX))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               tagVIA& via = m_values.vias[static_cast<std::size_t>(number)];
                               via.drill = TableValue(f[1]);
                               // Fields 2..4 are each a comma list of five turret numbers, stored
                               // one after another: group g fills lands[g*5] to lands[g*5+4].
                               for (std::size_t g = 0; g < 3; ++g) {
                                   const std::vector<std::string> parts = platform::Split(f[2 + g], ',');
                                   if (parts.size() != 5)
                                       return settings::Error(m_board.GetSettingFile(), i);
                                   std::array<int, 5> lands{};
                                   for (std::size_t k = 0; k < 5; ++k) {
                                       lands[k] = TableNumber(parts[k]);
                                       // Turret 0 is allowed. A group is stored only after all
                                       // five of its numbers pass, so an out-of-range number
                                       // leaves that group as it was and moves on to the next
                                       // entry.
                                       if (!InTableRange(lands[k], 0, TURRET_MAX))
                                           return settings::Skip(m_board.GetSettingFile(), i);
                                   }
                                   for (std::size_t k = 0; k < 5; ++k)
                                       via.lands[g * 5 + k] = static_cast<std::uint8_t>(lands[k]);
                               }
                               return Next::Go;
                           });
}

bool BoardTables::WriteViaTable()
{
    std::string body;
    for (int n = 1; n <= VIA_MAX; ++n) {
        const tagVIA& v = m_values.vias[static_cast<std::size_t>(n)];
        const auto& l = v.lands;
        // Writes the fifteen lands as three colon-separated groups of five, the layout the reader
        // splits again.
        body += platform::Format(
            "%3d : %.2f :%3d,%3d,%3d,%3d,%3d :%3d,%3d,%3d,%3d,%3d :%3d,%3d,%3d,%3d,%3d ;\r\n", n, v.drill,
            l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10], l[11], l[12], l[13], l[14]);
    }
    return settings::Write(m_board.GetSettingFile(), "VIA_TABLE", body);
}

// --- LAYER_TABLE ---

void BoardTables::ReadLayerTable()
{
    // A layer the board's table leaves out, or never reaches for a broken entry, is taken as the
    // master has it, so a short or broken table still shows what a new board shows; what the
    // board's table gives stays. A whole table never opens the master.
    CBoardSettingFile& own = m_board.GetSettingFile();
    // Bits of the layers the board's own table set, so that the master pass fills only the others.
    std::bitset<LAYER_MAX> given;
    ReadLayerRecords(own, nullptr, &given);
    std::error_code ec;
    // The master is opened only when some layer is still unset, the board's file is not the master
    // itself, and the master file exists. The error_code overload keeps a failed check from
    // throwing.
    if (!given.all() && !own.IsMasterPath(own.GetPath()) &&
        std::filesystem::is_regular_file(CBoardSettingFile::MasterReadPath(), ec)) {
        CBoardSettingFile master;
        master.SetPath(CBoardSettingFile::InstalledMasterPath());
        // Master entries for layers already in `given` are skipped; with a null `given`, this pass
        // records nothing.
        ReadLayerRecords(master, &given, nullptr);
    }
}

// Applies one file's layer entries to the board's layers. `skip` names layers to leave alone and
// `given` collects the layers this pass touched; either may be null.
void BoardTables::ReadLayerRecords(CBoardSettingFile& file, const std::bitset<LAYER_MAX>* skip,
                                   std::bitset<LAYER_MAX>* given)
{
    settings::ForEachEntry(file, "LAYER_TABLE", [&](const std::vector<std::string>& f, int i) {
        // A wrong field count stops the whole section, unlike a layer number out of range, which
        // is passed over quietly.
        if (f.size() != 7)
            return settings::Error(file, i);
        const int layer = TableNumber(f[0]);
        if (!InTableRange(layer, 1, LAYER_MAX) || (skip && skip->test(static_cast<std::size_t>(layer - 1))))
            return Next::Go;
        // Starts from the layer's present record, so a field refused below keeps its current
        // value.
        tagLAYER rec = m_board.BoardSheets()[static_cast<std::size_t>(layer - 1)].GetLayer();
        const int use = TableNumber(f[1]);
        const bool badUse = !InTableRange(use, 0, 2);
        // An entry applied, even one reported for a bad field, is the board's own.
        if (given)
            given->set(static_cast<std::size_t>(layer - 1));
        // In the use field, 0 hides the layer, 1 shows it, and 2 shows and enables it.
        if (!badUse) {
            rec.display = use >= 1 ? 1 : 0;
            rec.enable = use == 2 ? 1 : 0;
        }
        rec.order = static_cast<std::uint8_t>(TableNumber(f[2]));
        // The colour is hexadecimal; strtoul with base 16 also accepts the 0x prefix the writer
        // puts in front.
        rec.color = static_cast<COLORREF>(std::strtoul(f[3].c_str(), nullptr, 16));
        const int drawClass = TableNumber(f[4]);
        const bool badClass = !InTableRange(drawClass, 0, 3);
        // The file holds a bit number 0..3 and the record holds the bit itself, so 2 in the file
        // gives drawClass 4.
        if (!badClass)
            rec.drawClass = static_cast<std::uint8_t>(1 << drawClass);
        rec.mirror = TableNumber(f[5]) != 0 ? 1 : 0;
        rec.name = f[6];
        m_board.ApplyLayerRecord(layer - 1, rec);
        if (badUse || badClass)
            return settings::Error(file, i);
        return Next::Go;
    });
}

bool BoardTables::WriteLayerTable()
{
    std::string body;
    for (int layer = 0; layer < LAYER_MAX; ++layer) {
        const tagLAYER rec = m_board.BoardSheets()[static_cast<std::size_t>(layer)].GetLayer();
        // Inverse of the reader's use field; a layer enabled but not displayed is written as 0.
        const int use = (rec.display && rec.enable) ? 2 : (rec.display ? 1 : 0);
        // Turns the drawClass bit back into its bit number: 1 gives 0, 4 gives 2, 8 gives 3, and
        // any other value, 2 included, gives 1.
        const int drawClass = rec.drawClass == 1 ? 0 : rec.drawClass == 4 ? 2 : rec.drawClass == 8 ? 3 : 1;
        body += platform::Format("%3d:%d:%3d:0x%06x:%d:%d:\"%s\";\r\n", layer + 1, use, rec.order,
                                 static_cast<unsigned>(rec.color), drawClass, rec.mirror, rec.name.c_str());
    }
    return settings::Write(m_board.GetSettingFile(), "LAYER_TABLE", body);
}

// --- DISP_LAYER ---

void BoardTables::ReadDispLayer()
{
    // Defaults when the section is missing: the first layer is current, the order is normal and
    // the number is 0.
    m_board.SetCurrentLayer(0);
    m_values.reverseOrder = false;
    m_values.dispNumber = 0;
    settings::ForEachEntry(m_board.GetSettingFile(), "DISP_LAYER",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() != 4)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               // Field 0 is not read; field 1 is the 1-based current layer. With
                               // several entries, the last valid one wins.
                               const int layer = TableNumber(f[1]);
                               if (!InTableRange(layer, 1, LAYER_MAX))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               m_board.SetCurrentLayer(layer - 1);
                               m_values.reverseOrder = TableNumber(f[2]) != 0;
                               m_values.dispNumber = TableNumber(f[3]);
                               return Next::Go;
                           });
}

bool BoardTables::WriteDispLayer()
{
    // Writes one entry numbered 1: the current layer 1-based, the reverse flag as 0 or 1, and the
    // number.
    return settings::Write(m_board.GetSettingFile(), "DISP_LAYER",
                           platform::Format("  1 : %d : %d : %d ;\r\n", m_board.GetCurrentLayer() + 1,
                                            m_values.reverseOrder ? 1 : 0, m_values.dispNumber));
}

// --- CROSS_LAYER ---

void BoardTables::SetCrossPair(int layer1, int layer2, const std::string& name)
{
    // Each layer of the pair points at the other, on both its board sheet and its selection sheet,
    // so four sheets change per pair.
    for (auto [layer, other] : {std::pair{layer1, layer2}, std::pair{layer2, layer1}}) {
        for (CSheet* sheet : {&m_board.BoardSheets()[static_cast<std::size_t>(layer)],
                              &m_board.SelectionSheets()[static_cast<std::size_t>(layer)]}) {
            sheet->SetCrossLayerNo(other);
            sheet->SetCrossLayerName(name);
        }
    }
}

void BoardTables::ReadCrossLayer()
{
    // The old pairs are unlinked from their sheets before reading, so a layer dropped from the
    // file loses its cross link.
    ClearCrossPairs();
    settings::ForEachEntry(
        m_board.GetSettingFile(), "CROSS_LAYER", [this](const std::vector<std::string>& f, int i) {
            // An entry beyond CROSS_LAYER_MAX stops the reading, so at most that many pairs are
            // kept.
            if (f.size() != 3 || m_values.crossLayers.size() >= CROSS_LAYER_MAX)
                return settings::Error(m_board.GetSettingFile(), i);
            const int layer1 = TableNumber(f[0]);
            const int layer2 = TableNumber(f[1]);
            if (!InTableRange(layer1, 1, LAYER_MAX) || !InTableRange(layer2, 1, LAYER_MAX) ||
                layer1 == layer2)
                return settings::Error(m_board.GetSettingFile(), i);
            // Stored 0-based; the file holds 1-based numbers.
            m_values.crossLayers.push_back(tagCROSSLAYER{static_cast<std::uint8_t>(layer1 - 1),
                                                         static_cast<std::uint8_t>(layer2 - 1), f[2]});
            SetCrossPair(layer1 - 1, layer2 - 1, f[2]);
            return Next::Go;
        });
}

void BoardTables::ClearCrossPairs()
{
    // Finds the sheets to unlink through the stored list, so that list must still hold the pairs
    // applied earlier; it is emptied only afterwards.
    for (const tagCROSSLAYER& pair : m_values.crossLayers) {
        for (int layer : {int(pair.layer1), int(pair.layer2)}) {
            for (CSheet* sheet : {&m_board.BoardSheets()[static_cast<std::size_t>(layer)],
                                  &m_board.SelectionSheets()[static_cast<std::size_t>(layer)]}) {
                sheet->SetCrossLayerNo(-1);
                sheet->SetCrossLayerName(std::string());
            }
        }
    }
    m_values.crossLayers.clear();
}

bool BoardTables::WriteCrossLayer(const std::vector<tagCROSSLAYER>& newRecords)
{
    const std::vector<tagCROSSLAYER> records = newRecords; // may be the document's own list
    // This empties m_values.crossLayers, which is why the records were copied first.
    ClearCrossPairs();
    std::string body;
    for (const tagCROSSLAYER& pair : records) {
        // Pairs with a layer out of range, pairs of a layer with itself, and pairs beyond
        // CROSS_LAYER_MAX are left out of both the board and the written section.
        if (pair.layer1 >= LAYER_MAX || pair.layer2 >= LAYER_MAX || pair.layer1 == pair.layer2 ||
            m_values.crossLayers.size() >= CROSS_LAYER_MAX)
            continue;
        m_values.crossLayers.push_back(pair);
        SetCrossPair(pair.layer1, pair.layer2, pair.name);
        body +=
            platform::Format("%3d : %3d : \"%s\" ;\r\n", pair.layer1 + 1, pair.layer2 + 1, pair.name.c_str());
    }
    return settings::Write(m_board.GetSettingFile(), "CROSS_LAYER", body);
}

// --- WIRE_VIA_LAYER ---

void BoardTables::ReadWireViaLayer()
{
    // What each wiring layer was (its type bits, -1 for no wiring layer), to keep its ids when
    // it stays the same.
    std::vector<int> wasType(LAYER_MAX, -1);
    for (std::uint8_t layer : m_board.GetLayerStack().wireLayers)
        if (layer < LAYER_MAX)
            wasType[layer] = m_board.BoardSheets()[layer].GetType();
    // Lists and role bits start empty, so that reading again never doubles them.
    for (std::uint8_t layer : m_board.GetLayerStack().wireLayers) {
        if (layer < LAYER_MAX)
            m_board.BoardSheets()[layer].ModifyType(0, ROLE_WIRING | ROLE_SIDE1 | ROLE_SIDE2 | ROLE_NEGATIVE);
    }
    // Via-list bits are cleared on every sheet, not only the wiring ones, since any layer may
    // appear in a list.
    for (CSheet& sheet : m_board.BoardSheets())
        sheet.ModifyType(0, ROLE_LIST1 | ROLE_LIST2 | ROLE_LIST3);
    m_board.GetLayerStack().wireLayers.clear();
    m_values.viaList1.clear();
    m_values.viaList2.clear();
    m_values.viaList3First.clear();
    m_values.viaList3Other.clear();

    // Index of the last wiring layer read; after the loop it alone gets ROLE_SIDE2.
    int lastWiring = -1;
    settings::ForEachEntry(
        m_board.GetSettingFile(), "WIRE_VIA_LAYER", [&](const std::vector<std::string>& f, int i) {
            if (f.size() != 6)
                return settings::Error(m_board.GetSettingFile(), i);
            const int side = TableNumber(f[0]);
            const int layer = TableNumber(f[1]);
            // A side outside 1..32, or a thirty-third wiring layer, is reported and passed over,
            // and the section goes on.
            if (!InTableRange(side, 1, 32) || m_board.GetLayerStack().wireLayers.size() >= 32)
                return settings::Skip(m_board.GetSettingFile(), i);
            // Only a first letter N, in any case, makes the layer negative; anything else, an
            // empty field included, is positive.
            const bool negative = !f[2].empty() && std::toupper(static_cast<unsigned char>(f[2][0])) == 'N';
            bool badList = false;
            for (int list = 0; list < 3; ++list) {
                // Fields 3..5 are the three via lists. A number out of range is dropped and
                // remembered, and reported only after the layer itself is set up.
                for (int n : settings::ListNumbers(f[3 + static_cast<std::size_t>(list)])) {
                    if (!InTableRange(n, 1, LAYER_MAX)) {
                        badList = true;
                        continue;
                    }
                    const auto l = static_cast<std::uint8_t>(n - 1);
                    // List 1 stores side and layer as a pair of bytes: side 2 with layer 5 adds 2
                    // then 4. List 3 is split by whether the entry is side 1.
                    if (list == 0) {
                        m_values.viaList1.push_back(static_cast<std::uint8_t>(side));
                        m_values.viaList1.push_back(l);
                        m_board.BoardSheets()[l].ModifyType(ROLE_LIST1, 0);
                    } else if (list == 1) {
                        m_values.viaList2.push_back(l);
                        m_board.BoardSheets()[l].ModifyType(ROLE_LIST2, 0);
                    } else {
                        (side == 1 ? m_values.viaList3First : m_values.viaList3Other).push_back(l);
                        m_board.BoardSheets()[l].ModifyType(ROLE_LIST3, 0);
                    }
                }
            }
            // The lists of this entry are already applied when a bad layer number stops the
            // section here.
            if (!InTableRange(layer, 1, LAYER_MAX))
                return settings::Error(m_board.GetSettingFile(), i);
            CSheet& sheet = m_board.BoardSheets()[static_cast<std::size_t>(layer - 1)];
            m_board.GetLayerStack().wireLayers.push_back(static_cast<std::uint8_t>(layer - 1));
            const int bits = ROLE_WIRING | (side == 1 ? ROLE_SIDE1 : 0) | (negative ? ROLE_NEGATIVE : 0);
            // The ids carry the wiring position: they go only when it changes, or the layer turns
            // positive or negative. Reading the same table again (a save into another folder reads
            // its settings) keeps the board's groups, ids and plated marks.
            const int was = wasType[static_cast<std::size_t>(layer - 1)];
            // The layer keeps its ids only if it was a wiring layer before, on the same side
            // number and with the same negative bit. A layer moved from side 2 to side 3 has its
            // net ids reset.
            const bool same = was >= 0 && sheet.GetWLayer() == side && ((was ^ bits) & ROLE_NEGATIVE) == 0;
            // Set only after the comparison above, which needs the old side number.
            sheet.SetWLayer(side);
            if (!same)
                CopperGroups(sheet).ResetNetID();
            // Gives the layer the bits worked out above: wiring always, ROLE_SIDE1 only for side
            // 1, and ROLE_NEGATIVE only when marked.
            sheet.ModifyType(bits, ROLE_WIRING | ROLE_SIDE1 | ROLE_NEGATIVE);
            lastWiring = layer - 1;
            if (badList)
                return settings::Error(m_board.GetSettingFile(), i);
            return Next::Go;
        });
    // The last wiring layer in the file becomes the second side, whatever its side number.
    if (lastWiring >= 0)
        m_board.BoardSheets()[static_cast<std::size_t>(lastWiring)].ModifyType(ROLE_SIDE2, 0);
}

// Writes the lines as they come, one per row, then reads the section back so the board's wiring
// layers, lists and role bits follow what was written. Returns the write's result.
bool BoardTables::WriteWireViaLayer(const std::vector<std::string>& lines)
{
    std::string body;
    for (const std::string& line : lines)
        body += line + "\r\n";
    const bool replaced = settings::Write(m_board.GetSettingFile(), "WIRE_VIA_LAYER", body);
    ReadWireViaLayer();
    return replaced;
}

// --- WIRE_LAY_COUNT ---

void BoardTables::ReadWireLayCount()
{
    // Must come after ReadWireViaLayer, because the count is checked against the wiring layers
    // that reading collected.
    settings::ForEachEntry(m_board.GetSettingFile(), "WIRE_LAY_COUNT",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() != 1)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               // With four wiring layers read, a count of 6 is reported and
                               // skipped, and the previous count stays.
                               const int count = TableNumber(f[0]);
                               if (!InTableRange(count, 1, 32))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               // Positions index the wiring-layer list: a count beyond it is refused.
                               if (count > static_cast<int>(m_board.GetLayerStack().wireLayers.size()))
                                   return settings::Skip(m_board.GetSettingFile(), i);
                               m_board.GetLayerStack().wireCount = count;
                               return Next::Go;
                           });
}

// --- CONTOUR_LAYER ---

void BoardTables::SetContourLayer(int& member, int layer)
{
    // The two contour slots may name the same layer, so the old layer loses its bit only when the
    // other slot does not also point at it. With both slots on layer 0, moving slot 1 to layer 5
    // leaves layer 0 marked for slot 2.
    const int other = (&member == &m_values.contourLayer1) ? m_values.contourLayer2 : m_values.contourLayer1;
    if (member != other)
        m_board.BoardSheets()[static_cast<std::size_t>(member)].ModifyType(0, ROLE_CONTOUR);
    member = layer;
    m_board.BoardSheets()[static_cast<std::size_t>(layer)].ModifyType(ROLE_CONTOUR, 0);
}

void BoardTables::ReadContourLayer()
{
    // Both slots go back to layer 0 before reading, clearing the bit on their old layers. A layer
    // shared by both slots is cleared by the second call, once slot 1 has left it.
    SetContourLayer(m_values.contourLayer1, 0);
    SetContourLayer(m_values.contourLayer2, 0);
    settings::ForEachEntry(m_board.GetSettingFile(), "CONTOUR_LAYER",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.empty())
                                   return settings::Error(m_board.GetSettingFile(), i);
                               const int first = TableNumber(f[0]);
                               // A bad first layer does not stop the second field from being used;
                               // it is reported afterwards.
                               const bool badFirst = !InTableRange(first, 1, LAYER_MAX);
                               if (!badFirst)
                                   SetContourLayer(m_values.contourLayer1, first - 1);
                               if (f.size() > 1) {
                                   const int second = TableNumber(f[1]);
                                   if (!InTableRange(second, 1, LAYER_MAX))
                                       return settings::Error(m_board.GetSettingFile(), i);
                                   SetContourLayer(m_values.contourLayer2, second - 1);
                               }
                               if (badFirst)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               return Next::Go;
                           });
}

// An argument outside 0..LAYER_MAX-1, such as -1, leaves that slot unchanged; the section is
// written from the slots as they then stand.
bool BoardTables::WriteContourLayer(int layer1, int layer2)
{
    if (InTableRange(layer1, 0, LAYER_MAX - 1))
        SetContourLayer(m_values.contourLayer1, layer1);
    if (InTableRange(layer2, 0, LAYER_MAX - 1))
        SetContourLayer(m_values.contourLayer2, layer2);
    return settings::Write(
        m_board.GetSettingFile(), "CONTOUR_LAYER",
        platform::Format("%3d:%3d ;\r\n", m_values.contourLayer1 + 1, m_values.contourLayer2 + 1));
}

// --- GRID ---

void BoardTables::ReadGrid()
{
    // Defaults for a missing section: empty grids, with grid 0 current and in both marked slots.
    m_values.grids.fill(tagGRID{});
    m_values.currentGrid = m_values.markedGrid1 = m_values.markedGrid2 = 0;
    settings::ForEachEntry(m_board.GetSettingFile(), "GRID",
                           [this](const std::vector<std::string>& f, int i) {
                               // An entry without eight fields is passed over with no report.
                               if (f.size() != 8)
                                   return Next::Go;
                               const int number = TableNumber(f[0]);
                               if (!InTableRange(number, 1, GRID_COUNT))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               const int index = number - 1;
                               tagGRID& grid = m_values.grids[static_cast<std::size_t>(index)];
                               grid.kind = static_cast<std::uint8_t>(TableNumber(f[1]));
                               grid.xPitch = TableValue(f[2]);
                               grid.yPitch = TableValue(f[3]);
                               grid.xOffset = TableValue(f[4]);
                               grid.yOffset = TableValue(f[5]);
                               // If the low two bits equal 2, the grid is current; 0x10 and 0x20
                               // mark it as the first and second marked grid. Any non-zero value
                               // sets marked, so 0x12 makes the grid current, first-marked and
                               // marked.
                               const int flags = TableNumber(f[6]);
                               if ((flags & 3) == 2)
                                   m_values.currentGrid = index;
                               if (flags & 0x10)
                                   m_values.markedGrid1 = index;
                               if (flags & 0x20)
                                   m_values.markedGrid2 = index;
                               grid.marked = flags != 0 ? 1 : 0;
                               grid.name = f[7];
                               return Next::Go;
                           });
}

bool BoardTables::WriteGrid()
{
    std::string body;
    for (int index = 0; index < GRID_COUNT; ++index) {
        const tagGRID& g = m_values.grids[static_cast<std::size_t>(index)];
        // Builds the same flags back: 2 for the current grid, otherwise its marked value, plus
        // 0x10 and 0x20. A current grid that is also first-marked is written as 18.
        int flags = index == m_values.currentGrid ? 2 : g.marked;
        if (index == m_values.markedGrid1)
            flags |= 0x10;
        if (index == m_values.markedGrid2)
            flags |= 0x20;
        body += platform::Format("%3d : %d : %.5f : %.5f : %.5f : %.5f : %d : \"%s\" ;\r\n", index + 1,
                                 g.kind, g.xPitch, g.yPitch, g.xOffset, g.yOffset, flags, g.name.c_str());
    }
    return settings::Write(m_board.GetSettingFile(), "GRID", body);
}

// --- LAYER_PATTERN ---

void BoardTables::ReadLayerPattern()
{
    // Cleared so that a pattern the file drops is left with an empty name, and the writer then
    // skips it.
    m_values.patterns.fill(tagLAYERPATTERN{});
    settings::ForEachEntry(m_board.GetSettingFile(), "LAYER_PATTERN",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() < 5)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               const int number = TableNumber(f[0]);
                               // Pattern numbers outside 1..LAYER_PATTERN_COUNT are ignored
                               // without a report.
                               if (!InTableRange(number, 1, LAYER_PATTERN_COUNT))
                                   return Next::Go;
                               tagLAYERPATTERN pattern;
                               const int current = TableNumber(f[1]);
                               const bool badLayer = !InTableRange(current, 1, LAYER_MAX);
                               pattern.layer = badLayer ? 0 : static_cast<std::uint8_t>(current - 1);
                               // The sign of each list number says whether the layer is shown, so
                               // "3,-5" gives layers 2 and 4 with enables 1 and 0. Numbers out of
                               // range and the current layer itself are left out.
                               for (int n : settings::ListNumbers(f[2])) {
                                   const int layer = std::abs(n);
                                   if (!InTableRange(layer, 1, LAYER_MAX) || layer == current)
                                       continue;
                                   pattern.layers.push_back(static_cast<std::uint8_t>(layer - 1));
                                   pattern.enables.push_back(n > 0 ? 1 : 0);
                               }
                               pattern.option = TableNumber(f[3]) != 0 ? 1 : 0;
                               pattern.name = f[4];
                               // Stored even when its current layer or name is bad, then reported;
                               // a bad current layer is kept as layer 0.
                               m_values.patterns[static_cast<std::size_t>(number - 1)] = pattern;
                               if (badLayer || pattern.name.empty())
                                   return settings::Error(m_board.GetSettingFile(), i);
                               return Next::Go;
                           });
}

bool BoardTables::WriteLayerPattern()
{
    std::string body;
    for (int index = 0; index < LAYER_PATTERN_COUNT; ++index) {
        const tagLAYERPATTERN& p = m_values.patterns[static_cast<std::size_t>(index)];
        // Patterns without a name are not written.
        if (p.name.empty())
            continue;
        std::string list;
        for (std::size_t k = 0; k < p.layers.size(); ++k) {
            const int n = p.layers[k] + 1;
            // A layer with no matching enable entry is written negative, as not shown.
            const bool shown = k < p.enables.size() && p.enables[k] != 0;
            list += platform::Format("%d,", shown ? n : -n);
        }
        // Drops the trailing comma.
        if (!list.empty())
            list.pop_back();
        body += platform::Format("%3d : %d : %s : %d: \"%s\" ;\r\n", index + 1, p.layer + 1, list.c_str(),
                                 p.option, p.name.c_str());
    }
    return settings::Write(m_board.GetSettingFile(), "LAYER_PATTERN", body);
}

// --- SHEET_SIZE ---

void BoardTables::ReadSheetSize()
{
    // Defaults when the section is missing or has the wrong field count: a 327 mm square, scale
    // 100, and the origin at 25.4 mm each way.
    m_values.boardSize = CDSize(327.0, 327.0);
    m_values.scale = 100;
    m_values.userOrigin = CDPoint(25.4, 25.4);
    settings::ForEachEntry(
        m_board.GetSettingFile(), "SHEET_SIZE", [this](const std::vector<std::string>& f, int) {
            if (f.size() != 2)
                return Next::Go;
            // A field is "w,h" or one number used for both, so "200" gives 200 by 200.
            auto pair = [](const std::string& field) {
                const std::vector<std::string> parts = platform::Split(field, ',');
                const double first = TableValue(parts[0]);
                return std::pair<double, double>(first, parts.size() > 1 ? TableValue(parts[1]) : first);
            };
            auto [width, height] = pair(f[0]);
            // The board is at least 100 mm each way; the scale keeps its larger side within the
            // 16-bit drawing range.
            if (std::trunc(width) < 100.0 || !std::isfinite(width))
                width = 100.0;
            if (std::trunc(height) < 100.0 || !std::isfinite(height))
                height = 100.0;
            m_values.boardSize = CDSize(width, height);
            // The scale is 32767 divided by the larger side, at least 1: 327 mm gives 100, and 500
            // mm gives 65.
            m_values.scale = std::max(1, static_cast<int>(32767.0 / std::max(width, height)));
            auto [x, y] = pair(f[1]);
            // A negative or NaN origin becomes 0, one past half the extent is halved, and the
            // result never exceeds the extent. So 200 on a 300 mm side becomes 100.
            auto place = [](double v, double extent) {
                if (!(v >= 0.0))
                    v = 0.0;
                if (v > extent / 2.0)
                    v /= 2.0;
                return std::min(v, extent);
            };
            m_values.userOrigin = CDPoint(place(x, width), place(y, height));
            return Next::Go;
        });
}

bool BoardTables::WriteSheetSize()
{
    // Only size and origin are written; the scale is worked out again on reading.
    const bool replaced = settings::Write(m_board.GetSettingFile(), "SHEET_SIZE",
                                          platform::Format("%.2f, %.2f : %.2f, %.2f ;\r\n",
                                                           m_values.boardSize.cx, m_values.boardSize.cy,
                                                           m_values.userOrigin.x, m_values.userOrigin.y));
    return replaced;
}

// --- PART_LAYER ---

void BoardTables::ReadPartLayerInto(std::array<tagPARTLAYER, PART_LAYER_COUNT>& records, bool setBits,
                                    bool fromMaster)
{
    // Keywords in the order they are tried, with their records.
    static constexpr int kTryOrder[PART_LAYER_COUNT] = {
        PL_HOLE,    PL_SILKLINE, PL_SILKTEXT, PL_METALMASK, PL_RESIST,     PL_NOVIA,      PL_NOWIRING,
        PL_COCAREA, PL_TERM,     PL_DIMS,     PL_ORIGIN,    PL_DIPOUTLINE, PL_SMDOUTLINE, PL_CIRCUIT};
    // Every record starts as a default one; ReadPartLayer counts a record whose code is still -1
    // as one the file did not give.
    for (tagPARTLAYER& rec : records)
        rec = tagPARTLAYER{};
    CBoardSettingFile masterFile;
    // The master is read through a file object of its own, so the board's setting file keeps its
    // path.
    CBoardSettingFile& file = fromMaster ? masterFile : m_board.GetSettingFile();
    if (fromMaster)
        masterFile.SetPath(CBoardSettingFile::InstalledMasterPath());
    settings::ForEachEntry(file, "PART_LAYER", [&](const std::vector<std::string>& f, int i) {
        if (f.size() != 4)
            return settings::Error(file, i);
        // Keywords are upper-cased and old spellings mapped before matching: SYLK is read as SILK
        // and REGIST as RESIST. Each replacement has the same length as what it replaces, so
        // searching on from pos finds the next one.
        std::string keyword = platform::ToUpperAscii(f[0]);
        for (auto [from, to] : {std::pair<std::string, std::string>{"SYLK", "SILK"}, {"REGIST", "RESIST"}}) {
            for (std::size_t pos = keyword.find(from); pos != std::string::npos;
                 pos = keyword.find(from, pos))
                keyword.replace(pos, from.size(), to);
        }
        int index = -1;
        // The first keyword in kTryOrder that the field begins with wins, so this order decides
        // between keywords that share a start.
        for (int candidate : kTryOrder) {
            if (settings::StartsWithNoCase(keyword,
                                           kPartLayerKeywords[static_cast<std::size_t>(candidate)])) {
                index = candidate;
                break;
            }
        }
        if (index < 0)
            return settings::Skip(file, i);
        tagPARTLAYER& rec = records[static_cast<std::size_t>(index)];
        // A later entry with the same keyword overwrites the earlier record.
        rec.code = static_cast<std::int32_t>(kPartLayerCodes[static_cast<std::size_t>(index)]);
        const int a = TableNumber(f[1]);
        const int b = TableNumber(f[2]);
        // 255 stands for no layer; a side with 255 gets no bits below.
        rec.layerA = InTableRange(a, 1, LAYER_MAX) ? static_cast<std::uint8_t>(a - 1) : 255;
        rec.layerB = InTableRange(b, 1, LAYER_MAX) ? static_cast<std::uint8_t>(b - 1) : 255;
        rec.name = f[3];
        // Each named layer gets the record's code, with ROLE_SIDE1 for side A or ROLE_SIDE2 for
        // side B.
        if (setBits) {
            if (rec.layerA != 255)
                m_board.BoardSheets()[rec.layerA].ModifyType(rec.code | ROLE_SIDE1, 0);
            if (rec.layerB != 255)
                m_board.BoardSheets()[rec.layerB].ModifyType(rec.code | ROLE_SIDE2, 0);
        }
        return Next::Go;
    });
}

void BoardTables::ReadPartLayer()
{
    // The codes of an earlier reading leave the layers first.
    for (std::size_t layer = 0; layer < LAYER_MAX; ++layer) {
        CSheet& sheet = m_board.BoardSheets()[layer];
        int clear = ROLE_PART_CODES;
        // Side bits are cleared only on layers that carry a part code and are not wiring layers,
        // so wiring layers keep the sides ReadWireViaLayer gave them.
        if ((sheet.GetType() & ROLE_PART_CODES) != 0 && (sheet.GetType() & ROLE_WIRING) == 0)
            clear |= ROLE_SIDE1 | ROLE_SIDE2;
        sheet.ModifyType(0, clear);
    }
    ReadPartLayerInto(m_board.GetLayerStack().partLayers, true, false);

    bool missing = false;
    for (const tagPARTLAYER& rec : m_board.GetLayerStack().partLayers)
        missing = missing || rec.code == -1;
    if (!missing)
        return;
    // Records the board's file lacks come from the master's table alone: no bits on this board's
    // layers, and the master is not asked again for what it lacks itself.
    std::array<tagPARTLAYER, PART_LAYER_COUNT> master;
    ReadPartLayerInto(master, false, true);
    // Makes the reports below fall under PART_LAYER; each gives the record's index rather than an
    // entry index.
    m_board.GetSettingFile().SetLabel("PART_LAYER");
    for (int index = 0; index < PART_LAYER_COUNT; ++index) {
        tagPARTLAYER& rec = m_board.GetLayerStack().partLayers[static_cast<std::size_t>(index)];
        if (rec.code != -1)
            continue;
        rec = master[static_cast<std::size_t>(index)];
        if (rec.code == -1)
            m_board.GetSettingFile().ReportFormatError(index);
    }
}

// --- DIM ---

void BoardTables::ReadDim()
{
    // Defaults used when the section is missing; lengths are hundredths of a millimetre, and the
    // angle stays in degrees until the end.
    m_values.dims = tagDIMS{200, 15.0, 0, 100, 250};
    settings::ForEachEntry(m_board.GetSettingFile(), "DIM", [this](const std::vector<std::string>& f, int i) {
        if (f.size() != 5)
            return settings::Error(m_board.GetSettingFile(), i);
        const int first = Hundredths(f[0]);
        if (first < 1)
            return settings::Error(m_board.GetSettingFile(), i);
        m_values.dims.arrowLength = first;
        // Brings the angle into 0..360: 361 gives 1, 720 gives 360, and -30 gives 330, while 0 and
        // 360 stay.
        int angle = TableNumber(f[1]);
        if (angle > 360)
            angle = (angle - 1) % 360 + 1;
        else if (angle < 0)
            angle = (angle % 360 + 360) % 360;
        m_values.dims.arrowAngle = angle;
        // Fields are checked in turn; a failure stops the section but keeps the fields already
        // taken.
        const int second = Hundredths(f[2]);
        if (second < 0)
            return settings::Error(m_board.GetSettingFile(), i);
        m_values.dims.spare = second;
        const int third = Hundredths(f[3]);
        if (third < 1)
            return settings::Error(m_board.GetSettingFile(), i);
        m_values.dims.dotSize = third;
        const int fourth = Hundredths(f[4]);
        if (fourth < 1)
            return settings::Error(m_board.GetSettingFile(), i);
        m_values.dims.textSize = fourth;
        return Next::Go;
    });
    // Converted to radians once, after the loop, so the default 15 degrees becomes about 0.2618
    // too.
    m_values.dims.arrowAngle = m_values.dims.arrowAngle * kPi / 180.0;
}

// --- TEXT_TABLE ---

void BoardTables::ReadTextTable()
{
    // Slot 0 is the template: each numbered size starts as a copy of it, and a bad field below
    // keeps that copy's value.
    for (int n = 1; n <= TEXT_SIZE_COUNT; ++n)
        m_values.textSizes[static_cast<std::size_t>(n)] = m_values.textSizes[0];
    settings::ForEachEntry(m_board.GetSettingFile(), "TEXT_TABLE",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() != 5)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               const int number = TableNumber(f[0]);
                               if (!InTableRange(number, 1, TEXT_SIZE_COUNT))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               tagTEXTSIZE& size = m_values.textSizes[static_cast<std::size_t>(number)];
                               bool bad = false;
                               // Each field is tried; any bad one is reported after the good ones
                               // are stored, and ends the section.
                               const int turret = TableNumber(f[1]);
                               if (InTableRange(turret, 0, TURRET_MAX))
                                   size.turret = turret;
                               else
                                   bad = true;
                               const double height = TableValue(f[2]);
                               if (height > 0.0)
                                   size.height = height;
                               else
                                   bad = true;
                               const double width = TableValue(f[3]);
                               if (width > 0.0)
                                   size.width = width;
                               else
                                   bad = true;
                               // The spacing is taken without a check.
                               size.space = TableValue(f[4]);
                               return bad ? settings::Error(m_board.GetSettingFile(), i) : Next::Go;
                           });
}

// --- DEF_ sections ---

void BoardTables::ReadDefItems()
{
    // Each DEF_ section has its own default, used when that section is missing or refused.
    m_values.defHoleDiameter = 0.8;
    settings::ForEachEntry(m_board.GetSettingFile(), "DEF_HOLE",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() != 5)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               // Only the second of the five fields is used as the diameter, which
                               // must lie in (0, 300].
                               const double diameter = TableValue(f[1]);
                               if (!(diameter > 0.0 && diameter <= 300.0))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               m_values.defHoleDiameter = diameter;
                               return Next::Go;
                           });

    m_values.defLandTurret = 0;
    settings::ForEachEntry(m_board.GetSettingFile(), "DEF_LAND",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() != 1 || !InTableRange(TableNumber(f[0]), 0, TURRET_MAX))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               m_values.defLandTurret = TableNumber(f[0]);
                               return Next::Go;
                           });

    m_values.defSurTurret = 0;
    m_values.surAngle = 0;
    settings::ForEachEntry(m_board.GetSettingFile(), "DEF_SURF",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() != 4 || !InTableRange(TableNumber(f[0]), 0, TURRET_MAX))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               m_values.defSurTurret = TableNumber(f[0]);
                               // Brings the angle into -179..179: 270 gives 90, -270 gives -90,
                               // and 180 gives 0.
                               int angle = TableNumber(f[3]);
                               if (angle >= 180)
                                   angle %= 180;
                               else if (angle < -179)
                                   angle = -((-angle) % 180);
                               m_values.surAngle = angle;
                               return Next::Go;
                           });

    m_values.defLineTurret = m_values.curLineTurret = 0;
    settings::ForEachEntry(m_board.GetSettingFile(), "DEF_LINE",
                           [this](const std::vector<std::string>& f, int i) {
                               // Here a wrong field count is passed over quietly, unlike the other
                               // DEF_ sections.
                               if (f.size() != 1)
                                   return Next::Go;
                               if (!InTableRange(TableNumber(f[0]), 0, TURRET_MAX))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               m_values.defLineTurret = m_values.curLineTurret = TableNumber(f[0]);
                               return Next::Go;
                           });

    m_values.defaultVia = m_values.defaultVia2 = 1;
    settings::ForEachEntry(m_board.GetSettingFile(), "DEF_VIA",
                           [this](const std::vector<std::string>& f, int i) {
                               if (f.size() != 2)
                                   return settings::Error(m_board.GetSettingFile(), i);
                               const int first = TableNumber(f[0]);
                               const int second = TableNumber(f[1]);
                               if (!InTableRange(first, 1, VIA_MAX) || !InTableRange(second, 1, VIA_MAX))
                                   return settings::Error(m_board.GetSettingFile(), i);
                               // The first via also becomes the current one.
                               m_values.defaultVia = m_values.currentVia = first;
                               m_values.defaultVia2 = second;
                               return Next::Go;
                           });
    // Vias run from the first to the last wiring layer.
    const int count = std::clamp(m_board.GetLayerStack().wireCount, 1, 32);
    // Sets bits for the first and last wiring layers: four layers give 0b1001, one layer gives 1.
    m_values.viaLayerMask = (1u << (count - 1)) | 1u;
}

bool BoardTables::WriteDefItems()
{
    // Each Write comes before its &&, so a failed section never keeps the later ones from being
    // written. The result is true only if all four succeed.
    bool replaced =
        settings::Write(m_board.GetSettingFile(), "DEF_VIA",
                        platform::Format("%d : %d ;\r\n", m_values.defaultVia, m_values.defaultVia2));
    replaced = settings::Write(m_board.GetSettingFile(), "DEF_LINE",
                               platform::Format("%d ;\r\n", m_values.defLineTurret)) &&
               replaced;
    // DEF_SURF gets the four fields its reader wants: the turret twice, POSI and the angle; the
    // reader uses only the first and the fourth.
    replaced = settings::Write(m_board.GetSettingFile(), "DEF_SURF",
                               platform::Format("%d : %d : POSI : %d ;\r\n", m_values.defSurTurret,
                                                m_values.defSurTurret, m_values.surAngle)) &&
               replaced;
    replaced = settings::Write(m_board.GetSettingFile(), "DEF_LAND",
                               platform::Format("%d ;\r\n", m_values.defLandTurret)) &&
               replaced;
    return replaced;
}

// --- COMMENT ---

std::string BoardTables::ReadComment()
{
    // Only single-field entries count as lines. Each ends in a newline and the last newline is
    // dropped, so entries "a" and "b" give "a\nb".
    std::string text;
    settings::ForEachEntry(m_board.GetSettingFile(), "COMMENT",
                           [&text](const std::vector<std::string>& f, int) {
                               if (f.size() == 1)
                                   text += f[0] + "\n";
                               return Next::Go;
                           });
    if (!text.empty())
        text.pop_back();
    return text;
}

bool BoardTables::WriteComment(const std::string& text)
{
    // One entry per line, so that the reader's lines give the text back.
    std::string body;
    // The text is trimmed first, so blank lines at either end are not written, and a CRLF line
    // loses its CR. "a\r\nb" gives the entries "a" and "b".
    for (const std::string& line : platform::Split(Trim(text), '\n')) {
        std::string piece = line;
        if (!piece.empty() && piece.back() == '\r')
            piece.pop_back();
        // Each line is quoted and ended by ';' and CRLF.
        body += platform::Format("\"%s\";\r\n", piece.c_str());
    }
    return settings::Write(m_board.GetSettingFile(), "COMMENT", body);
}

// The callbacks capture this, so they must not be called once this BoardTables is gone.
SettingFileAccess BoardTables::FileAccess()
{
    SettingFileAccess access;
    access.readComment = [this](const std::filesystem::path& file) {
        // Reads through the board's setting file while the redirect object lives; the comment is
        // not stored on the board, so nothing needs reading again.
        CSettingPathRedirect redirect(m_board.GetSettingFile(), file);
        return ReadComment();
    };
    access.readWorkArea = [this](const std::filesystem::path& file) {
        WorkArea area;
        {
            CSettingPathRedirect redirect(m_board.GetSettingFile(), file);
            // ReadSheetSize stores into the board's values, so the area is copied out before the
            // redirect ends, and the board's own file is read again below.
            ReadSheetSize();
            area = {m_board.GetBoardSize(), m_board.GetUserOrigin()};
        }
        // The board holds its own work area again.
        ReadSheetSize();
        return area;
    };
    access.writeComment = [this](const std::filesystem::path& file, const std::string& text) {
        CSettingPathRedirect redirect(m_board.GetSettingFile(), file);
        return WriteComment(text);
    };
    access.boardComment = [this] { return ReadComment(); };
    access.boardWorkArea = [this]() -> std::optional<WorkArea> {
        // A board without a settings path has no work area to read.
        if (m_board.GetSettingFile().GetPath().empty())
            return std::nullopt;
        ReadSheetSize();
        return WorkArea{m_board.GetBoardSize(), m_board.GetUserOrigin()};
    };
    return access;
}
