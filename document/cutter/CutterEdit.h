#pragma once
// The cutter edits: chamfer, fillet, trim, divide and offset of the current layer's items that the
// cutter path crosses (command ids 32964..32968), the removal of that path, the length of the
// selection and the conversion of arcs, surfaces and texts to line segments (32962). It owns no
// data: the cutter path lies on the document's via and part sheets.

class CVELTADoc;

class CutterEdit
{
public:
    explicit CutterEdit(CVELTADoc& doc) : m_doc(doc) {}
    CutterEdit(const CutterEdit&) = delete;
    CutterEdit& operator=(const CutterEdit&) = delete;

    bool CanCutterEdit();
    void OnCutterEdit(int commandId);
    void DeleteCutterPath(bool selectionOnly);
    double GetSelectionLength();
    bool CanConvertToLine();
    void OnConvertToLine();

private:
    CVELTADoc& m_doc;
};
