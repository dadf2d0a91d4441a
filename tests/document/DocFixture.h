#pragma once
// A board document whose settings file is a board file of the test (beside a master the test
// writes or the installed one).

#include "document/VELTADoc.h"
#include "document/tables/BoardTables.h"
#include "document/tables/OutputSections.h"
#include "tests/document/SettingsFixture.h"

#include <memory>

class DocFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        doc = std::make_unique<CVELTADoc>();
        doc->GetBoard().GetSettingFile().SetPath(Board());
    }
    void TearDown() override
    {
        doc.reset();
        SettingsFixture::TearDown();
    }

    // The table sections in the order a board's settings are loaded.
    void ReadTables()
    {
        doc->Tables().ReadTurretTable();
        doc->Tables().ReadViaTable();
        doc->Tables().ReadLayerTable();
        doc->Tables().ReadDispLayer();
        doc->Tables().ReadPartLayer();
        doc->Tables().ReadWireViaLayer();
        doc->Tables().ReadContourLayer();
        doc->Tables().ReadWireLayCount();
        doc->Tables().ReadCrossLayer();
        doc->GetBoard().BuildLayerLists();
        doc->Tables().ReadGrid();
        doc->Tables().ReadDim();
        doc->Tables().ReadTextTable();
        doc->Tables().ReadLayerPattern();
        doc->Tables().ReadDefItems();
        doc->OutputSettings().LoadPrintSettings();
    }

    std::unique_ptr<CVELTADoc> doc;
};
