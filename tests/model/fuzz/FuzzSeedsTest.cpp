// The seeds of the board model's fuzz targets hold what they are meant to: items of every kind in
// the layer records, the item texts and both library forms (parts of every kind among them), a
// net in every dialect, and formulas that evaluate.

#include "fuzz/core/FuzzItems.h"
#include "fuzz/targets/ModelSeeds.h"
#include "model/input/FormulaParser.h"
#include "model/library/Library.h"
#include "model/sheet/Sheet.h"
#include "model/sheet/SheetBinaryFormat.h"
#include "model/sheet/SheetTextFormat.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class FuzzSeedsTest : public ::testing::Test
{
protected:
    std::vector<fuzz::Bytes> Seeds(const std::string& target) { return fuzz::Seeds(env, target, ""); }

    // The kinds on a sheet, with the kinds inside its parts shifted up by 16 bits.
    static int Kinds(CSheet& sheet) { return fuzz::SheetKinds(sheet) | fuzz::PartItemKinds(sheet) << 16; }
    static constexpr int kEveryKindAndInParts = fuzz::kEveryItemKind | (fuzz::kEveryItemKind & ~KIND_PART)
                                                                           << 16;

    fuzz::Environment env;
};

TEST_F(FuzzSeedsTest, LayerRecordsAndItemTextsHoldEveryItemKind)
{
    for (const bool text : {false, true}) {
        SCOPED_TRACE(text ? "item-text" : "layer-record");
        int kinds = 0;
        for (const fuzz::Bytes& seed : Seeds(text ? "item-text" : "layer-record")) {
            const bool viaParts = text ? kinds != 0 : (seed[0] & 0x80) != 0;
            // The layer records of the old version are the current records read as old ones.
            if (!text && fuzz::LayerRecordVersion(seed[0]) != 6)
                continue;
            std::unique_ptr<CSheet> sheet = fuzz::BoardSheet(env, viaParts);
            CArchive ar(CArchive::load, text ? seed : fuzz::Bytes(seed.begin() + 1, seed.end()));
            ar.SetDocument(&env.board.doc);
            if (text)
                SheetTextFormat(*sheet).SerializeText(ar);
            else
                SheetBinaryFormat(*sheet).DataRead(ar, 6);
            EXPECT_FALSE(sheet->IsEmpty());
            // The layer's seed holds every kind but the part.
            if (!viaParts) {
                EXPECT_EQ(fuzz::SheetKinds(*sheet), fuzz::kEveryItemKind & ~KIND_PART);
            }
            kinds |= Kinds(*sheet);
        }
        EXPECT_EQ(kinds, kEveryKindAndInParts);
    }
}

TEST_F(FuzzSeedsTest, BothLibraryFormsHoldPartsOfEveryItemKind)
{
    const std::string binary =
        env.WriteFile("binary.vlb", Seeds("library-file").at(0).data(), Seeds("library-file").at(0).size());
    const fuzz::Bytes text = Seeds("text-library").at(0);
    const std::string imported = env.PathOf("imported.vlb");
    CLibrary fromText;
    fromText.SetLibraryName(imported);
    ASSERT_EQ(fromText.ReadAsciiFile(env.WriteFile("text.txt", text.data(), text.size()), env.board.doc), 1);
    for (const std::string& path : {binary, imported}) {
        SCOPED_TRACE(path);
        CLibrary lib;
        lib.SetLibraryName(path);
        ASSERT_EQ(lib.ReadFile(), 1);
        std::unique_ptr<CSheet> sheet = fuzz::BoardSheet(env, true);
        lib.ReadPart(sheet.get());
        EXPECT_EQ(sheet->GetItemCount(), 2);
        EXPECT_EQ(fuzz::PartItemKinds(*sheet), fuzz::kEveryItemKind & ~KIND_PART);
    }
}

// Whole net lists, read as the document reads them, are the net-reload target's seeds.
TEST_F(FuzzSeedsTest, EveryNetDialectWithAReaderHasASeed)
{
    const std::vector<fuzz::Bytes> seeds = Seeds("net-list");
    ASSERT_EQ(seeds.size(), static_cast<std::size_t>(fuzz::kNetDialects));
    std::vector<int> codes;
    for (const fuzz::Bytes& seed : seeds)
        codes.push_back(fuzz::NetDialectOf(seed.front()));
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end());
}

TEST_F(FuzzSeedsTest, TheFormulaSeedsOfEveryOperatorAndFunctionEvaluate)
{
    const std::vector<fuzz::Bytes> seeds = Seeds("formula");
    ASSERT_GE(seeds.size(), 3u);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        CFormulaParser parser;
        std::size_t position = 0;
        std::string message;
        const std::string formula(seeds[i].begin(), seeds[i].end());
        parser.Calculation(formula, position, message);
        // The first three hold every operator and function; the later ones end where reading stops.
        EXPECT_EQ(message.empty(), i < 3) << formula;
    }
}

} // namespace
