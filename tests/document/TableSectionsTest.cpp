/*
 * Drives the board-file table readers and writers reached through Tables(). Each test writes a
 * board file made of labelled sections, runs one or more readers, and checks the board state and
 * the messages list. In that list each problem appears as "BPF [label] Format Error n", with n the
 * 1-based record number. Layer and table numbers in the file are 1-based and come back 0-based, so
 * file layer 3 is board layer 2. SetUp installs a master file, from which part-layer records the
 * board omits are taken.
 */
#include "document/tables/BoardTables.h"
#include "platform/J.h"
#include "platform/Numbers.h"
#include "tests/document/DocFixture.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

class TableSectionsTest : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        // Runs after the base setup, so every test starts with a master file;
        // PartLayerRecordsTheMasterLacksAreReported overwrites it with its own.
        InstallMaster();
    }
    // A board file holding the given sections (label, body lines).
    void WriteBoard(const std::vector<std::pair<std::string, std::string>>& sections)
    {
        std::string text;
        // Sections go into the file in the order given.
        for (const auto& [label, body] : sections)
            text += Section(label, body);
        WriteFile(Board(), text);
    }
};

TEST_F(TableSectionsTest, TurretTable)
{
    WriteBoard({{"TURRET_TABLE", "5:D:1.0;\r\n7:X:0.5;\r\n9:C:1;\r\n"}});
    doc->Tables().ReadTurretTable();
    // A donut given one size gets half of it as its second size: 1.0 gives 0.5 here, and T with
    // 2.0 below gives 1.0.
    EXPECT_EQ(doc->GetBoard().Turret(5).shape, TURRET_DONUT);
    EXPECT_EQ(doc->GetBoard().Turret(5).size1, 1.0);
    EXPECT_EQ(doc->GetBoard().Turret(5).size2, 0.5);
    EXPECT_EQ(doc->GetBoard().Turret(7).size1, 0.5); // stored before the letter is reported
    EXPECT_EQ(doc->GetBoard().Turret(9).size1, 0.0); // reading stopped
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BPF [TURRET_TABLE] Format Error 2"});

    messages.Clear();
    // Record 2 gives the donut a second size of 1.2 and is reported as error 2.
    WriteBoard({{"TURRET_TABLE", "4:T:2.0;\r\n5:D:1.0:1.2;\r\n"}});
    doc->Tables().ReadTurretTable();
    EXPECT_EQ(doc->GetBoard().Turret(4).size2, 1.0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BPF [TURRET_TABLE] Format Error 2"});
}

TEST_F(TableSectionsTest, ViaTable)
{
    // Record 1 has only four land values, record 2 three groups of five, and record 3 a middle
    // group of four.
    WriteBoard({{"VIA_TABLE", "1:0.4:1,2,3,4;\r\n2:0.5:1,2,3,4,5:6,7,8,9,10:11,12,13,14,15;\r\n"
                              "3:0.6:1,2,3,4,5:1,2,3,4:1,2,3,4,5;\r\n"}});
    doc->Tables().ReadViaTable();
    EXPECT_EQ(doc->GetBoard().Via(1).drill, 0.0); // four fields: passed over silently
    EXPECT_EQ(doc->GetBoard().Via(2).drill, 0.5);
    // Fifteen lands fill indexes 0 to 14, so the last value, 15, sits at index 14.
    EXPECT_EQ(doc->GetBoard().Via(2).lands[14], 15);
    EXPECT_EQ(doc->GetBoard().Via(3).lands[4], 5); // the good group before the bad one is kept
    EXPECT_EQ(doc->GetBoard().Via(3).lands[5], 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BPF [VIA_TABLE] Format Error 3"});
}

TEST_F(TableSectionsTest, SheetSizeIsClampedAndScaledFromTheClampedSize)
{
    WriteBoard({{"SHEET_SIZE", "50:10,300;\r\n"}});
    doc->Tables().ReadSheetSize();
    // The size 50 is raised to 100 for both sides, and the coordinate scale uses the raised size:
    // 32767 / 100 = 327 in integer division, where 50 would have given 655.
    EXPECT_EQ(doc->GetBoard().GetBoardSize().cx, 100.0);
    EXPECT_EQ(doc->GetBoard().GetBoardSize().cy, 100.0);
    EXPECT_EQ(doc->GetBoard().GetCoordScale(), 327); // 32767 / 100
    EXPECT_EQ(doc->GetBoard().GetUserOrigin().x, 10.0);
    EXPECT_EQ(doc->GetBoard().GetUserOrigin().y, 100.0); // 300 halved is still outside: held at the edge
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(TableSectionsTest, AnglesAreFolded)
{
    // DIM angles fold by whole turns, with 360 kept: 725 - 720 = 5, -10 + 360 = 350, and 361
    // becomes 1; the check compares radians.
    const std::pair<int, int> dims[] = {{725, 5}, {-10, 350}, {360, 360}, {361, 1}};
    for (auto [in, out] : dims) {
        WriteBoard({{"DIM", platform::Format("2:%d:0:1:2.5;\r\n", in)}});
        doc->Tables().ReadDim();
        EXPECT_NEAR(doc->GetBoard().GetDims().arrowAngle, out * M_PI / 180.0, 1e-12) << in;
    }
    // Hatch angles fold by 180: 270 becomes 90 and -200 becomes -20, while ±179 stay.
    const std::pair<int, int> surfs[] = {{270, 90}, {-200, -20}, {179, 179}, {-179, -179}};
    for (auto [in, out] : surfs) {
        WriteBoard({{"DEF_SURF", platform::Format("3:3:POSI:%d;\r\n", in)}});
        doc->Tables().ReadDefItems();
        EXPECT_EQ(doc->GetBoard().GetSurHatchAngle(), out) << in;
    }
}

TEST_F(TableSectionsTest, ViaMaskFollowsTheWiringCount)
{
    WriteBoard({{"WIRE_VIA_LAYER", "1:1:::: ;\r\n2:2:N:::;\r\n3:3::::;\r\n4:4::::;\r\n"},
                {"WIRE_LAY_COUNT", "4;\r\n"},
                {"DEF_VIA", "2:3;\r\n"}});
    // File layers 1 to 4 become wiring entries 0 to 3, and a count of 4 keeps all of them;
    // DEF_VIA's first field sets both the default and the current via to 2.
    doc->Tables().ReadWireViaLayer();
    doc->Tables().ReadWireLayCount();
    doc->Tables().ReadDefItems();
    EXPECT_EQ(doc->GetBoard().GetViaLayerMask(), 0x9u);
    EXPECT_EQ(doc->GetBoard().GetDefaultVia(), 2);
    EXPECT_EQ(doc->GetBoard().GetCurrentVia(), 2);
    EXPECT_EQ(doc->GetBoard().GetWireLayerList(), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetType() & 0xF, 0x3);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(1)->GetType() & 0xF, 0x9);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(3)->GetType() & 0xF, 0x5);
    // The sheet keeps the file's 1-based wiring number, 4, while it sits at index 3.
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(3)->GetWLayer(), 4);
    EXPECT_EQ(doc->GetBoard().GetWireLayerPos(1, false), -2);
}

TEST_F(TableSectionsTest, WireViaListsAreReadOnceAfterARewrite)
{
    WriteBoard({{"WIRE_VIA_LAYER", "1:1::10:12:8;\r\n"}});
    doc->Tables().ReadWireViaLayer();
    // The writer accepts spaces around fields and applies the new record at once: layer 2 and via
    // layer 11 come back as 1 and 10.
    EXPECT_TRUE(doc->Tables().WriteWireViaLayer({"1 : 2 :  : 11 : : ;"}));
    EXPECT_EQ(doc->GetBoard().GetWireLayerList(), std::vector<std::uint8_t>{1});
    EXPECT_EQ(doc->GetBoard().GetViaList1(), (std::vector<std::uint8_t>{1, 10}));
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(9)->GetType() & 0x20, 0); // the old list member lost its bit
    // Sheet 0, from the old record's layer 1, loses its bit as well, and sheet 10 gains 0x20.
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetType() & 0x1, 0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(10)->GetType() & 0x20, 0x20);
}

TEST_F(TableSectionsTest, PartLayerKeywordsAndTheMaster)
{
    WriteBoard({{"PART_LAYER", "SylkLine:3:4:\"silk\";\r\nREGISTER:9:200:\"r\";\r\nBOGUS:1:2:\"x\";\r\n"}});
    doc->Tables().ReadPartLayer();
    // SylkLine and REGISTER are matched to PL_SILKLINE and PL_RESIST, while BOGUS, record 3, is
    // reported. File layers 3 and 4 become 2 and 3, and each of those sheets gets the code in its
    // type.
    const tagPARTLAYER silk = doc->GetBoard().GetPartLayer(PL_SILKLINE);
    EXPECT_EQ(silk.code, 0x20000);
    EXPECT_EQ(silk.layerA, 2);
    EXPECT_EQ(silk.layerB, 3);
    EXPECT_EQ(silk.name, "silk");
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(2)->GetType(), 0x20000 | 0x2);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(3)->GetType(), 0x20000 | 0x4);
    EXPECT_EQ(doc->GetBoard().GetPartLayer(PL_RESIST).layerA, 8);
    // The out-of-range layer 200 comes back as 255 without a message.
    EXPECT_EQ(doc->GetBoard().GetPartLayer(PL_RESIST).layerB, 255);
    // From the master's table, without bits on this board's layers.
    const tagPARTLAYER term = doc->GetBoard().GetPartLayer(PL_TERM);
    EXPECT_EQ(term.code, 0x800000);
    EXPECT_EQ(term.layerA, 15);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(15)->GetType(), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BPF [PART_LAYER] Format Error 3"});
}

TEST_F(TableSectionsTest, PartLayerRecordsTheMasterLacksAreReported)
{
    // The master here holds only HOLE, which still supplies board layer 2. The board's NOVIA is
    // applied, and twelve messages follow for records 2 to 13.
    WriteFile(Master(), Section("PART_LAYER", "HOLE:3:3:\"h\";\r\n"));
    WriteBoard({{"PART_LAYER", "NOVIA:1:2:\"n\";\r\n"}});
    doc->Tables().ReadPartLayer();
    EXPECT_EQ(doc->GetBoard().GetPartLayer(PL_HOLE).layerA, 2);
    EXPECT_EQ(doc->GetBoard().GetPartLayer(PL_NOVIA).code, 0x40000000);
    std::vector<std::string> expected;
    for (int record = 2; record <= 13; ++record)
        expected.push_back(platform::Format("BPF [PART_LAYER] Format Error %d", record));
    EXPECT_EQ(messages.Texts(), expected);
}

TEST_F(TableSectionsTest, LayerPatternAndCrossLayer)
{
    WriteBoard({{"LAYER_PATTERN", "1:3:1,-2,3:1:\"p\";\r\n"},
                {"CROSS_LAYER", "1:2:\"pair\";\r\n3:3:\"self\";\r\n4:5:\"late\";\r\n"}});
    doc->Tables().ReadLayerPattern();
    const tagLAYERPATTERN p = doc->GetBoard().GetLayerPattern(0);
    // Pattern 1 is index 0 and layer 3 becomes 2; the list 1,-2,3 yields layers 0 and 1 only, and
    // the minus on 2 gives that entry enable 0.
    EXPECT_EQ(p.layer, 2);
    EXPECT_EQ(p.layers, (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(p.enables, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(p.option, 1);
    doc->Tables().ReadCrossLayer();
    // Pair 1:2 links layers 0 and 1 both ways on board and selection sheets. Record 2 pairs layer
    // 3 with itself and is reported, after which reading stops. Record 3 is never applied, so
    // sheet 3 keeps 3 and only one pair is stored.
    ASSERT_EQ(doc->GetBoard().GetCrossLayers().size(), 1u);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetCrossLayerNo(), 1);
    EXPECT_EQ(doc->GetBoard().GetSelectionSheet(1)->GetCrossLayerNo(), 0);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(1)->GetCrossLayerName(), "pair");
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(3)->GetCrossLayerNo(), 3);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BPF [CROSS_LAYER] Format Error 2"});
}

TEST_F(TableSectionsTest, LayerTableGoesIntoAllThreeSets)
{
    WriteBoard({{"LAYER_TABLE",
                 "3:2:7:0x123456:2:1:\"name\";\r\n129:2:7:0x0:2:1:\"x\";\r\n4:5:1:0x0:1:0:\"y\";\r\n"}});
    // Record 1, file layer 3, is copied alike into board, selection and replaced sheet 2, with its
    // colour read as hex. Record 2, naming layer 129, brings no message, and record 3 is applied
    // and then reported.
    doc->Tables().ReadLayerTable();
    for (CSheet* sheet : {doc->GetBoard().GetBoardSheet(2), doc->GetBoard().GetSelectionSheet(2),
                          doc->GetBoard().GetReplacedSheet(2)}) {
        const tagLAYER rec = sheet->GetLayer();
        EXPECT_EQ(rec.order, 7);
        EXPECT_EQ(rec.color, 0x123456u);
        EXPECT_EQ(rec.drawClass, 4);
        EXPECT_EQ(rec.mirror, 1);
        EXPECT_EQ(rec.name, "name");
        EXPECT_EQ(rec.display, 1);
        EXPECT_EQ(rec.enable, 1);
    }
    EXPECT_EQ(doc->GetBoard().GetLayer(3).name, "y"); // applied, then reported
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"BPF [LAYER_TABLE] Format Error 3"});
}

TEST_F(TableSectionsTest, GridAndComment)
{
    WriteBoard({{"GRID", "2:1:1.27:1.27:0.5:0:0x2:\"a\";\r\n3:0:1:1:0:0:50:\"b\";\r\n4:0:1:1:0:0:2;\r\n"},
                {"COMMENT", "\"line one\";\r\n\"two\":\"x\";\r\n\" line # two \";\r\n"}});
    doc->Tables().ReadGrid();
    // File grid 2 is board grid 1.
    EXPECT_EQ(doc->GetBoard().GetGrid(1).xPitch, 1.27);
    EXPECT_EQ(doc->GetBoard().GetCurrentGrid(),
              2); // "0x2" reads as 0: only grid 3's flags 50 make it current
    EXPECT_EQ(doc->GetBoard().GetMarkedGrids(), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(doc->GetBoard().GetGrid(2).marked, 1);
    // Each quoted record is one comment line. The two-field record is dropped without a message,
    // and spaces and # inside the quotes are kept.
    EXPECT_EQ(doc->Tables().ReadComment(), "line one\n line # two ");
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_TRUE(doc->Tables().WriteComment("  first\nsecond  "));
    // WriteComment trims spaces at both ends of the text, so only the outer spaces are lost on
    // reading back.
    EXPECT_EQ(doc->Tables().ReadComment(), "first\nsecond");
}

// What the table writers write reads back as the same tables.
TEST_F(TableSectionsTest, WritersReadBack)
{
    std::filesystem::copy_file(Master(), Board());
    // Starts from a copy of the master as the board, reads every table, then changes entries in
    // each.
    ReadTables();
    doc->GetBoard().Turret(50) = tagTURRET{TURRET_THERMAL, 2.5, 1.25};
    doc->GetBoard().Turret(51) = tagTURRET{TURRET_SQUARE, 0.1234, 0.0};
    doc->GetBoard().Via(7).drill = 0.35;
    doc->GetBoard().Via(7).lands[14] = 120;
    tagLAYER rec = doc->GetBoard().GetLayer(40);
    // A name mixing non-ASCII text with " 1" must read back equal.
    rec.name = _J("内層") + " 1";
    rec.display = 1;
    rec.enable = 0;
    rec.drawClass = 8;
    rec.color = 0xABCDEF;
    doc->GetBoard().GetBoardSheet(40)->SetLayer(rec);
    const tagGRID grid{1, 0.2, 0.3, 0.01, 0.02, 1, "g"};
    doc->GetBoard().SetGrid(9, grid);
    doc->GetBoard().SetCurrentGrid(9);
    doc->GetBoard().SetMarkedGrids(3, 5);
    tagLAYERPATTERN pattern;
    pattern.layer = 7;
    pattern.layers = {1, 2, 127};
    pattern.enables = {0, 1, 1};
    pattern.option = 1;
    pattern.name = "pat";
    doc->GetBoard().SetLayerPattern(15, pattern);
    doc->GetBoard().SetBoardSize(CDSize(250.5, 120.25));
    doc->GetBoard().SetUserOrigin(CDPoint(10.5, 5.25));

    EXPECT_TRUE(doc->Tables().WriteTurretTable());
    EXPECT_TRUE(doc->Tables().WriteViaTable());
    EXPECT_TRUE(doc->Tables().WriteLayerTable());
    EXPECT_TRUE(doc->Tables().WriteGrid());
    EXPECT_TRUE(doc->Tables().WriteLayerPattern());
    EXPECT_TRUE(doc->Tables().WriteSheetSize());
    // Layers 40 and 41 become the contour pair; after reading, sheet 41 carries 0x10 and sheet 29
    // does not.
    EXPECT_TRUE(doc->Tables().WriteContourLayer(40, 41));
    EXPECT_TRUE(doc->Tables().WriteCrossLayer({tagCROSSLAYER{40, 41, "inner"}}));

    auto fresh = std::make_unique<CVELTADoc>();
    fresh->GetBoard().GetSettingFile().SetPath(Board());
    // The fresh document points at the same board file. After the swap doc is the fresh one, so
    // ReadTables fills a document that made none of the edits, and the old one is destroyed when
    // fresh leaves scope.
    std::swap(doc, fresh);
    ReadTables();
    // Exact equality on values like 0.1234 and 0.35 requires the writers to keep enough digits for
    // an exact read-back.
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(doc->GetBoard().Turret(50).shape, TURRET_THERMAL);
    EXPECT_EQ(doc->GetBoard().Turret(50).size2, 1.25);
    EXPECT_EQ(doc->GetBoard().Turret(51).size1, 0.1234);
    EXPECT_EQ(doc->GetBoard().Via(7).drill, 0.35);
    EXPECT_EQ(doc->GetBoard().Via(7).lands[14], 120);
    const tagLAYER back = doc->GetBoard().GetLayer(40);
    EXPECT_EQ(back.name, rec.name);
    EXPECT_EQ(back.display, 1);
    EXPECT_EQ(back.enable, 0);
    EXPECT_EQ(back.drawClass, 8);
    EXPECT_EQ(back.color, 0xABCDEFu);
    EXPECT_EQ(doc->GetBoard().GetCurrentGrid(), 9);
    EXPECT_EQ(doc->GetBoard().GetMarkedGrids(), (std::pair<int, int>{3, 5}));
    EXPECT_EQ(doc->GetBoard().GetGrid(9).yPitch, 0.3);
    EXPECT_EQ(doc->GetBoard().GetGrid(9).xOffset, 0.01);
    EXPECT_EQ(doc->GetBoard().GetGrid(9).kind, 1);
    const tagLAYERPATTERN p = doc->GetBoard().GetLayerPattern(15);
    EXPECT_EQ(p.layer, 7);
    EXPECT_EQ(p.layers, pattern.layers);
    EXPECT_EQ(p.enables, pattern.enables);
    EXPECT_EQ(p.option, 1);
    EXPECT_EQ(doc->GetBoard().GetBoardSize().cx, 250.5);
    EXPECT_EQ(doc->GetBoard().GetUserOrigin().y, 5.25);
    EXPECT_EQ(doc->GetBoard().GetContourLayers(), (std::pair<int, int>{40, 41}));
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(41)->GetType() & 0x10, 0x10);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(29)->GetType() & 0x10, 0);
    ASSERT_EQ(doc->GetBoard().GetCrossLayers().size(), 1u);
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(41)->GetCrossLayerNo(), 40);
    // Sheet 0, outside the written pair, keeps cross layer 0.
    EXPECT_EQ(doc->GetBoard().GetBoardSheet(0)->GetCrossLayerNo(), 0);
}

// Bad entries: the section's message and what was read before it; never a crash.
struct BadRow
{
    // The section label, which also picks the reader from the map below.
    const char* label;
    std::string body;
    // Expected messages in order; empty means the body must be read without any.
    std::vector<std::string> messages;
};

TEST_F(TableSectionsTest, BadInput)
{
    // One reader per label, so each row exercises only its own section.
    const std::map<std::string, std::function<void(CVELTADoc&)>> readers = {
        {"TURRET_TABLE", [](CVELTADoc& d) { d.Tables().ReadTurretTable(); }},
        {"VIA_TABLE", [](CVELTADoc& d) { d.Tables().ReadViaTable(); }},
        {"LAYER_TABLE", [](CVELTADoc& d) { d.Tables().ReadLayerTable(); }},
        {"DISP_LAYER", [](CVELTADoc& d) { d.Tables().ReadDispLayer(); }},
        {"CROSS_LAYER", [](CVELTADoc& d) { d.Tables().ReadCrossLayer(); }},
        {"WIRE_VIA_LAYER", [](CVELTADoc& d) { d.Tables().ReadWireViaLayer(); }},
        {"WIRE_LAY_COUNT", [](CVELTADoc& d) { d.Tables().ReadWireLayCount(); }},
        {"CONTOUR_LAYER", [](CVELTADoc& d) { d.Tables().ReadContourLayer(); }},
        {"GRID", [](CVELTADoc& d) { d.Tables().ReadGrid(); }},
        {"LAYER_PATTERN", [](CVELTADoc& d) { d.Tables().ReadLayerPattern(); }},
        {"SHEET_SIZE", [](CVELTADoc& d) { d.Tables().ReadSheetSize(); }},
        {"PART_LAYER", [](CVELTADoc& d) { d.Tables().ReadPartLayer(); }},
        {"DIM", [](CVELTADoc& d) { d.Tables().ReadDim(); }},
        {"TEXT_TABLE", [](CVELTADoc& d) { d.Tables().ReadTextTable(); }},
    };
    auto err = [](const char* label, int n) {
        return platform::Format("BPF [%s] Format Error %d", label, n);
    };
    // 33 records pair layer i + 1 with i + 60; the 33rd is reported, so at most 32 pairs are
    // taken.
    std::string manyCross;
    for (int i = 0; i < 33; ++i)
        manyCross += platform::Format("%d:%d:\"c\";\r\n", i + 1, i + 60);
    // Hex numbers such as 0x10 and an inf turret number are rejected, and turret 121 and via 65
    // are out of range. Nan and inf sizes pass silently, a GRID record without its name is
    // accepted, and a WIRE_LAY_COUNT of 5 exceeds the two-entry wiring list.
    const BadRow rows[] = {
        {"TURRET_TABLE", "1:C;\r\n", {err("TURRET_TABLE", 1)}},
        {"TURRET_TABLE", "1:C:1;\r\ninf:C:1;\r\n", {err("TURRET_TABLE", 2)}},
        {"TURRET_TABLE", "0x10:C:1;\r\n", {err("TURRET_TABLE", 1)}},
        {"TURRET_TABLE", "1:C:nan;\r\n2:s:inf;\r\n", {}},
        {"TURRET_TABLE", "121:C:1;\r\n", {err("TURRET_TABLE", 1)}},
        {"VIA_TABLE", "65:0.4:1,1,1,1,1:1,1,1,1,1:1,1,1,1,1;\r\n", {err("VIA_TABLE", 1)}},
        {"VIA_TABLE",
         "1:0.4:1,1,1,1,999:1,1,1,1,1:1,1,1,1,1;\r\n2:0.4:1,1,1,1,1:1,1,1,1,1:1,1,1,1,1;\r\n",
         {err("VIA_TABLE", 1)}},
        {"LAYER_TABLE", "1:2:1:0xff:1:0;\r\n", {err("LAYER_TABLE", 1)}},
        {"LAYER_TABLE", "1:2:1:0xff:7:0:\"x\";\r\n", {err("LAYER_TABLE", 1)}},
        {"DISP_LAYER", "1:0:0:0;\r\n", {err("DISP_LAYER", 1)}},
        {"DISP_LAYER", "1:129:0;\r\n", {err("DISP_LAYER", 1)}},
        {"CROSS_LAYER", "1:129:\"x\";\r\n", {err("CROSS_LAYER", 1)}},
        {"CROSS_LAYER", manyCross, {err("CROSS_LAYER", 33)}},
        {"WIRE_VIA_LAYER", "1:1::200::;\r\n", {err("WIRE_VIA_LAYER", 1)}},
        {"WIRE_VIA_LAYER", "40:1::::;\r\n1:2::::;\r\n", {err("WIRE_VIA_LAYER", 1)}},
        {"WIRE_VIA_LAYER", "1:0::::;\r\n", {err("WIRE_VIA_LAYER", 1)}},
        {"WIRE_LAY_COUNT", "33;\r\n", {err("WIRE_LAY_COUNT", 1)}},
        {"WIRE_LAY_COUNT", "5;\r\n", {err("WIRE_LAY_COUNT", 1)}}, // beyond the wiring list
        {"CONTOUR_LAYER", "0:5;\r\n", {err("CONTOUR_LAYER", 1)}},
        {"GRID", "17:0:1:1:0:0:0:\"g\";\r\n", {err("GRID", 1)}},
        {"GRID", "1:0:1:1:0:0:0;\r\n", {}},
        {"LAYER_PATTERN", "1:0:1,2:0:\"p\";\r\n", {err("LAYER_PATTERN", 1)}},
        {"LAYER_PATTERN", "1:1:2:0:\"\";\r\n", {err("LAYER_PATTERN", 1)}},
        {"LAYER_PATTERN", "17:1:2:0:\"p\";\r\n1:1:2;\r\n", {err("LAYER_PATTERN", 2)}},
        {"SHEET_SIZE", "inf:nan;\r\n1e9:0x10;\r\n", {}},
        {"DIM", "0:15:0:1:2.5;\r\n", {err("DIM", 1)}},
        {"DIM", "2:15:-1:1:2.5;\r\n", {err("DIM", 1)}},
        {"TEXT_TABLE", "17:2:1:1:0.2;\r\n", {err("TEXT_TABLE", 1)}},
        {"TEXT_TABLE", "1:2:0:1:0.2;\r\n", {err("TEXT_TABLE", 1)}},
        {"TEXT_TABLE", "1:2:1:1;\r\n", {err("TEXT_TABLE", 1)}},
    };
    for (const BadRow& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " " + row.body);
        // Every file also carries a two-record WIRE_VIA_LAYER section, which WIRE_LAY_COUNT rows
        // read first so the count has a list to check against.
        WriteBoard({{row.label, row.body}, {"WIRE_VIA_LAYER", "1:1::::;\r\n2:2::::;\r\n"}});
        if (std::string(row.label) == "WIRE_LAY_COUNT")
            doc->Tables().ReadWireViaLayer();
        // Cleared after that preliminary read, so only the row's own reader is compared.
        messages.Clear();
        readers.at(row.label)(*doc);
        EXPECT_EQ(messages.Texts(), row.messages);
    }
}

TEST_F(TableSectionsTest, DefaultItems)
{
    WriteBoard({{"DEF_HOLE", "1:1.2:0:0:0;\r\n"},
                {"DEF_LAND", "14;\r\n"},
                {"DEF_SURF", "3:3:POSI;\r\n"},
                {"DEF_LINE", "1:2;\r\n121;\r\n"},
                {"DEF_VIA", "65:1;\r\n"}});
    // DEF_SURF lacks the angle field used in AnglesAreFolded and is reported. DEF_LINE's record 2,
    // 121, is reported too, and so is DEF_VIA 65, leaving the default via at 1.
    doc->Tables().ReadDefItems();
    EXPECT_EQ(doc->GetBoard().GetDefaultHoleDiameter(), 1.2);
    EXPECT_EQ(doc->GetBoard().GetDefaultLandTurret(), 14);
    EXPECT_EQ(doc->GetBoard().GetDefaultLineTurret(), 0);
    EXPECT_EQ(doc->GetBoard().GetDefaultVia(), 1);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"BPF [DEF_SURF] Format Error 1", "BPF [DEF_LINE] Format Error 2",
                                        "BPF [DEF_VIA] Format Error 1"}));
}

} // namespace
