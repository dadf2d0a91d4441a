#pragma once
// The net-list dialects the board exchanges with other tools. A dialect's code is its index in the
// program's format list; the same code picks NetDialect::MakeNet's reader and the MakeHead,
// MakeString and MakeTail writer.

#include "model/net/Net.h"

#include <string>
#include <vector>

enum NetDialectCode : int
{
    NETDIALECT_COMPARE = -1, // the net-compare list (written only)
    NETDIALECT_CR3000 = 0,
    NETDIALECT_VISULA = 1,
    NETDIALECT_ECAD = 2,
    NETDIALECT_COMPUTER_VISION = 3,
    NETDIALECT_TANGO = 4,
    NETDIALECT_TELESIS = 5,
    NETDIALECT_WORK_VIEW = 6,
    NETDIALECT_POWER_VIEW = 7,
    NETDIALECT_FUTURENET = 8, // written only
    NETDIALECT_PADS = 9,
    NETDIALECT_PADS_PCB = 10,
    NETDIALECT_PADS_2000 = 11,
    NETDIALECT_SCICARDS = 12,
    NETDIALECT_CADVANCE = 13,
    NETDIALECT_CADLUS = 14,
    NETDIALECT_CALAY = 15,
    NETDIALECT_ULTIBOARD = 16,
    NETDIALECT_PCAD = 17,  // written only, and only its header and trailer
    NETDIALECT_MENTOR = 18 // written only: a header
};

// The dialect's name as the format lists show it ("CR3000", ...); empty for the net-compare list
// and for unknown codes.
const char* GetNetDialectName(int code);

// The text without the white space at its ends, as node names and net names are kept. Trail
// bytes of CP932 are never white space, so trimming by bytes is safe.
std::string TrimNetText(const std::string& s);

// One net's text in a dialect, read into the net it is given, and the text of a file's header,
// one net and the trailer.
class NetDialect
{
public:
    explicit NetDialect(CNet& net) : m_net(net) {}

    // Reads one net's text (name and nodes); whether the net has a name afterwards.
    bool MakeNet(int code, const std::string& text);
    // The file header: a format for the caller's file name and date, in that order.
    static std::string MakeHead(int code);
    // The net's text; number counts the written nets from 1. Empty for a net without nodes.
    static std::string MakeString(const CNet& net, int code, int number);
    // The file trailer, possibly empty.
    static std::string MakeTail(int code);
    // The text of a net of that name holding those nodes (the net-compare report writes parts
    // of nets).
    static std::string FormatNet(int code, int number, const std::string& name,
                                 const std::vector<const CNet::CNetNode*>& nodes);

private:
    using CNetNode = CNet::CNetNode;
    // MakeNet's look-up of the nodes read so far, so that a net of many nodes reads in linear time.
    struct NodeIndex;
    // The node equal to reference and pin (both trimmed) through the index, appended (and learnt by
    // the index) when absent.
    CNetNode* AddRefPin(NodeIndex& index, const std::string& ref, const std::string& pin);
    // The separated-list reader of MakeNet: reference s pin e, reference s pin e, ...
    void MakeNetSub(NodeIndex& index, char s, char e, std::string rest);
    void ReadPairList(NodeIndex& index, std::string rest);
    void ReadParenList(NodeIndex& index, std::string rest, char terminator);
    void ReadDashList(NodeIndex& index, std::string rest);

    CNet& m_net;
};
