// The part sections of reverse net lists: entries per dialect, packages listed once, the value
// falling back to the part name, the PCB property, FutureNet groups and the PCAD net section.

#include "document/VELTADoc.h"
#include "document/nets/NetListParts.h"
#include "document/undo/UndoStore.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/net/Net.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh document and an in-memory profile; `Add` builds its parts and `Write`
// runs one dialect over the document's part list.
class PartSectionsTest : public ::testing::Test
{
protected:
    // The writer reads its "Tool"/"PCB" default from the installed profile, and `TearDown` clears
    // it so the member's address is not kept after the test ends.
    void SetUp() override { platform::SetProfile(&profile); }
    void TearDown() override { platform::SetProfile(nullptr); }

    // A placed part in the part list with the given pins (their display net ids from `nets`).
    CPart* Add(const char* ref, const char* name, const char* value, std::vector<const char*> pins,
               unsigned sections = 1, std::vector<std::uint32_t> nets = {})
    {
        // A local template: `NewPart` places a copy of it, so the pins' net ids are set on the
        // returned part, not on this one.
        CPart part(CDPoint(0, 0), CDRect(-1, -1, 1, 1), 1, 0, 0.0, 0);
        part.SetRefName(ref);
        part.SetPartName(name);
        part.SetValue(value);
        part.SetPackageMax(sections);
        for (const char* pin : pins)
            part.NewTer(CDPoint(0, 0), CText(pin, CDPoint(0, 0), 0));
        CPart* placed = doc.GetBoard().GetBoardSheet(LAYER_MAX)->NewPart(part);
        std::size_t i = 0;
        // Net ids go to the pins in terminal order, and pins past the end of `nets` get 0. For
        // example, U1 with {5, 0} puts pin 1 on net 5 and leaves pin 2 on none.
        for (POSITION pos = placed->GetFirstTerPos(); pos; ++i)
            placed->GetNextTer(pos)->SetDisNetID(i < nets.size() ? nets[i] : 0);
        // The writer walks this list, so the order of `Add` calls is the order of the rows.
        doc.GetBoard().GetPartList().push_back(placed);
        return placed;
    }
    std::string Write(int dialect, const std::vector<CNet*>* nets = nullptr)
    {
        std::string out;
        doc.NetParts().WriteNetListParts(dialect, out, nets);
        return out;
    }

    platform::MemoryProfile profile;
    CVELTADoc doc;
};

TEST_F(PartSectionsTest, EntriesPerDialect)
{
    // A part without a property text takes this default, as R1's "FP" shows, while U1's "&FP&SO8"
    // text gives it SO8.
    profile.SetString("Tool", "PCB", "FP");
    // U1A and u1b are the two sections of one package: every dialect lists U1 once. The empty
    // value falls back to the part name LM358.
    CPart* u1 = Add("U1A", "LM358", "", {"1", "2"}, 2);
    CText property("&FP&SO8", CDPoint(0, 0), 0);
    u1->NewText(property);
    Add("u1b", "LM358", "", {"5", "6"}, 2);
    Add("R1", "RES", "10k", {"1", "2"});
    struct Row
    {
        int dialect;
        const char* text;
    };
    // Dialects 9, 0 and 17 write no part section at all.
    const Row rows[] = {
        {1, ".ADD_COM   U1   LM358\n.ADD_COM   R1   RES\n"},
        {4, "[\nU1\nSO8\nLM358\n\n\n\n]\n[\nR1\nFP\n10k\n\n\n\n]\n"},
        {10, "*PART*\nU1     LM358\nR1     10k\n\n"},
        {12,
         "PART LIST\n\nLM358             LM358           U1\n10k               10k             R1\nEOS\n"},
        {13, "\tcomp {\n            U1                  [LM358               ]={SO8      ,,,,};\n"
             "            R1                  [10k                 ]={FP       ,,,,};\n\t}\n\tnets {\n"},
        {15, "LM358               U1                  SO8                 000     000     0\n"
             "10k                 R1                  FP                  000     000     0\n\n\n"},
        {16, "* VERSION 4 1\nU1, LM358, SO8, 0, 0, 270.00, LM358;\nR1, 10k, FP, 0, 0, 270.00, RES;\n"},
        {18, "# NORVA Formatted Netlist for MENTOR\n# Reference        Value      PCB Property\n"
             "U1                 PART LM358                 SO8\nR1                 PART RES                 "
             "  FP\n"},
        {9, ""},
        {0, ""},
        {17, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Write(row.dialect), row.text) << row.dialect;
}

TEST_F(PartSectionsTest, FutureNetGroupsAPackageAndNumbersTheParts)
{
    // The two sections are merged into one symbol whose pins come out in order 1, 2, 4, 5, with
    // the shared pin 4 listed once. R1's empty value falls back to RES.
    Add("U1A", "LM358", "OPAMP", {"1", "2", "4"}, 2);
    Add("U1B", "LM358", "OPAMP", {"5", "4"}, 2);
    CPart* r = Add("R1", "RES", "", {"", "2"});
    EXPECT_EQ(Write(8), "(SYM,1-1,1\nDATA,2,U1\nDATA,3,LM358\nDATA,4,OPAMP\n"
                        "DATA,23,1\nDATA,23,2\nDATA,23,4\nDATA,23,5\n)\n"
                        "(SYM,1-1,2\nDATA,2,R1\nDATA,3,RES\nDATA,4,RES\nDATA,23,2\n)\n");
    // The unnumbered pin has no item id either, so it is left out; the part carries its symbol.
    bool found = false;
    for (POSITION pos = r->GetFirstTextPos(); pos;)
        found |= r->GetNextText(pos)->GetName() == "{NORVA:SYMNO}2";
    EXPECT_TRUE(found);
}

TEST_F(PartSectionsTest, ASecondFutureNetExportReplacesTheSymbolNumberAsOneUndoStep)
{
    Add("R1", "RES", "1k", {"1"});
    CPart* r2 = Add("R2", "RES", "1k", {"1"});
    // The first export writes a symbol number text onto each part, which marks the document
    // modified.
    Write(8);
    EXPECT_TRUE(doc.IsModified());
    const std::size_t steps = doc.Undo().GetUndoHistory().size();
    // R1 leaves the list: R2 becomes symbol 1 and keeps one number text.
    doc.GetBoard().GetPartList().erase(doc.GetBoard().GetPartList().begin());
    Write(8);
    // The renumbering is recorded as an undo step.
    EXPECT_GT(doc.Undo().GetUndoHistory().size(), steps);
    std::vector<std::string> numbers;
    // Exactly one number text remains, so the old number was replaced rather than added to.
    for (POSITION pos = r2->GetFirstTextPos(); pos;) {
        const std::string& name = r2->GetNextText(pos)->GetName();
        if (name.rfind("{NORVA:SYMNO}", 0) == 0)
            numbers.push_back(name);
    }
    EXPECT_EQ(numbers, std::vector<std::string>{"{NORVA:SYMNO}1"});
}

TEST_F(PartSectionsTest, PcadNetSectionNamesEachPinsNet)
{
    profile.SetString("Tool", "PCB", "DIP14");
    // Pin 2 has net id 0, which matches no net in the list and is written as "?".
    Add("U1", "7400", "", {"1", "2"}, 1, {5, 0});
    CPart* u2 = Add("U2", "7400", "", {"1"}, 1, {5});
    // The second field of U2's property names its instance file, DIP14.X; U1 without the text gets
    // the profile's DIP14 plus ".PRT".
    u2->NewText(CText("&DIP14&DIP14.X", CDPoint(0, 0), 0));
    CNet gnd("GND");
    gnd.SetID(5);
    std::vector<CNet*> nets{&gnd};
    EXPECT_EQ(Write(-17, &nets), "{SUBCOMP\n"
                                 "{I DIP14.PRT U1\n{CN\n     1 GND\n     2 ?\n}\n}\n"
                                 "{I DIP14.X U2\n{CN\n     1 GND\n}\n}\n"
                                 "}\n");
}

TEST_F(PartSectionsTest, LongValuesAreCutOnWholeCharacters)
{
    // 16 single bytes and a double-byte character: the cut at 17 keeps the character out whole.
    Add("R1", "RES", "ABCDEFGHIJKLMNOP\x83\x5E", {"1"});
    // The first column keeps at most 17 bytes, padded to 18; the 17th byte starts a double-byte
    // pair, so 16 are kept. The second column keeps 15 bytes.
    EXPECT_EQ(Write(12), "PART LIST\n\nABCDEFGHIJKLMNOP  ABCDEFGHIJKLMNO R1\nEOS\n");
}

} // namespace
