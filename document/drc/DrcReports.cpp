// The check reports of the design rule check, written beside the board: the reverse net list
// (.drn), the net compare (.crp), the pin count check (.log) and the reverse net index (.nix).

#include "document/drc/DrcReports.h"

#include "document/DocumentState.h"
#include "document/board/Board.h"
#include "document/drc/DrcSupportRun.h"
#include "document/host/ReportDialogsHost.h"
#include "document/lists/ReportFiles.h"
#include "document/nets/NetBinding.h"
#include "document/nets/NetListParts.h"
#include "model/items/Part.h"
#include "model/items/Ter.h"
#include "model/net/Net.h"
#include "model/net/NetDialect.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"

#include <ctime>
#include <unordered_map>

namespace {

// The one format whose nets ReverseNetList writes through the part writer under the negated
// dialect, passing the run's net list, instead of one string per net.
constexpr int kPcadDialect = 17;
// The dialect whose header NetCompareReport fills with the project's net file name and the run
// date.
constexpr int kCompareDialect = -1;
// NetIndexReport breaks a part's line after every fifth terminal, but not after its last one.
constexpr int kItemsPerLine = 5;

// A dialect header is a format for the file name and the date: each "%s" takes the next of
// them, "%%" is a percent sign, anything else stays as it is.
std::string FillHeader(const std::string& format, const std::string& first, const std::string& second)
{
    std::string out;
    const std::string* args[] = {&first, &second};
    std::size_t used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            // Only two arguments exist, so a third "%s" writes nothing: "%s %s %s" gives "first
            // second ".
            if (used < 2)
                out += *args[used++];
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void TrimRight(std::string& text, const char* characters)
{
    const std::size_t end = text.find_last_not_of(characters);
    // When the text holds only trim characters, find_last_not_of returns npos and everything is
    // erased. For example, "A(x), " trimmed of " ," becomes "A(x)".
    text.erase(end == std::string::npos ? 0 : end + 1);
}

} // namespace

void DrcReports::WriteDrcReports(DrcRun& run)
{
    const DrcChoice& choice = run.choice;
    // A board never saved has no place beside it for the reports.
    if (m_state.GetDocPathName().empty())
        return;
    // The date is stored in the run, so every report written in this run carries the same time.
    const std::tm now = platform::GetClock().LocalNow();
    char date[64] = {};
    std::strftime(date, sizeof date, "%Y/%m/%d  %H:%M:%S", &now);
    run.date = date;
    ReportFiles& reports = m_files;
    if (choice.reverseNet) {
        const std::string path = reports.MakeOutputPath(".drn");
        WriteDrcReport(run, path, ReverseNetList(run, path));
    }
    // The compare is written only while NetBinding reports nets as on, even when the choice asks
    // for it.
    if (choice.netCompare && m_nets.IsNetsOn())
        WriteDrcReport(run, reports.MakeOutputPath(".crp"), NetCompareReport(run));
    if (choice.pinCount) {
        const std::string path = reports.MakeOutputPath(".log");
        WriteDrcReport(run, path, PinCountReport(path));
    }
    if (choice.reverseIndex) {
        const std::string path = reports.MakeOutputPath(".nix");
        WriteDrcReport(run, path, NetIndexReport(run, path));
    }
}

bool DrcReports::WriteDrcReport(DrcRun& run, const std::string& path, const std::string& text)
{
    // On a failed write nothing is opened; WriteDrcReports ignores the returned result.
    if (!m_files.WriteReportFile(path, text))
        return false;
    // The file is opened only when the choice asks for it and a report dialogs host is linked.
    if (ReportDialogsHost* host = m_reportDialogs.Get(); run.choice.viewFiles && host)
        host->OpenTextFile(path);
    return true;
}

std::string DrcReports::ReverseNetList(DrcRun& run, const std::string& path)
{
    const int format = run.choice.netFormat;
    std::string text = FillHeader(NetDialect::MakeHead(format), path, run.date);
    // The parts section comes first for every format and is written without a net list.
    m_netParts.WriteNetListParts(format, text, nullptr);
    if (format == kPcadDialect) {
        m_netParts.WriteNetListParts(-kPcadDialect, text, &run.netList);
    } else {
        int number = 0;
        // Only nets that pass CheckNet are numbered, from 1 in list order, so the numbers have no
        // gaps.
        for (const CNet* net : run.netList)
            if (net->CheckNet())
                text += NetDialect::MakeString(*net, format, ++number);
    }
    text += NetDialect::MakeTail(format);
    return text;
}

std::string DrcReports::NetCompareReport(DrcRun& run)
{
    std::string text =
        FillHeader(NetDialect::MakeHead(kCompareDialect), m_state.GetProjectWork().netFile, run.date);
    std::vector<CNet*> documentNets;
    for (const auto& net : m_board.GetNets())
        documentNets.push_back(net.get());
    // Marks on both lists are cleared first, so a mark left from an earlier run cannot count as a
    // match.
    for (CNet* net : run.netList)
        net->ResetMaker();
    for (CNet* net : documentNets)
        net->ResetMaker();
    // Each match marks one document net and the run net, so a document net is consumed at most
    // once.
    drc::NetMatcher matcher(documentNets);
    for (CNet* net : run.netList)
        if (net->CheckNet())
            matcher.Match(*net);
    text += "<<< Nets assign information >>>\n";
    int unmatched = 0;
    // A document net still unmarked found no equal among the run's nets; GetSameNet supplies its
    // lines.
    for (const CNet* net : documentNets) {
        if (net->IsMarked())
            continue;
        std::vector<std::string> lines;
        net->GetSameNet(run.netList, lines);
        text += platform::Format("%9s ->\n", net->GetNetName().c_str());
        for (const std::string& line : lines)
            text += line + "\n";
        ++unmatched;
    }
    text += "<<< Net information >>>\n";
    text += platform::Format("Total Net Count(s) %9d\n", static_cast<int>(documentNets.size()));
    // For example, 12 document nets with 2 unmatched give "Unmatched Net Count(s)" followed by 2.
    // With none unmatched, only the matching line is written.
    text += unmatched ? platform::Format("Unmatched Net Count(s) %9d\n", unmatched)
                      : std::string("All Net List Matching\n");
    return text;
}

std::string DrcReports::PinCountReport(const std::string& path)
{
    std::string text;
    m_files.WriteReportHeader(text, path);
    for (CPart* part : m_board.GetPartList()) {
        const int type = part->GetType();
        const int pins = part->GetTerCount();
        // Parts are skipped by these type bits and also when they have fewer than 6 pins or an odd
        // count. So 8 pins pass, while 4 or 7 do not.
        if (!(type & 0x4) || (type & 0x8) || (type & 0x3) == 3 || pins < 6 || pins % 2 != 0)
            continue;
        // A package whose last two pins touch no copper may have been placed with too many pins.
        POSITION pos = part->GetLastTerPos();
        const CTer* last = part->GetPrevTer(pos);
        // The second step back is taken only while pos is still valid, so the two pointers name
        // the last and next-to-last terminals.
        const CTer* before = pos ? part->GetPrevTer(pos) : nullptr;
        if (last && before && last->GetDisNetID() == 0 && before->GetDisNetID() == 0)
            text += platform::Format("Pin counter warning! Check package %6s\n", part->GetRefName().c_str());
    }
    return text;
}

std::string DrcReports::NetIndexReport(DrcRun& run, const std::string& path)
{
    // Run nets are keyed by ID, so each terminal's name is a single lookup; with a repeated ID,
    // emplace keeps the first net.
    std::unordered_map<std::uint32_t, const CNet*> byId;
    for (const CNet* net : run.netList)
        byId.emplace(net->GetID(), net);
    std::string text;
    m_files.WriteReportHeader(text, path);
    for (CPart* part : m_board.GetPartList()) {
        std::string line = platform::Format("%6s : ", part->GetRefName().c_str());
        const int count = part->GetTerCount();
        int index = 0;
        for (POSITION pos = part->GetFirstTerPos(); pos;) {
            const CTer* ter = part->GetNextTer(pos);
            ++index;
            std::string name;
            // Net ID 0 prints OPEN, while an ID missing from the run leaves the name empty.
            if (ter->GetDisNetID() == 0) {
                name = "OPEN";
            } else if (const auto found = byId.find(ter->GetDisNetID()); found != byId.end()) {
                name = found->second->GetNetName();
            }
            line += platform::Format("%3s(%9s), ", ter->GetNo().c_str(), name.c_str());
            // For example, 12 terminals break after the 5th and the 10th. Ten terminals break only
            // after the 5th, so no empty continuation is made.
            if (index % kItemsPerLine == 0 && index != count) {
                TrimRight(line, " ");
                // The nine-space indent lines up under the "%6s : " prefix.
                line += "\n         ";
            }
        }
        // The trailing ", " after the last item is dropped before ";" and a blank line close the
        // part.
        TrimRight(line, " ,");
        text += line + ";\n\n";
    }
    return text;
}
