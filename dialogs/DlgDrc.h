#pragma once
// Design rule check dialog ("デザインルールチェック"): the copper clearance check on all or listed
// layers, the part clearance check per side, where the error markers go, the net-list output with
// its dialect, the net compare and the pin count check. The caller fills the record and reads
// it back after OK; the dialog itself writes only "Tool"/"DRCView", "DRCLayer" and "NetType".

#include "document/drc/DrcSupport.h"
#include "libui/ItemDialog.h"

class CNumEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CDlgDrc : public CItemDialog
{
    Q_OBJECT
public:
    enum
    {
        IDD = 176,
        IdViewFiles = 1289,
        IdShowLayers = 1290,
        IdReverseNet = 1283,
        IdReverseIndex = 1285,
        IdNetFormat = 1286,
        IdNetCompare = 1287,
        IdCopperClearance = 1313,
        IdAllLayers = 1314,
        IdListedLayers = 1315,
        IdPartClearance = 1316,
        IdErrorLayer = 1319,
        IdLayerList = 1320,
        IdPerLayer = 1321,
        IdComponentSide = 1365,
        IdSolderSide = 1366,
        IdPinCount = 1367
    };
    // Copper check modes.
    enum
    {
        CopperOff = 0,
        CopperAll = 1,
        CopperListed = 2
    };
    static constexpr int kCheckLayers = DrcChoice::kCheckLayers;
    static constexpr int kNetFormats = 18;
    // The net-list dialects in the order of the format list (the dialect index).
    static const char* const kNetFormatNames[kNetFormats];

    explicit CDlgDrc(QWidget* parent = nullptr);

    // The dialog on the run's settings; false on Cancel.
    static bool Run(QWidget* parent, DrcChoice& choice);

    // What the dialog shows and hands back: the check command's record (its defaults are the
    // program's), filled by the caller; errorLayerCount, errorLayers and netCompareOffered are
    // only read.
    DrcChoice m_choice;

    void accept() override;

protected:
    void OnInitDialog() override;
    bool DoDataExchange(bool save) override;

private:
    void ToggleMode(int mode);
    bool Refuse(const char* message);

    QCheckBox* m_all;
    QCheckBox* m_listed;
    QLineEdit* m_layerList;
    CNumEdit* m_copper;
    CNumEdit* m_part;
    QComboBox* m_errorLayer;
    QComboBox* m_netFormat;
    QCheckBox* m_perLayer;
    QCheckBox* m_showLayers;
    QCheckBox* m_reverseNet;
    QCheckBox* m_reverseIndex;
    QCheckBox* m_netCompare;
    QCheckBox* m_viewFiles;
    QCheckBox* m_componentSide;
    QCheckBox* m_solderSide;
    QCheckBox* m_pinCount;
};
