/*
 * Holds the program's command table, compiled in from a generated include, and builds menu layouts
 * as trees of MenuItemDef. Small builders make up the layouts: FileMenu and ToolsMenu take a flag
 * for whether a board is open, while InputItems, BarItems and HelpMenu return fixed lists that
 * several menus share. Sub wraps a list as a sub-menu, and Joined concatenates lists.
 * GetMenuLayout picks a whole layout by menu id, and FindCommand finds a table row by id with a
 * linear search.
 */
#include "app/CommandTable.h"

#include <algorithm>

namespace {

// The rows come from resources/commands.tsv. Keys the board view handles itself (Delete, Page
// Up/Down, Home, End, Esc, F10, and the letters that give these same commands) appear in captions
// only; a letter the view takes as a key of its own is never another command's shortcut. Several
// shortcuts of one command are separated by "; ", the first shown in menus.
const std::vector<CommandInfo> kCommands = {
#include "generated/CommandTable.inc"
};

// Id -1 marks a sub-menu under MenuItemDef's rule that a negative id is a sub-menu; the items are
// moved in, not copied.
MenuItemDef Sub(const char* caption, std::vector<MenuItemDef> items)
{
    return MenuItemDef{-1, caption, std::move(items)};
}

// With a board open, the close, save, work-area and print rows sit between Open and Print Setup,
// split by id-0 separators. Without a board, only one separator sits there. FileMenu(false) has 8
// rows and FileMenu(true) has 17. ID_FILE_MRU_FIRST is the only command row here with a caption of
// its own.
std::vector<MenuItemDef> FileMenu(bool board)
{
    std::vector<MenuItemDef> items = {{ID_FILE_NEW}, {ID_FILE_OPEN}};
    if (board) {
        items.insert(items.end(), {{ID_CLOSE},
                                   {ID_CLOSE_ALL},
                                   {ID_FILE_SAVE},
                                   {ID_FILE_SAVE_AS},
                                   {ID_SAVE_ALL},
                                   {0},
                                   {ID_WORK_AREA},
                                   {0},
                                   {ID_FILE_PRINT},
                                   {ID_FILE_PRINT_PREVIEW}});
    } else {
        items.push_back({0});
    }
    items.insert(items.end(),
                 {{ID_FILE_PRINT_SETUP}, {0}, {ID_FILE_MRU_FIRST, "最近使ったファイル"}, {0}, {ID_APP_EXIT}});
    return items;
}

// The item kinds of the Input menu and the input pop-up, in menu order.
std::vector<MenuItemDef> InputItems()
{
    // The Input menu of 129 and pop-up 150 both take this list, so the nine input kinds keep the
    // same order in both.
    return {{ID_INPUT_LINE}, {ID_INPUT_ARC},  {ID_INPUT_LAND}, {ID_INPUT_VIA}, {ID_INPUT_HOLE},
            {ID_INPUT_SUR},  {ID_INPUT_TEXT}, {ID_INPUT_PART}, {ID_INPUT_TER}};
}

// Head is taken by value, extended in place and returned. For example, Joined({{ID_TRAP},{0}},
// InputItems(), {{0},{ID_INPUT_CUTTER}}) gives 13 rows: trap, a separator, the nine input kinds, a
// separator and cutter.
std::vector<MenuItemDef> Joined(std::vector<MenuItemDef> head, const std::vector<MenuItemDef>& middle,
                                const std::vector<MenuItemDef>& tail)
{
    head.insert(head.end(), middle.begin(), middle.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

std::vector<MenuItemDef> BarItems()
{
    // Menu 128 uses these toggles as its whole View menu; menu 129 appends them after its zoom,
    // range, grid and layer rows.
    return {{ID_BAR_TOOLS}, {ID_BAR_INPUT}, {ID_BAR_ZOOM}, {ID_BAR_LAYER}, {ID_BAR_TURRET}, {ID_STATUS_BAR}};
}

// With a board, the CAM, check, list and manager commands come first and end in a separator. Both
// forms then end with environment, project, a recent-projects sub-menu holding ID_PROJECT_FIRST, a
// separator and ID_TOOL_FIRST.
std::vector<MenuItemDef> ToolsMenu(bool board)
{
    std::vector<MenuItemDef> items;
    if (board)
        items = {{ID_CAM_DATA_OUTPUT},
                 {ID_CAM_DATA_INPUT},
                 {ID_DESIGN_RULE_CHECK},
                 {ID_HOLE_DATA},
                 {ID_PART_LIST},
                 {ID_CLEAN_UP},
                 {0},
                 {ID_PART_MANAGER},
                 {ID_NET_MANAGER},
                 {ID_LAYER_SWAP},
                 {ID_REGISTER_PART},
                 {0}};
    items.insert(items.end(), {{ID_ENVIRONMENT},
                               {ID_PROJECT},
                               Sub("最近使ったプロジェクト(&R)", {{ID_PROJECT_FIRST}}),
                               {0},
                               {ID_TOOL_FIRST}});
    return items;
}

std::vector<MenuItemDef> HelpMenu()
{
    return {{ID_HOME_PAGE}, {ID_SUPPORT_PAGE}, {0}, {ID_APP_ABOUT}};
}

} // namespace

// The table has static storage, so the returned reference stays valid for the whole program.
const std::vector<CommandInfo>& GetCommandTable()
{
    return kCommands;
}

// Returns a pointer into the static table for the first row with the id, or null.
const CommandInfo* FindCommand(int id)
{
    const auto it =
        std::find_if(kCommands.begin(), kCommands.end(), [id](const CommandInfo& c) { return c.id == id; });
    return it == kCommands.end() ? nullptr : &*it;
}

// Each call builds its layout afresh and returns it by value, so callers may change their copy
// freely.
std::vector<MenuItemDef> GetMenuLayout(int menuId)
{
    switch (menuId) {
    // With no board open, the menu has File, View, Tools and Help, built without the board-only
    // rows.
    case 128:
        return {Sub("ﾌｧｲﾙ(&F)", FileMenu(false)), Sub("表示(&V)", BarItems()),
                Sub("ツール(&T)", ToolsMenu(false)), Sub("ヘルプ(&H)", HelpMenu())};
    case 129: {
        // With a board open, the View menu is built from zoom, range, grid and layer rows ending
        // in a separator, and the bar toggles are appended below.
        std::vector<MenuItemDef> view = {{ID_ZOOM_IN},
                                         {ID_ZOOM_OUT},
                                         {ID_ZOOM_CENTER},
                                         {ID_ZOOM_PREVIOUS},
                                         {ID_ZOOM_WINDOW},
                                         {ID_ZOOM_WHOLE},
                                         {0},
                                         {ID_SHOW_RANGE1},
                                         {ID_SHOW_RANGE2},
                                         {ID_SET_WHOLE_RANGE},
                                         {ID_SET_RANGE1},
                                         {ID_SET_RANGE2},
                                         {ID_CLEAR_RANGES},
                                         {0},
                                         {ID_GRID_SETTINGS},
                                         {ID_GRID_OFF},
                                         {ID_LAYER_SAVE_RESTORE},
                                         {0}};
        const std::vector<MenuItemDef> bars = BarItems();
        view.insert(view.end(), bars.begin(), bars.end());
        // Eight top-level sub-menus: File, Edit, View, Input, Settings, Tools, Window and Help.
        // Edit nests the cutter-edit and clipboard-copy sub-menus.
        return {Sub("ﾌｧｲﾙ(&F)", FileMenu(true)),
                Sub("編集(&E)", {{ID_EDIT_UNDO},
                                 {ID_EDIT_REDO},
                                 {0},
                                 {ID_EDIT_CUT},
                                 {ID_EDIT_COPY},
                                 {ID_EDIT_PASTE},
                                 {ID_EDIT_DELETE},
                                 {ID_SELECT_ALL},
                                 {0},
                                 {ID_EDIT_MOVE},
                                 {ID_EDIT_DUPLICATE},
                                 {ID_ATTR_MOVE},
                                 {ID_NUMERIC_MOVE},
                                 {ID_MODIFY},
                                 {ID_LAYER_MOVE},
                                 {0},
                                 {ID_FLIP_X},
                                 {ID_FLIP_Y},
                                 {ID_ROTATE},
                                 {0},
                                 {ID_MAKE_PART},
                                 {ID_EXPLODE_PART},
                                 {ID_MERGE_SPLIT_PART},
                                 {ID_RESET_PART_NUMBERS},
                                 {ID_PART_NUMBER_CLICK},
                                 {ID_CONVERT_TO_LINE},
                                 Sub("カッター編集(&J)", {{ID_CUTTER_DIVIDE},
                                                          {ID_CUTTER_OFFSET},
                                                          {ID_CUTTER_CHAMFER},
                                                          {ID_CUTTER_FILLET},
                                                          {ID_CUTTER_TRIM}}),
                                 {ID_SURFACE_CONVERT},
                                 {0},
                                 {ID_FIND},
                                 {ID_FIND_NEXT},
                                 {0},
                                 Sub("クリップボードへコピー(&B)", {{ID_COPY_BITMAP},
                                                                    {ID_COPY_BITMAP_MONO},
                                                                    {ID_COPY_METAFILE},
                                                                    {ID_COPY_METAFILE_MONO}})}),
                Sub("表示(&V)", view),
                Sub("入力(&I)", Joined({{ID_TRAP}, {0}}, InputItems(), {{0}, {ID_INPUT_CUTTER}})),
                Sub("設定(&S)", {{ID_TURRET_SETTINGS}, {ID_VIA_SETTINGS}, {ID_LAYER_SETTINGS}}),
                Sub("ツール(&T)", ToolsMenu(true)),
                Sub("ウィンドウ(&W)", {{ID_WINDOW_CASCADE}, {ID_WINDOW_TILE}}),
                Sub("ヘルプ(&H)", HelpMenu())};
    }
    // The input pop-up starts with the same nine input kinds, then cutter, trap, paste and two
    // zoom rows, split by separators.
    case 150:
        return {Sub("入力", Joined({}, InputItems(),
                                   {{ID_INPUT_CUTTER},
                                    {0},
                                    {ID_TRAP},
                                    {0},
                                    {ID_EDIT_PASTE},
                                    {0},
                                    {ID_ZOOM_WHOLE},
                                    {ID_ZOOM_PREVIOUS}}))};
    // The edit pop-up also holds ID_REGISTER_PART, which menu 129 places under Tools, and ends
    // with ID_CANCEL.
    case 151:
        return {Sub("EDIT", {{ID_EDIT_MOVE},
                             {ID_EDIT_DUPLICATE},
                             {ID_ATTR_MOVE},
                             {ID_NUMERIC_MOVE},
                             {ID_MODIFY},
                             {0},
                             {ID_EDIT_CUT},
                             {ID_EDIT_COPY},
                             {ID_EDIT_DELETE},
                             {0},
                             {ID_LAYER_MOVE},
                             {ID_MAKE_PART},
                             {ID_EXPLODE_PART},
                             {ID_MERGE_SPLIT_PART},
                             {ID_RESET_PART_NUMBERS},
                             {ID_REGISTER_PART},
                             {0},
                             {ID_FLIP_X},
                             {ID_FLIP_Y},
                             {ID_ROTATE},
                             {0},
                             {ID_CANCEL}})};
    case 152:
        return {Sub("MOVE", {{ID_FLIP_X}, {ID_FLIP_Y}, {ID_ROTATE}, {ID_NUMERIC_MOVE}, {ID_CANCEL}})};
    // The tool pop-up has the first six rows of ToolsMenu(true) in the same order, without
    // separators.
    case 179:
        return {Sub("TOOL", {{ID_CAM_DATA_OUTPUT},
                             {ID_CAM_DATA_INPUT},
                             {ID_DESIGN_RULE_CHECK},
                             {ID_HOLE_DATA},
                             {ID_PART_LIST},
                             {ID_CLEAN_UP}})};
    // The cutter pop-up has the five commands of Edit's cutter sub-menu, then close and cancel
    // after a separator.
    case 197:
        return {Sub("カッター編集", {{ID_CUTTER_DIVIDE},
                                     {ID_CUTTER_OFFSET},
                                     {ID_CUTTER_CHAMFER},
                                     {ID_CUTTER_FILLET},
                                     {ID_CUTTER_TRIM},
                                     {0},
                                     {ID_CLOSE_CUTTER},
                                     {ID_CANCEL}})};
    // Any other id gives an empty list.
    default:
        return {};
    }
}
