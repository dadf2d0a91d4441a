#pragma once
// Every command of the program in one table (id, Japanese caption, shortcut), and the menus built
// from it: the main menus 128 (no board) and 129 (a board open) and the view's pop-ups. The table
// and the ids' names (generated/CommandIds.h) are made from resources/commands.tsv.

#include "generated/CommandIds.h"

#include <vector>

struct CommandInfo
{
    int id;
    const char* caption; // UTF-8, with its "&" mnemonic; no shortcut text
    const char* key;     // shortcuts in Qt's portable form ("; " between two), or empty
    bool viewKey;        // the key belongs to the board view: shown in menus, bound to no action
    const char* tip;     // status-bar prompt, or empty
};

// Menu layout: a command (id > 0), a separator (id 0), or a sub-menu (id < 0, caption and items).
struct MenuItemDef
{
    int id;
    const char* caption = nullptr;
    std::vector<MenuItemDef> items = {};
};

const std::vector<CommandInfo>& GetCommandTable();
// The entry of a command; null for an id the table does not hold.
const CommandInfo* FindCommand(int id);
// Menus 128 and 129 (top-level items are sub-menus) and pop-ups 150, 151, 152, 179 and 197 (one
// sub-menu holding the items); empty for another id.
std::vector<MenuItemDef> GetMenuLayout(int menuId);
