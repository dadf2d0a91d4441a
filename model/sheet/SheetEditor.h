#pragma once
// Editing the items of a selection sheet through the item dialogs.

#include <string>
#include <vector>

class CSheet;
class CText;

class SheetEditor
{
public:
    explicit SheetEditor(CSheet& sheet) : m_sheet(sheet) {}

    // Runs the edit dialog of the selected items' kind: one item is edited by its own dialog,
    // several by a blank item in the dialog's multiple mode, of which only the fields the user set
    // are copied to every item. 1 when anything changed (one item: the dialog's answer).
    int EditItem();
    int EditVia();
    int EditHole();
    int EditLand();
    int EditSur();
    int EditLine();
    int EditText();
    int EditPart();
    // Applies the answers of a blank text to the texts of the list: 1 when any changed.
    int EditTextSub(CText* blank, std::vector<CText*>* texts);
    // Every free text takes the origin; with alsoSelected, also the selected terminal numbers and
    // part texts.
    void ChangeTextOrg(int origin, int alsoSelected);
    // Takes a numbering suffix ("++", "--", "+=n", "-=n") off the name: the step.
    static int ParseIncrementSuffix(std::string& name);
    // Trims trailing blanks off the name: the length in bytes of its trailing digits (full-width
    // digits count two bytes each).
    static int GetTrailingDigits(std::string& name);

private:
    CSheet& m_sheet;
};
