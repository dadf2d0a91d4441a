#pragma once
// The board view's table commands (turrets, vias, layers) and the move or copy of the selection
// to other layers, with the dispatch of the view's table, edit and display commands.

class CVELTADoc;
class CVELTAView;

class ViewTable
{
public:
    explicit ViewTable(CVELTAView& view);

    // The commands above; false for another id.
    bool OnTableDisplayCommand(int id);
    bool OnUpdateTableDisplayCommand(int id, bool& enabled, bool& checked);
    void OnTurretSettings();
    void OnViaSettings();
    void OnLayerSettings();
    void OnLayerMove();

private:
    CVELTAView& view_;
    CVELTADoc* document_; // the view's
};
