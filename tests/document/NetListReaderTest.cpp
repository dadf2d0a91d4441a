// Net-list import: how each dialect's file is cut into nets, and that every dialect with a reader
// reads back what the dialect engine writes.

#include "document/nets/NetListReader.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Nodes = std::vector<std::pair<std::string, std::string>>;
// One net as the tests compare it: its id, its name, and each node's reference and pin as text, so
// that whole net lists compare with ==.
struct NetText
{
    std::uint32_t id;
    std::string name;
    Nodes nodes;
    bool operator==(const NetText&) const = default;
};

// Flattens nets into NetText in list order, keeping each net's nodes in their own order; an empty
// list gives an empty vector.
std::vector<NetText> Describe(const CNetListReader::NetList& nets)
{
    std::vector<NetText> out;
    for (const auto& net : nets) {
        NetText t{net->GetID(), net->GetNetName(), {}};
        for (const auto& node : net->GetNodes())
            t.nodes.emplace_back(node->GetRefName(), node->GetPinName());
        out.push_back(t);
    }
    return out;
}

// Reads text in the dialect numbered format and flattens the result, so each case compares against
// a literal list.
std::vector<NetText> Read(const std::string& text, int format)
{
    return Describe(CNetListReader::Read(text, format));
}

// One table row: a label shown on failure, the dialect number, the file text, and the nets it must
// give (empty when nothing should be read).
struct ExampleCase
{
    const char* what;
    int format;
    std::string text;
    std::vector<NetText> nets;
};

class NetListExamples : public ::testing::TestWithParam<ExampleCase>
{
};

TEST_P(NetListExamples, ReadAsTheDialectMeansIt)
{
    const ExampleCase& c = GetParam();
    // The streamed label names the failing row in the test output.
    EXPECT_EQ(Read(c.text, c.format), c.nets) << c.what;
}

// Ids count from 1 in file order, so GND, read first, is 1 and VCC, read second, is 2.
const NetText kGnd{1, "GND", {{"U1", "7"}, {"U2", "7"}}};
const NetText kVcc{2, "VCC", {{"U1", "14"}}};

// The numbers are the reader's format codes. Codes 8 and 17 expect an empty list. In the "u1 and
// U1" row the later, case-equal node is dropped and the first spelling is kept.
INSTANTIATE_TEST_SUITE_P(
    Dialects, NetListExamples,
    ::testing::Values(
        ExampleCase{"PADS", 9, "*PADS-PCB\n*Net\n*Sig GND U1.7 U2.7\n*Sig VCC U1.14\n*End\n", {kGnd, kVcc}},
        ExampleCase{"WORK VIEW: a comma at the line end goes on",
                    6,
                    "GND; U1.7 U2.7,\nU3.1\n",
                    {{1, "GND", {{"U1", "7"}, {"U2", "7"}, {"U3", "1"}}}}},
        ExampleCase{"CADVANCE", 13, "$NET_LIST\nnets {\n GND = U1-7, U2-7;\n}\n", {kGnd}},
        ExampleCase{
            "POWER VIEW, last line without a line feed", 7, "GND ; U1^7, U2^7\nVCC;U1^14", {kGnd, kVcc}},
        ExampleCase{"POWER VIEW header and comment lines",
                    7,
                    "POWER VIEW NETLIST\n  # NOT ; A^1\nGND ; U1^7, U2^7\n",
                    {kGnd}},
        ExampleCase{"CR3000 without a blank after the colon",
                    0,
                    "$CCF\n{\n NET {\n GND:U1(7);\n }\n}\n",
                    {{1, "GND", {{"U1", "7"}}}}},
        ExampleCase{"u1 and U1 are one node",
                    9,
                    "*PADS-PCB\n*Net\n*Sig GND u1.7 U1.7 U2.7\n*End\n",
                    {{1, "GND", {{"u1", "7"}, {"U2", "7"}}}}},
        ExampleCase{"FutureNet has no reader", 8, "(SIG,,GND,1-1,5,GND\nPIN,1-1,U1,23,7\n)\n", {}},
        ExampleCase{"PCAD has no reader", 17, "GND U1 7\n", {}},
        ExampleCase{"VISULA: the last net before .END",
                    1,
                    ".HEA\n.ADD_TER U1 7 GND\n.TER U2 7\n.ADD_TER U1 14 VCC\n.TER U2 14\n.END\n",
                    {kGnd, {2, "VCC", {{"U1", "14"}, {"U2", "14"}}}}},
        ExampleCase{"Scicards: the last net before EOS",
                    12,
                    "NET LIST\nNODENAME GND $\n U1 7 U2 7\nNODENAME VCC $\n U1 14\nEOS\n",
                    {kGnd, kVcc}},
        ExampleCase{"Scicards as the program writes it",
                    12,
                    "NETLIST\n\nNODENAME GND $\n U1 7 U2 7\nNODENAME VCC $\n U1 14\nEOS\n",
                    {kGnd, kVcc}},
        ExampleCase{
            "CADLUS: the last net has no line after it", 14, "GND U1 7\nGND U2 7\nVCC U1 14", {kGnd, kVcc}},
        ExampleCase{"ultiBOARD: the last net at the end of the file",
                    16,
                    "* GND\nU1-7, U2-7\n* VCC\nU1-14",
                    {kGnd, kVcc}},
        ExampleCase{"Calay: a net at offset 0, hierarchical references keep their '/'",
                    15,
                    "/GND U1(7) U2(7);\n/VCC Utop/Q1(B),\n U1(14);\n",
                    {kGnd, {2, "VCC", {{"Utop/Q1", "B"}, {"U1", "14"}}}}},
        ExampleCase{"Tango: only a '(' that begins a line cuts",
                    4,
                    "header (x)\n(\nGND\nU1,7\nU2,7\n)\n(\nVCC\nU1,14\n)\n",
                    {kGnd, kVcc}},
        ExampleCase{
            "Tango: nodes written U1-7", 4, "(\nGND\nU1-7\nU2-7\n)\n(\nVCC\nU1-14\n)\n", {kGnd, kVcc}},
        ExampleCase{"Calay: one-character net names",
                    15,
                    "/i U1(7) U2(7);\n/O U1(14);\n",
                    {{1, "i", {{"U1", "7"}, {"U2", "7"}}}, {2, "O", {{"U1", "14"}}}}},
        ExampleCase{"PADS-PCB with a !PADS- header line",
                    10,
                    "!PADS-POWERPCB-V9.0-MILS!\n*NET*\n*SIGNAL* GND\nU1.7 U2.7\n*SIGNAL* VCC\nU1.14\n*END*\n",
                    {kGnd, kVcc}},
        ExampleCase{"a missing marker reads nothing", 9, "*Net\n*Sig GND U1.7\n*End\n", {}},
        // タ ends in '^' and ソ in '\\': neither cuts a name.
        ExampleCase{"CP932 trail bytes are no separators",
                    7,
                    "N\x83\x5E ; R\x83\x5E"
                    "1^2, \x83\x5C^7\n",
                    {{1,
                      "N\x83\x5E",
                      {{"R\x83\x5E"
                        "1",
                        "2"},
                       {"\x83\x5C", "7"}}}}}));

// --- Round trip through the dialect engine ---

std::vector<std::unique_ptr<CNet>> SampleNets()
{
    // Nets are built through the CR3000 dialect engine from the text "NAME:ref(pin),...", and are
    // given ids in the order they are added.
    std::vector<std::unique_ptr<CNet>> nets;
    auto add = [&nets](const std::string& name, const Nodes& nodes) {
        auto net = std::make_unique<CNet>(name);
        // For GND the text becomes "GND:U1(7),U2(7),R3(1),", with every node ending in a comma,
        // the last included.
        std::string text = name + ":";
        for (const auto& [ref, pin] : nodes)
            text += ref + "(" + pin + "),";
        // A failed MakeNet marks the test failed, but the net is still added and numbered.
        EXPECT_TRUE(NetDialect(*net).MakeNet(NETDIALECT_CR3000, text));
        // Ids follow the add order: GND 1, VCC 2, DATA0 3, the multi-byte net 4.
        net->SetID(static_cast<std::uint32_t>(nets.size() + 1));
        nets.push_back(std::move(net));
    };
    add("GND", {{"U1", "7"}, {"U2", "7"}, {"R3", "1"}});
    add("VCC", {{"U1", "14"}, {"C1", "1"}});
    Nodes many;
    // A long net of twelve nodes, U11 pin 1 through U22 pin 12.
    for (int i = 1; i <= 12; ++i)
        many.emplace_back("U" + std::to_string(i + 10), std::to_string(i));
    add("DATA0", many);
    // Multi-byte bytes appear in both a net name and a reference, so every writer and reader must
    // carry them through unchanged.
    add("N\x83\x5E", {{"R\x83\x5C"
                       "1",
                       "2"},
                      {"R9", "1"}});
    return nets;
}

// The head's placeholders (file name, date) filled in.
std::string FillHead(std::string head)
{
    // Only the first two "%s" are replaced, in order; any later ones stay in the head as written.
    const char* values[] = {"board.net", "2026/12/11"};
    int next = 0;
    // The search resumes after the inserted value, so text inside a value is never searched again,
    // and next < 2 stops after the second replacement.
    for (std::size_t at = head.find("%s"); at != std::string::npos && next < 2; at = head.find("%s", at)) {
        head.replace(at, 2, values[next]);
        // For example, a "%s" found at offset 5 and replaced by "board.net" moves the search on to
        // offset 14.
        at += std::char_traits<char>::length(values[next++]);
    }
    return head;
}

class NetListRoundTrip : public ::testing::TestWithParam<int>
{
};

TEST_P(NetListRoundTrip, TheReaderReadsWhatTheWriterWrote)
{
    const int code = GetParam();
    const auto nets = SampleNets();
    // Writes a whole file as the engine writes it: the head with its placeholders filled, each net
    // numbered from 1, then the tail.
    std::string file = FillHead(NetDialect::MakeHead(code));
    int number = 0;
    for (const auto& net : nets)
        file += NetDialect::MakeString(*net, code, ++number);
    file += NetDialect::MakeTail(code);
    // On failure the dialect's name and the whole written file are printed, so a mismatch can be
    // traced to the text.
    EXPECT_EQ(Read(file, code), Describe(nets)) << GetNetDialectName(code) << "\n" << file;
}

// Every code except 8 and 17, the two whose rows above read nothing.
INSTANTIATE_TEST_SUITE_P(EveryReader, NetListRoundTrip,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Instances are named by code, for example "Dialect12".
                             return "Dialect" + std::to_string(info.param);
                         });

// --- Bad input ---

TEST(NetListBadInput, JunkAndFilesCutAnywhereNeitherCrashNorHang)
{
    // Eight dialects' written files are joined into one sample, each net numbered 1, so its
    // prefixes end inside many kinds of line.
    std::string sample;
    for (int code : {0, 1, 9, 10, 12, 13, 15, 16}) {
        sample += FillHead(NetDialect::MakeHead(code));
        for (const auto& net : SampleNets())
            sample += NetDialect::MakeString(*net, code, 1);
        sample += NetDialect::MakeTail(code);
    }
    // A fixed seed gives the same junk on every run.
    std::mt19937 random(7);
    std::string junk(4096, '\0');
    // Each byte is random in 0..255, so NUL and bytes with the high bit set are included.
    for (char& c : junk)
        c = static_cast<char>(random() & 0xFF);
    // A single 200000-byte line with no line feed or separator in it.
    const std::string longLine(200000, 'A');
    // Codes -1, 18 and 19 match no dialect in the tables above, so unknown formats get the same
    // inputs.
    for (int code = -1; code <= 19; ++code) {
        // Cuts at 0, 37, 74 and so on below the sample size, so reads see files ending mid-name,
        // mid-marker or mid-pair.
        for (std::size_t cut = 0; cut < sample.size(); cut += 37)
            (void)CNetListReader::Read(sample.substr(0, cut), code);
        (void)CNetListReader::Read(junk, code);
        (void)CNetListReader::Read(longLine, code);
        (void)CNetListReader::Read(std::string("\x83", 1), code);
    }
    // The results are discarded: the test passes once every read has returned.
    SUCCEED();
}

TEST(NetListBlanks, NormalizeBlanksLeavesSingleBlanks)
{
    std::string text = "  A\t\tB\r\n\nC  ";
    // Tabs, CR and LF count as blanks, and each run of blanks becomes one space, the ends
    // included: "  A\t\tB\r\n\nC  " becomes " A B C ".
    CNetListReader::NormalizeBlanks(text);
    EXPECT_EQ(text, " A B C ");
}

} // namespace
