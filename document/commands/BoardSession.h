#pragma once
// What an editing window works through: the board, the part of the document's state the window
// shares with the edits (the view area, the repaint area, the hit tolerance, the printed page, the
// modified flag) and the features its view, the view's helpers and its input classes call, each held
// by reference. The document makes one session for its windows; a window class is given the
// session, or the single features it uses, and never the document itself, so what it may change is
// what its constructor names.

class Board;
class BoardCommands;
class CutterEdit;
class DocumentState;
class GridSnap;
class ItemSplit;
class ItemTips;
class LayerState;
class NetBinding;
class OutputSections;
class PartCommands;
class PartInput;
class PlacedParts;
class Selection;
class TableCommands;
class TextSearch;
class ToolBarState;
class UndoStore;

// The features a session hands out, as the document makes them.
struct BoardSessionFeatures
{
    Board& board;
    DocumentState& state;
    Selection& selection;
    UndoStore& undo;
    GridSnap& snap;
    ToolBarState& toolBar;
    NetBinding& nets;
    PlacedParts& parts;
    ItemSplit& split;
    CutterEdit& cutter;
    TextSearch& textFind;
    TableCommands& tableEdit;
    BoardCommands& commands;
    OutputSections& outputSettings;
    LayerState& layerStates;
    ItemTips& tips;
    PartInput& partIn;
    PartCommands& partEdit;
};

class BoardSession
{
public:
    explicit BoardSession(const BoardSessionFeatures& features);
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    Board& GetBoard() const { return m_f.board; }
    DocumentState& State() const { return m_f.state; }
    Selection& Select() const { return m_f.selection; }
    UndoStore& Undo() const { return m_f.undo; }
    GridSnap& Snap() const { return m_f.snap; }
    ToolBarState& ToolBar() const { return m_f.toolBar; }
    NetBinding& Nets() const { return m_f.nets; }
    PlacedParts& Parts() const { return m_f.parts; }
    ItemSplit& SplitEdit() const { return m_f.split; }
    CutterEdit& Cutter() const { return m_f.cutter; }
    TextSearch& TextFind() const { return m_f.textFind; }
    TableCommands& TableEdit() const { return m_f.tableEdit; }
    BoardCommands& Commands() const { return m_f.commands; }
    OutputSections& OutputSettings() const { return m_f.outputSettings; }
    LayerState& LayerStates() const { return m_f.layerStates; }
    ItemTips& Tips() const { return m_f.tips; }
    PartInput& PartIn() const { return m_f.partIn; }
    PartCommands& PartEdit() const { return m_f.partEdit; }

private:
    BoardSessionFeatures m_f;
};
