#pragma once
// A board file cut into its records (header, property names, tagged blocks, each sheet's head and
// counts, each item), read with the items' own readers, and the first record in which two files
// differ: its place, the byte within it and both records' item text, so that a test that compares
// saved boards says which field moved instead of "the bytes differ".

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemVisit.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"
#include "model/services/Records.h"
#include "platform/Archive.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace testing_support {

struct BoardRecord
{
    std::string where; // "header", "layer 3 line 2", ...
    std::string bytes;
    std::string text; // the item's text form, where it has one
};

namespace board_records_detail {

// The kinds in the order a sheet record holds them, with their names.
struct KindEntry
{
    int kind;
    const char* name;
};
inline constexpr std::array<KindEntry, 9> kRecordKinds = {{{KIND_LINE, "line"},
                                                           {KIND_ARC, "arc"},
                                                           {KIND_LAND, "land"},
                                                           {KIND_HOLE, "hole"},
                                                           {KIND_TEXT, "text"},
                                                           {KIND_TER, "terminal"},
                                                           {KIND_SUR, "surface"},
                                                           {KIND_VIA, "via"},
                                                           {KIND_PART, "part"}}};

// The item's text form (its own and, for a part, every child's lines).
template <class T> std::string TextOf(T& item)
{
    CArchive text(CArchive::store);
    if constexpr (std::is_same_v<T, CText>)
        item.SerializeText(text, 1);
    else
        item.SerializeText(text);
    const std::vector<std::uint8_t>& data = text.Data();
    return std::string(data.begin(), data.end());
}

} // namespace board_records_detail

// The file's records in file order; throws ArchiveError where the file is cut short. Parts keep
// their items (and show them in their text) only when read for a board.
inline std::vector<BoardRecord> ReadBoardRecords(const std::string& file, CDocument* board = nullptr)
{
    using namespace board_records_detail;
    CArchive ar(CArchive::load, std::vector<std::uint8_t>(file.begin(), file.end()));
    ar.SetDocument(board);
    std::vector<BoardRecord> records;
    std::size_t start = 0;
    const auto cut = [&](std::string where, std::string text = {}) {
        records.push_back({std::move(where), file.substr(start, ar.GetPosition() - start), std::move(text)});
        start = ar.GetPosition();
    };
    std::string header;
    ar.ReadString(header);
    const int version = std::atoi(header.size() > 3 ? header.substr(header.size() - 3).c_str() : header.c_str());
    cut("header");
    std::uint32_t marker = 0, count = 0;
    ar >> marker >> count;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        ar >> name;
    }
    cut("property names");
    for (std::uint32_t tag = 0; tag != 2;) {
        ar >> tag;
        double value = 0;
        for (int i = 0; i < (tag == 2 ? 4 : tag == 1 || tag == 3 ? 2 : 0); ++i)
            ar >> value;
        cut(tag == 1 ? "board size" : tag == 2 ? "view rectangle" : tag == 3 ? "user origin" : "tag");
    }
    for (int layer = 0; layer <= LAYER_MAX; ++layer) {
        std::int32_t type = 0, number = 0, items = 0;
        ar >> type >> number >> items;
        const std::string sheet = "layer " + std::to_string(layer);
        cut(sheet + " head");
        if (items == 0)
            continue;
        for (const auto& [kind, name] : kRecordKinds) {
            std::uint32_t n = 0;
            ar >> n;
            cut(sheet + " " + name + " count");
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::string where = sheet + " " + name + " " + std::to_string(i);
                VisitKind(kind, Overloaded{
                                    [&](KindTag<CSur>) {
                                        CSur sur;
                                        sur.Serialize(ar, version, 1);
                                        cut(where, TextOf(sur));
                                    },
                                    [&]<class T>(KindTag<T>) {
                                        T item;
                                        item.Serialize(ar, version);
                                        cut(where, TextOf(item));
                                    },
                                });
            }
        }
    }
    std::uint32_t end = 0;
    ar >> end;
    cut("end marker");
    return records;
}

// Empty when the files are equal; otherwise the first record that differs (or is missing), the
// byte offset in it and both records' text forms (their first differing line).
inline std::string FirstRecordDifference(const std::string& a, const std::string& b, CDocument* board = nullptr)
{
    if (a == b)
        return {};
    std::vector<BoardRecord> left, right;
    try {
        left = ReadBoardRecords(a, board);
        right = ReadBoardRecords(b, board);
    } catch (const ArchiveError& e) {
        return std::string("the files differ and one does not read as a board: ") + e.what();
    }
    std::ostringstream out;
    for (std::size_t i = 0; i < left.size() || i < right.size(); ++i) {
        if (i >= left.size() || i >= right.size()) {
            out << "record " << i << " (" << (i < left.size() ? left[i].where : right[i].where)
                << ") is in one file only";
            return out.str();
        }
        const BoardRecord& l = left[i];
        const BoardRecord& r = right[i];
        if (l.where == r.where && l.bytes == r.bytes)
            continue;
        std::size_t at = 0;
        while (at < l.bytes.size() && at < r.bytes.size() && l.bytes[at] == r.bytes[at])
            ++at;
        out << l.where << " / " << r.where << ": byte " << at << " of " << l.bytes.size() << " / "
            << r.bytes.size();
        const auto hex = [at](const std::string& s) {
            std::string h;
            for (std::size_t k = at; k < s.size() && k < at + 8; ++k) {
                char two[4];
                std::snprintf(two, sizeof two, " %02x", static_cast<unsigned char>(s[k]));
                h += two;
            }
            return h;
        };
        out << " (" << hex(l.bytes) << " /" << hex(r.bytes) << ")";
        std::istringstream lt(l.text), rt(r.text);
        for (;;) {
            std::string ll, rl;
            // Both sides read a line each time, the shorter running out first.
            const bool leftMore = static_cast<bool>(std::getline(lt, ll));
            const bool rightMore = static_cast<bool>(std::getline(rt, rl));
            const bool more = leftMore || rightMore;
            if (!more)
                break;
            if (ll != rl) {
                out << "\n  " << ll << "\n  " << rl;
                break;
            }
        }
        return out.str();
    }
    return "the files differ outside their records";
}

} // namespace testing_support
