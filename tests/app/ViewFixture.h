#pragma once
// A board document on the installed master settings, shown in a board view of a fixed size on the
// offscreen platform, with a recording status bar as its frame.

#include "app/VELTAView.h"
#include "app/ViewFrame.h"
#include "document/VELTADoc.h"
#include "document/file/BoardFileIO.h"
#include "document/toolbar/ToolBarState.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/qt/QPainterDrawContext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QMouseEvent>

#include <memory>
#include <vector>

class RecordingViewFrame : public ViewFrame
{
public:
    bool IsStatusBarVisible() const override { return true; }
    QString GetPaneText(int pane) const override { return panes.value(pane); }
    void SetPaneText(int pane, const QString& text) override
    {
        panes[pane] = text;
        ++writes;
    }
    int GetZoomPercent() const override { return 20; }
    // A bare view: no main window behind it.
    void MakeDocumentCurrent() override {}
    void RunCommand(int) override {}
    void PostCommand(int) override {}
    bool PreparePopup(QMenu&) override { return false; }
    void ToggleCaption() override {}

    QMap<int, QString> panes;
    int writes = 0;
};

// The view with the print flag reachable.
class TestView : public CVELTAView
{
public:
    using CVELTAView::CVELTAView;
    using CVELTAView::SetPrinting;

    // The device rectangles painted since the last clear.
    std::vector<QRect> painted;

protected:
    void OnDraw(platform::QPainterDrawContext& dc) override
    {
        const CRect clip = dc.LPtoDP(dc.GetClipBox());
        painted.push_back(QRect(QPoint(clip.left, clip.top), QPoint(clip.right, clip.bottom)).normalized());
        CVELTAView::OnDraw(dc);
    }
};

class ViewFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 500;

    void SetUp() override
    {
        platform::SetProfile(&profile);
        platform::SetMessageService(&messages);
        doc = std::make_unique<CVELTADoc>();
        doc->GetBoard().GetSettingFile().SetPath(std::string(VELTA_SOURCE_DIR) + "/resources/velta.bpf");
        doc->BoardIO().LoadSettings();
        doc->GetBoard().SetBoardSize(CDSize(100.0, 50.0));
        doc->GetBoard().SetUserOrigin(CDPoint(10.0, 10.0));
        doc->SetViewRect(CDRect());
        view = std::make_unique<TestView>(doc->Session());
        view->SetFrame(&status);
        view->resize(kWidth, kHeight);
        view->OnInitialUpdate();
    }
    void TearDown() override
    {
        view.reset();
        doc.reset();
        platform::SetMessageService(nullptr);
        platform::SetProfile(nullptr);
    }

    QImage Grab() { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The client pixel of a board point (millimetres).
    QPoint Pixel(double x, double y) const
    {
        const QPointF p = view->LogicalToDevice().map(QPointF(x * 100.0, y * 100.0));
        return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
    }

    // For input tests: the view replaced by one of class V (a TestView), then the unit grid.
    template <class V> void UseInputView()
    {
        view.reset();
        view = std::make_unique<V>(doc->Session());
        view->SetFrame(&status);
        view->resize(kWidth, kHeight);
        view->OnInitialUpdate();
        UseUnitGrid();
    }
    // A 1 mm grid current; `top` and `bottom` the first and last wiring layers, `top` current.
    void UseUnitGrid()
    {
        tagGRID grid;
        grid.xPitch = grid.yPitch = 1.0;
        doc->GetBoard().SetGrid(0, grid);
        doc->GetBoard().SetCurrentGrid(0);
        const auto& wires = doc->GetBoard().GetWireLayerList();
        ASSERT_GE(wires.size(), 2u);
        top = wires.front();
        bottom = wires.back();
        doc->ToolBar().SelectLayer(top);
    }
    BoardInput& In() { return view->Input(); }
    // A mouse event at a client pixel of the view.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), button, buttons,
                          mods);
        QApplication::sendEvent(view->viewport(), &event);
    }

    int top = 0;
    int bottom = 0;
    platform::MemoryProfile profile;
    platform::RecordingMessages messages;
    std::unique_ptr<CVELTADoc> doc;
    RecordingViewFrame status;
    std::unique_ptr<TestView> view;
};
