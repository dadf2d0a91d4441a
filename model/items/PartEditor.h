#pragma once
// Editing a part through the part dialog.

class CPart;
class DocumentServices;

class PartEditor
{
public:
    explicit PartEditor(CPart& part) : m_part(part) {}

    // Runs the part dialog: 0 cancelled or unchanged, 1 changed, 2 changed and moved or turned.
    // With multiple the part is the blank of several parts: it takes the dialog's answers as they
    // come (1 on OK), partName letting the dialog change the part name.
    int EditPart(DocumentServices* doc, bool multiple, bool partName);

private:
    CPart& m_part;
};
