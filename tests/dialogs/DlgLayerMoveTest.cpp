// Layer move and copy dialog: targets typed with any separators or picked in tick order, the
// one-target question, one-to-many copies and the layer range.

#include "dialogs/DlgLayerMove.h"
#include "libui/CheckListBox.h"
#include "libui/DlgLayerSel.h"
#include "platform/J.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/support/FakeLayerSource.h"

namespace {

class DlgLayerMoveTest : public DialogFixture
{
protected:
    FakeLayerSource layerSource;
};

// Each row sets the source layers, may switch to copy, types a target string, answers the
// one-target question if one is expected, then presses OK. It then checks the captured messages
// and how the dialog ended.
TEST_F(DlgLayerMoveTest, TargetsPairWithSources)
{
    // Accepted: closed by OK with the targets handed back. Open: still visible after OK.
    // Cancelled: closed as rejected.
    enum Outcome
    {
        Accepted,
        Open,
        Cancelled
    };
    struct Row
    {
        // Stored 0-based in m_layers, so layer 1 is written as 0.
        std::vector<int> sources; // 1-based
        bool copy;
        const char* target;
        int answer; // to the one-target question, 0: none expected
        const char* message;
        Outcome outcome;
        std::vector<int> targets; // 1-based
        bool oneToMany;
    };
    // A row with sources {1, 2} and target "9" asks the one-target question; IDYES spreads 9 to
    // both sources, giving {9, 9}, while IDNO in copy mode keeps the dialog open. One source with
    // three targets is accepted only in copy mode, and that sets m_bOneToMany; in move mode the
    // dialog stays open. "128,1" keeps its order and shows 128 is allowed, while 0, 129 and an
    // eleven-digit number get the range message. Empty text and "abc" close the dialog as rejected
    // with no message.
    const Row rows[] = {
        {{1, 2, 3}, false, "5;6 7", 0, nullptr, Accepted, {5, 6, 7}, false},
        {{1, 2, 3}, true, " 5.6,,7 ", 0, nullptr, Accepted, {5, 6, 7}, false},
        {{1, 2}, false, "9", IDYES, nullptr, Accepted, {9, 9}, false},
        {{1, 2}, true, "9", IDNO, nullptr, Open, {}, false},
        {{1}, true, "4,5,6", 0, nullptr, Accepted, {4, 5, 6}, true},
        {{1}, false, "4,5,6", 0, nullptr, Open, {}, false},
        {{1, 2}, false, "128,1", 0, nullptr, Accepted, {128, 1}, false},
        {{1}, false, "0", 0, "レイヤは１から１２８を指定してください", Open, {}, false},
        {{1}, false, "129", 0, "レイヤは１から１２８を指定してください", Open, {}, false},
        {{1}, false, "99999999999", 0, "レイヤは１から１２８を指定してください", Open, {}, false},
        {{1, 2}, false, "", 0, nullptr, Cancelled, {}, false},
        {{1, 2}, false, "abc", 0, nullptr, Cancelled, {}, false},
    };
    for (const Row& row : rows) {
        // Cleared for each row so the counts below see only this row's messages.
        messages.Clear();
        CDlgLayerMove dialog(layerSource);
        // m_nCount and m_layers work both ways: they are filled before show() and read back after
        // OK.
        dialog.m_nCount = static_cast<int>(row.sources.size());
        for (std::size_t i = 0; i < row.sources.size(); ++i)
            dialog.m_layers[i] = row.sources[i] - 1;
        dialog.show();
        if (row.copy)
            Click(&dialog, CDlgLayerMove::IdCopy);
        Type(&dialog, CDlgLayerMove::IdTarget, row.target);
        // Queued before OK so that the message box OK raises takes this answer.
        if (row.answer)
            messages.QueueAnswer(row.answer);
        Ok(&dialog);
        const std::string context = row.target;
        if (row.answer) {
            ASSERT_GE(messages.Count(), 1u) << context;
            // The question differs between copy and move.
            EXPECT_EQ(messages.Entries()[0].text,
                      row.copy ? _J("１つのレイヤにコピーしますか") : _J("１つのレイヤに移動しますか"));
        } else if (row.message) {
            ASSERT_EQ(messages.Count(), 1u) << context;
            EXPECT_EQ(messages.Last().text, platform::JLiteral(row.message));
        } else {
            EXPECT_EQ(messages.Count(), 0u) << context;
        }
        switch (row.outcome) {
        case Accepted:
            ASSERT_EQ(dialog.result(), QDialog::Accepted) << context;
            // On accept the targets replace the sources: the count and the 0-based layers are
            // those parsed from the typed text.
            ASSERT_EQ(dialog.m_nCount, static_cast<int>(row.targets.size())) << context;
            for (std::size_t i = 0; i < row.targets.size(); ++i)
                EXPECT_EQ(dialog.m_layers[i], row.targets[i] - 1) << context;
            EXPECT_EQ(dialog.m_bOneToMany != 0, row.oneToMany) << context;
            EXPECT_EQ(dialog.m_bCopy != 0, row.copy);
            break;
        case Open:
            EXPECT_TRUE(dialog.isVisible()) << context;
            // Nothing is handed back while the dialog stays open.
            EXPECT_EQ(dialog.m_nCount, static_cast<int>(row.sources.size())) << context;
            EXPECT_EQ(dialog.m_layers[0], row.sources[0] - 1) << context;
            break;
        case Cancelled:
            // Text that yields no layer rejects the dialog instead of leaving it open with a
            // message.
            EXPECT_FALSE(dialog.isVisible()) << context;
            EXPECT_EQ(dialog.result(), QDialog::Rejected) << context;
            break;
        }
    }
}

TEST_F(DlgLayerMoveTest, SourcesAreShownAndTargetsPickedInTickOrder)
{
    CDlgLayerMove dialog(layerSource);
    dialog.m_nCount = 3;
    dialog.m_layers[0] = 0;
    dialog.m_layers[1] = 11;
    // Layers are 0-based, so 0, 11 and 127 are shown as 1, 12 and 128.
    dialog.m_layers[2] = 127;
    dialog.show();
    Shot(&dialog, "layermove");
    // Each 1-based number is right-aligned in three characters and the numbers are joined by
    // commas: 1 becomes "  1", 12 becomes " 12" and 128 stays "128".
    EXPECT_EQ(Text(&dialog, CDlgLayerMove::IdSource), "  1, 12,128");
    EXPECT_FALSE(Edit(&dialog, CDlgLayerMove::IdTarget)->testAttribute(Qt::WA_InputMethodEnabled));
    // Mixed separators plus 200, which is outside 1..128; only 7 and 3 reach the selection dialog.
    Type(&dialog, CDlgLayerMove::IdTarget, "7.3 ,200,");
    std::array<int, 128> seen{};
    // Runs on the selection dialog the layer button opens. It records the tick order handed in,
    // ticks row 1 (layer 2) and presses OK.
    OnDialog([&seen](QDialog* d) {
        auto* sel = qobject_cast<CDlgLayerSel*>(d);
        seen = sel->m_order;
        auto* list = FindControl<CCheckListBox>(d, CDlgLayerSel::IdList);
        list->CycleRow(1);
        Ok(d);
    });
    Click(&dialog, CDlgLayerMove::IdLayerButton);
    // m_order is indexed by 0-based layer and holds each layer's tick position: layer 7 first,
    // layer 3 second. 200 was dropped, so only two entries are nonzero.
    EXPECT_EQ(seen[6], 1);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](int s) { return s != 0; }), 2);
    // The newly ticked layer 2 is appended after the kept order 7, 3.
    EXPECT_EQ(Text(&dialog, CDlgLayerMove::IdTarget), "  7,  3,  2");
    Ok(&dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // OK parses the edit back into 0-based layers in that order: 6, 2, 1.
    EXPECT_EQ(dialog.m_layers[0], 6);
    EXPECT_EQ(dialog.m_layers[1], 2);
    EXPECT_EQ(dialog.m_layers[2], 1);
}

} // namespace
