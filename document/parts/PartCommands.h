#pragma once
// The part commands on the selection: make a part of loose items, explode parts back into items,
// merge items into a part or split it, and reset part reference numbers, each with its enable
// test. It owns no data: it works on the document's sheets and records the undo steps there.

class CVELTADoc;

class PartCommands
{
public:
    explicit PartCommands(CVELTADoc& doc) : m_doc(doc) {}
    PartCommands(const PartCommands&) = delete;
    PartCommands& operator=(const PartCommands&) = delete;

    bool CanMakePart();
    bool CanExplodePart();
    bool CanMergeSplitPart();
    bool CanResetPartNumbers();
    void OnMakePart();
    void OnExplodePart();
    void OnMergeSplitPart();
    void OnResetPartNumbers();

private:
    // The select tool or one of the item input tools that leave the selection to a part command.
    bool IsMakePartTool() const;

    CVELTADoc& m_doc;
};
