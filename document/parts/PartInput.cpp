// Part input from the libraries, the recent-part list and registering parts in a library.

#include "document/parts/PartInput.h"

#include "document/board/Board.h"
#include "document/host/InputToolHost.h"
#include "document/host/PartDialogsHost.h"
#include "document/select/Selection.h"
#include "model/items/Part.h"
#include "model/items/PartComposer.h"
#include "model/library/Library.h"
#include "model/services/ItemDialogs.h"
#include "platform/Cp932.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

// Profile section holding the recent parts under keys Part0 to Part15.
constexpr const char* kRecentSection = "Recent Part List";
constexpr int kRecentMax = 16;

// Part names compare without regard to case, so "R1" and "r1" are one entry of the recent list.
bool SameName(const std::string& a, const std::string& b)
{
    return platform::MbsICmp(a, b) == 0;
}

void WriteRecentParts(const std::vector<std::string>& names)
{
    platform::Profile& profile = platform::GetProfile();
    // The section is deleted first so that keys beyond the new count do not survive from a longer
    // list; at most kRecentMax names are written.
    profile.DeleteSection(kRecentSection);
    const int count = std::min(static_cast<int>(names.size()), kRecentMax);
    for (int i = 0; i < count; ++i)
        profile.SetString(kRecentSection, platform::Format("Part%d", i), names[static_cast<std::size_t>(i)]);
}

// Reads the library file and the named package into the sheet: 1 when the package was found.
int ReadPackage(CLibrary& library, const std::string& path, const std::string& name, CSheet& sheet)
{
    // Returns 0 when the library file cannot be read; otherwise ReadPart's result for the named
    // package.
    library.SetLibraryName(path);
    library.SetPackageName(name);
    sheet.DeleteContents();
    if (!library.ReadFile())
        return 0;
    return library.ReadPart(&sheet);
}

} // namespace

PartInput::PartInput(Board& board, Selection& selection, const HostLink<InputToolHost>& inputTool,
                     const HostLink<PartDialogsHost>& partDialogs)
    : m_board(board), m_selection(selection), m_inputTool(inputTool), m_partDialogs(partDialogs)
{
    // The input sheet belongs to the board from the start; ReadLibraryPart reads packages into it.
    m_partInputSheet.SetDocument(&board);
}

// Reads Part0 onward and stops at the first empty value, so a gap ends the list.
std::vector<std::string> PartInput::ReadRecentParts()
{
    const platform::Profile& profile = platform::GetProfile();
    std::vector<std::string> names;
    for (int i = 0; i < kRecentMax; ++i) {
        std::string name = profile.GetString(kRecentSection, platform::Format("Part%d", i));
        if (name.empty())
            break;
        names.push_back(std::move(name));
    }
    return names;
}

// An empty name is ignored, and a name already at the front causes no write. Otherwise every match
// is removed and the name put first: adding "b" to A, B, C gives b, A, C. WriteRecentParts keeps
// at most 16.
void PartInput::AddRecentPart(const std::string& name)
{
    if (name.empty())
        return;
    std::vector<std::string> names = ReadRecentParts();
    if (!names.empty() && SameName(names.front(), name))
        return;
    names.erase(
        std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); }),
        names.end());
    names.insert(names.begin(), name);
    WriteRecentParts(names);
}

// Only the first match is removed, and nothing is written when there is none.
void PartInput::RemoveRecentPart(const std::string& name)
{
    std::vector<std::string> names = ReadRecentParts();
    const auto found =
        std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
    if (found == names.end())
        return;
    names.erase(found);
    WriteRecentParts(names);
}

bool PartInput::ReadLibraryPart(const std::string& name, const std::string& library)
{
    CLibrary reader;
    // True only when the package was found and the input sheet holds at least one part.
    return ReadPackage(reader, library, name, m_partInputSheet) != 0 && m_partInputSheet.GetHeadPart();
}

bool PartInput::LoadPart(const std::string& name, CPart* out, int excludedLayers)
{
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    // The via and part selection is emptied before any library is read, whether or not the part is
    // found.
    selViaParts.DeleteContents();
    m_board.GetPartList().clear();
    CLibrary libraries;
    const std::vector<std::string> list = libraries.ReadLibraryList();
    // Libraries are tried in list order, and the first one holding the name supplies the part,
    // with the excluded layers left out by ExpItem.
    for (const std::string& library : list) {
        if (!ReadLibraryPart(name, library))
            continue;
        if (out) {
            *out = *m_partInputSheet.GetHeadPart();
            PartComposer(*out).ExpItem(excludedLayers, &m_board);
        }
        return true;
    }
    return false;
}

int PartInput::InputPart(CDPoint at, const std::string& reference, const std::string& value)
{
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    // Loading empties the via and part selection, which would destroy selected vias.
    if (!selViaParts.IsEmpty())
        return 0;
    if (!m_board.HasPartOnDisplayed()) {
        AfxMessageBox(_J("部品表示可能なレイヤ表示に設定してください"));
        return 0;
    }
    ItemDialogs* dialogs = GetItemDialogs();
    if (!dialogs)
        return 0;
    PartInDialogData data;
    data.reference = reference;
    data.value = value;
    data.partNameDisplay = m_partInputDisp[0];
    data.referenceDisplay = m_partInputDisp[1];
    data.valueDisplay = m_partInputDisp[2];
    data.doc = &m_board;
    if (!dialogs->RunPartInDialog(data))
        return 0;
    m_partInputDisp = {data.partNameDisplay, data.referenceDisplay, data.valueDisplay};

    CPart part;
    // A name that no library holds is also taken off the recent list, so the list does not offer
    // it again.
    if (!LoadPart(data.partName, &part, data.excludedLayers)) {
        AfxMessageBox(data.partName + _J("が見つかりません"));
        RemoveRecentPart(data.partName);
        return -1;
    }
    if (!data.reference.empty())
        part.SetRefName(data.reference.c_str());
    if (!data.value.empty())
        part.SetValue(data.value.c_str());
    // The tool options' part placement box (ticked unless the user cleared it) places a part whose
    // reference is numbered at once, so that it goes into the output; SetPlaced refuses the others.
    if (platform::GetProfile().GetInt("Tool", "PartPlace", 1) == 1)
        part.SetPlaced(1);
    // Only a part not already on the solder side (bit 0x10 clear) is turned over.
    if (data.solderSide && !(part.GetType() & 0x10)) {
        // Codes while the side changes, then the layers of the solder side.
        part.PartLayToID(&m_board);
        // Mirrored about its origin's x unless bit 0x1000 is already set; setting 0x1010
        // afterwards marks both.
        if (!(part.GetType() & 0x1000))
            part.MirrorX(part.GetOrg().x);
        part.ModifyType(0x1010, 0);
        part.IDToPartLay(&m_board, 1);
    }
    part.SetDisp(data.partNameDisplay, data.referenceDisplay, data.valueDisplay);
    const bool typed = data.xGiven || data.yGiven;
    // A coordinate the user typed replaces that coordinate of the click, worked in user-origin
    // terms and then converted back. With x 10 typed and the click at user (3, 4), the target is
    // (10, 4), and the part moves by target minus its origin.
    if (typed) {
        CDPoint clicked = at;
        m_board.ToUserOrigin(clicked, 0);
        CDPoint target(data.xGiven ? data.position.x : clicked.x, data.yGiven ? data.position.y : clicked.y);
        m_board.FromUserOrigin(target, 0);
        CDPoint delta = target;
        delta -= part.GetOrg();
        part.Offset(delta);
    }
    // The rotation is about the part's origin after any move, so a typed position is kept.
    if (data.angleGiven)
        part.Rotate(part.GetOrg(), data.angle);
    std::vector<std::uint8_t> layers;
    m_board.GetDispLayers(layers);
    // The bounds cover only displayed layers, so a part drawn only on hidden or excluded layers
    // has null bounds.
    part.CalcBoundRect(layers);
    // The name is added to the recent list before the bounds check, so a part that cannot be shown
    // is still added.
    AddRecentPart(data.partName);
    const CDRect bounds = part.GetBoundingRect();
    if (bounds.IsRectNull()) {
        AfxMessageBox(_J("部品を表示できません。\n") + _J("部品を表示可能なレイヤ設定にするか、") +
                      _J("部品入力時の配置面、除外層の設定を確認してください。"));
        m_partInputSheet.DeleteContents();
        return -1;
    }
    selViaParts.NewPart(part);
    m_partInputSheet.DeleteContents();
    // 2 for a typed position, 1 for the click, 0 when refused or cancelled, and -1 when the part
    // was not found or cannot be shown.
    return typed ? 2 : 1;
}

// ---------------------------------------------------------------------------------------------
// Registration in a library

void PartInput::RegisterPartInLibrary(const std::string& package, const std::string& library, bool several)
{
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    CLibrary writer;
    writer.SetLibraryName(library);
    writer.SetPackageName(package);
    // Nothing is written unless the library reads and DelPart succeeds.
    if (!writer.ReadFile())
        return;
    if (!writer.DelPart(true, false))
        return;
    // The parts are changed on a copy, so the selected parts on the board keep their numbers, side
    // and placement.
    CSheet copy(SHEET_WORK);
    copy.SetDocument(&m_board);
    copy += selViaParts;
    for (POSITION pos = copy.GetFirstPartPos(); pos;) {
        CPart* part = copy.GetNextPart(pos);
        std::string prefix, suffix;
        int number = 0;
        // The number is replaced by "?" only when the reference has a prefix.
        if (part->GetRefName(prefix, suffix, number) && !prefix.empty())
            part->SetRefName((prefix + "?" + suffix).c_str());
        part->SetPlaced(0);
        part->ResetBounding();
        // A solder-side part is stored as a component-side one.
        if (part->GetType() & 0x10) {
            part->PartLayToID(&m_board);
            part->IDToPartLay(&m_board, 1);
            part->PartLayToID(&m_board);
            part->ModifyType(0, 0x10);
            part->IDToPartLay(&m_board, 0);
        }
        // A mirrored part is unmirrored about its origin's x.
        if (part->GetType() & 0x1000) {
            part->ModifyType(0, 0x1000);
            part->MirrorX(part->GetOrg().x);
        }
        // Bits 0xFFFF20E0 are cleared from every stored part's type.
        part->ModifyType(0, static_cast<int>(0xFFFF20E0u));
    }
    writer.WritePart(&copy, several ? 1 : 0);
}

bool PartInput::CanRegisterPart()
{
    InputToolHost* const host = m_inputTool.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    const int tool = host ? host->GetActiveTool() : 0;
    // Needs a selected part, no tool or tool 22, and at least one library in the list.
    if (selViaParts.GetKindCount(KIND_PART) == 0 || (tool != 0 && tool != 22))
        return false;
    CLibrary libraries;
    return !libraries.ReadLibraryList().empty();
}

void PartInput::OnRegisterPart()
{
    PartDialogsHost* const host = m_partDialogs.Get();
    CSheet& selViaParts = *m_board.GetSelectionSheet(LAYER_MAX);
    if (!host || !CanRegisterPart())
        return;
    // The head part's name is the default package name; several is true when more than one item is
    // selected.
    std::string package = selViaParts.GetHeadPart()->GetPartName();
    std::string library;
    const bool several = m_selection.CountItems(SheetSet::Selection, 0) > 1;
    if (host->RunRegisterPartDialog(package, library, several))
        RegisterPartInLibrary(package, library, several);
    // The command ends whether or not the dialog registered anything.
    m_inputTool.Get()->EndCommand();
}
