/*
 * Main window of a multi-board editor built on Qt: board windows live in an MDI area, a command
 * table becomes actions, menus and tool bars, and every command id goes through OnCommand.
 * UpdateCommand works out each command's enabled and checked state. It is asked by menus as they
 * open, by a 250 ms timer for tool-bar buttons and shortcuts, and by OnCommand before it runs
 * anything. The current board session follows sub-window activation and is dropped when its window
 * closes. The frame implements FrameToolBars, so a board's tool-bar logic can fill the combos and
 * drop-down menus, while the profile holds placement, bar state and auto-save settings.
 */
#include "app/MainFrame.h"

#include "app/ChildFrame.h"
#include "app/CommandTable.h"
#include "app/CurrentProject.h"
#include "app/EnvironmentSheet.h"
#include "app/FileCommands.h"
#include "app/RecentFileList.h"
#include "app/RecentLists.h"
#include "app/ToolBarArt.h"
#include "app/VELTAView.h"
#include "app/ViewCommands.h"
#include "app/ViewFocusKeeper.h"
#include "app/WindowPlacement.h"
#include "controls/GfxPopupMenu.h"
#include "dialogs/DlgFind.h"
#include "document/ExternalTool.h"
#include "document/FrameHelpers.h"
#include "document/board/Board.h"
#include "document/commands/BoardSession.h"
#include "document/commands/TableCommands.h"
#include "document/parts/PartInput.h"
#include "document/select/Selection.h"
#include "document/text/TextSearch.h"
#include "document/toolbar/ToolBarState.h"
#include "document/undo/UndoStore.h"
#include "platform/J.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

using platform::Cp932ToQString;
using platform::QStringToCp932;

namespace {

// The maker's web site; the support link is its "bbs/" page.
const char* const kHomePage = "https://velta.example.org/";

// Number of status-bar labels CreateStatusBar makes, in the order of its names list; m_panes is
// indexed by these pane numbers, and panes 3 to 5 only get widths, no constant.
constexpr int kPaneCount = 9;
constexpr int kMessagePane = 0;
constexpr int kPositionPane = 1;
constexpr int kSheetSizePane = 2;
// The message pane's text when nothing is going on.
const char* const kReady = "レディ";
constexpr int kScrollPane = 6;
constexpr int kDatePane = 7;
constexpr int kTimePane = 8;

// Order in which CreateToolBars creates the bars and fills m_toolBars. Each id needs a title in
// that function's map, because titles.at throws for an id it lacks. Where the bars sit on screen
// is set separately.
constexpr int kBarOrder[] = {128, 135, 131, 132, 133, 134};

// The entries of the open boards in the window menu, in the area's order.
constexpr int kWindowListFirst = 0xFF00;
// Window-list ids span 256 values, so FillWindowList, UpdateCommand and OnCommand handle at most
// 256 board entries.
constexpr int kWindowListLast = kWindowListFirst + 0xFF;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Gives 0 for an action with no integer data, such as a plain separator. Callers treat 0 as "no
// command" and skip it.
int IdOf(const QAction* action)
{
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

// Null when there is no child or when its view does not implement ViewCommands; callers then fall
// through to the frame's own handling.
ViewCommands* ViewOf(const CChildFrame* child)
{
    return child ? dynamic_cast<ViewCommands*>(child->GetView()) : nullptr;
}

bool EndsWithNoCase(const QString& text, const char* suffix)
{
    return text.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// Maps a bar-toggle command to the key of its bar in m_toolBars. A result of 0 means the id
// toggles no bar, and CreateActions, UpdateCommand and OnCommand all use that test. No id here
// maps to bar 128.
int BarOfToggle(int id)
{
    switch (id) {
    case ID_BAR_INPUT:
        return 131;
    case ID_BAR_ZOOM:
        return 132;
    case ID_BAR_LAYER:
        return 133;
    case ID_BAR_TURRET:
        return 134;
    case ID_BAR_TOOLS:
        return 135;
    default:
        return 0;
    }
}

// Commands the frame or application carry out with no board open.
bool IsAlwaysEnabled(int id)
{
    // UpdateCommand checks this list before the view and the document, so these commands stay
    // enabled even when no board is open.
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_EXIT:
    case ID_APP_ABOUT:
    case ID_ENVIRONMENT:
    case ID_HOME_PAGE:
    case ID_SUPPORT_PAGE:
    case ID_STATUS_BAR:
    case ID_PROJECT:
        return true;
    default:
        return false;
    }
}

} // namespace

// Order matters: ReloadMenuLook creates m_pPainter, which the menu lambdas use. CreateActions must
// fill m_actions before CreateToolBars and BuildMenuBar look actions up by id.
CMainFrame::CMainFrame(FileCommands& files, RecentLists& recent, CurrentProject& project)
    : m_files(files), m_recent(recent), m_project(project)
{
    setObjectName("VELTA Class");
    setWindowTitle("VELTA");
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    RegisterToolBarImages();
    ReloadMenuLook();
    // The zoom setting defaults to 20 when the profile has no entry; RunEnvironmentSheet reads it
    // again after the sheet is accepted.
    m_nZoomPercent = platform::GetProfile().GetInt("Sheet", "ZoomAspect", 20);
    m_bAutoSave = platform::GetProfile().GetInt("FileSave", "AutoSave", 0) != 0;

    m_pMdi = new QMdiArea(this);
    m_pMdi->setObjectName("mdiArea");
    m_pMdi->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_pMdi);
    // Every activation change, including none when the program goes to the background, goes
    // through OnSubWindowActivated.
    connect(m_pMdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    // Dialogs, message boxes, pop-ups and the tool-bar combos give the focus back to the board.
    m_pFocusKeeper = new ViewFocusKeeper(*this, [this]() -> QWidget* {
        CChildFrame* child = ActiveChild();
        return child ? child->GetView() : nullptr;
    });
    // CreateToolBars dereferences Action(id) without a null check, so every button id on a bar
    // needs an entry in the command table.
    CreateActions();
    CreateToolBars();
    CreateStatusBar();
    // Starts with the no-board menu layout; OnSubWindowActivated and OnChildClosed switch it
    // later.
    BuildMenuBar(false);
    // eventFilter uses this to swap the caption while the pointer is over the menu bar.
    menuBar()->installEventFilter(this);

    m_pAutoSaveTimer = new QTimer(this);
    connect(m_pAutoSaveTimer, &QTimer::timeout, this, &CMainFrame::OnAutoSaveTimer);
    m_pClock = new QTimer(this);
    connect(m_pClock, &QTimer::timeout, this, &CMainFrame::OnTimerTick);
    // The one-second clock keeps the date, time, scroll and sheet-size panes current through
    // OnTimerTick.
    m_pClock->start(1000);
    // Tool-bar buttons follow the state of their commands the way idle updates did.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateToolBarStates);
    idle->start(250);
    // Fills the panes at once rather than one second later.
    OnTimerTick();
    resize(1024, 768);
}

// The disconnect keeps subWindowActivated, which deleting sub-windows can emit, from calling
// OnSubWindowActivated on a frame that is being destroyed.
CMainFrame::~CMainFrame()
{
    // Board windows go first: their documents may still talk to the frame while closing.
    disconnect(m_pMdi, nullptr, this, nullptr);
    // Closed windows still waiting for deletion are children too.
    for (CChildFrame* child : findChildren<CChildFrame*>())
        delete child;
}

// ---------------------------------------------------------------------------------------------
// Answers for the current document

tagLAYER CMainFrame::GetLayer(int layer)
{
    // With no session, or a layer index outside 0..LAYER_MAX-1, this returns a default-built
    // tagLAYER.
    if (!m_pCurrentSession || layer < 0 || layer >= LAYER_MAX)
        return {};
    return m_pCurrentSession->GetBoard().GetLayer(layer);
}

// flags[0] carries the question in, and the array carries the answers out, one per layer. Question
// 0 sets all to 1; 1 asks whether the selection has items of this kind on the layer; 2 gives each
// layer's display flag; 3 gives its enable flag. Any other question, or no session, leaves the
// array as it is. Example: with question 2 and layer 0 hidden, flags[0] comes back 0.
void CMainFrame::GetLayerFlags(std::array<std::uint32_t, LAYER_MAX>& flags, int kind)
{
    // The question is read first because the loop overwrites flags[0] with layer 0's answer.
    const std::uint32_t question = flags[0];
    if (question == 0) {
        flags.fill(1);
        return;
    }
    if (!m_pCurrentSession || question > 3)
        return;
    for (int i = 0; i < LAYER_MAX; ++i) {
        std::uint32_t& f = flags[static_cast<std::size_t>(i)];
        if (question == 1) {
            f = m_pCurrentSession->Select().CountLayerItems(i, kind) > 0 ? 1 : 0;
        } else {
            const tagLAYER layer = m_pCurrentSession->GetBoard().GetLayer(i);
            f = question == 2 ? layer.display : layer.enable;
        }
    }
}

// A non-null session that no open window owns is ignored, so m_pCurrentSession only ever points at
// a board with a window or is null. Null is always taken.
void CMainFrame::SetCurrentSession(BoardSession* session)
{
    // Only a board that has its window can be current: the window owns it, and forgets it here
    // before it goes. A board still being opened has none.
    const std::vector<CChildFrame*> open = Children();
    if (session && std::none_of(open.begin(), open.end(),
                                [session](CChildFrame* c) { return &c->Session() == session; }))
        return;
    m_pCurrentSession = session;
}

// ---------------------------------------------------------------------------------------------
// Board windows

CChildFrame* CMainFrame::ActiveChild() const
{
    // Null when no sub-window is active or the active one is not a board window.
    return dynamic_cast<CChildFrame*>(m_pMdi->activeSubWindow());
}

CVELTADoc* CMainFrame::ActiveDocument() const
{
    CChildFrame* child = ActiveChild();
    return child ? child->GetDocument() : nullptr;
}

BoardSession* CMainFrame::ActiveSession() const
{
    CChildFrame* child = ActiveChild();
    return child ? &child->Session() : nullptr;
}

// Uses the area's list order, which is creation order by default. Window-menu numbers, window-list
// ids and FindText's board order all rely on this order.
std::vector<CChildFrame*> CMainFrame::Children() const
{
    std::vector<CChildFrame*> children;
    for (QMdiSubWindow* w : m_pMdi->subWindowList())
        if (auto* child = dynamic_cast<CChildFrame*>(w))
            children.push_back(child);
    return children;
}

// The explicit call updates the current session, menus, combos, caption and panes right away for
// the new board.
void CMainFrame::AddChild(CChildFrame* child)
{
    m_pMdi->addSubWindow(child);
    child->show();
    m_pMdi->setActiveSubWindow(child);
    OnSubWindowActivated(child);
}

void CMainFrame::CloseAllBoards()
{
    // A closed board window leaves the area's list at once; it is deleted later by the event loop.
    // Deleting it here, and with it whatever else waits for deletion, would delete the menus the
    // menu bar gave up when the last board closed, among them the one whose entry (close all,
    // exit) is still being handled.
    for (QMdiSubWindow* active = m_pMdi->activeSubWindow(); active;) {
        if (!active->close())
            break; // the user kept this board
        // When closing leaves no window active but some remain, the next one is activated so the
        // loop goes on with it.
        QMdiSubWindow* next = m_pMdi->activeSubWindow();
        if (!next && !m_pMdi->subWindowList().isEmpty()) {
            m_pMdi->activateNextSubWindow();
            next = m_pMdi->activeSubWindow();
        }
        if (next == active)
            break; // the user kept this board
        active = next;
    }
}

// Clears every board's mark and then marks only the active board, so at most one board is ever
// marked; clearOnly just clears.
void CMainFrame::MarkActiveDocument(bool clearOnly)
{
    for (CChildFrame* child : Children())
        child->SetNewBoardMark(false);
    if (clearOnly)
        return;
    if (CChildFrame* child = ActiveChild())
        child->SetNewBoardMark(true);
}

bool CMainFrame::IsAnyDocumentMarked() const
{
    for (CChildFrame* child : Children())
        if (child->IsNewBoardMarked())
            return true;
    return false;
}

// Reads the flag once and resets it. Later calls give false until ReadAutoSaveFlag loads the
// profile value again.
bool CMainFrame::TakeAutoSaveFlag()
{
    const bool flag = m_bAutoSave;
    m_bAutoSave = false;
    return flag;
}

bool CMainFrame::ReadAutoSaveFlag()
{
    m_bAutoSave = platform::GetProfile().GetInt("FileSave", "AutoSave", 0) != 0;
    return m_bAutoSave;
}

// Runs posted from BoardClosed, by which time the closed window has left the area's list, so
// Children() no longer counts it. When the last board is gone, the flag is reloaded, the menu bar
// switches to the no-board layout and the board's texts are cleared from the panes.
void CMainFrame::OnChildClosed()
{
    if (Children().empty()) {
        ReadAutoSaveFlag();
        m_pCurrentSession = nullptr;
        BuildMenuBar(false);
        // The last board's prompt, coordinates and size go with it.
        statusBar()->clearMessage();
        m_panes[kMessagePane]->setText(Utf8(kReady));
        m_panes[kPositionPane]->clear();
        UpdateStatusPanes();
    }
    UpdateCaption();
}

void CMainFrame::BoardClosed(BoardSession& session)
{
    // Posting with zero delay lets the window finish closing before the child count is checked.
    QTimer::singleShot(0, this, [this] { OnChildClosed(); });
    // The current session is dropped at once, so nothing uses the closing board while the posted
    // call waits.
    if (m_pCurrentSession == &session)
        m_pCurrentSession = nullptr;
}

void CMainFrame::FocusActiveView()
{
    if (CChildFrame* child = ActiveChild(); child && child->GetView())
        child->GetView()->setFocus();
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* child = dynamic_cast<CChildFrame*>(window);
    if (child) {
        m_pCurrentSession = &child->Session();
    } else {
        // The current board stays current while the program is in the background, if it is open.
        const std::vector<CChildFrame*> open = Children();
        if (std::none_of(open.begin(), open.end(),
                         [this](CChildFrame* c) { return &c->Session() == m_pCurrentSession; }))
            m_pCurrentSession = nullptr;
    }
    // The board layout stays as long as any board is open, even while none is active, for example
    // in the background.
    BuildMenuBar(child != nullptr || !Children().empty());
    const bool board = m_pCurrentSession != nullptr;
    // A combo is usable only with a current board and at least one item; SetLayerCombo and
    // SetToolCombo refill and re-enable them later.
    EnableCombo(m_pLayerCombo, board && m_pLayerCombo->count() > 0);
    EnableCombo(m_pTurretCombo, board && m_pTurretCombo->count() > 0);
    UpdateCaption();
    UpdateToolBarStates();
    UpdateStatusPanes();

    // The board window that became active refreshes its lists and restarts its net-file watch.
    ActivateBoardView(child ? child->GetView() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Actions, menus, tool bars

void CMainFrame::CreateActions()
{
    // Makes one frame-owned action per command-table entry and keeps the command id in its data.
    // Keys marked viewKey are not bound here, because the view handles them; BuildMenu only shows
    // their text.
    for (const CommandInfo& info : GetCommandTable()) {
        auto* action = new QAction(Utf8(info.caption), this);
        action->setData(info.id);
        if (info.key[0] && !info.viewKey) {
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(info.key)));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (info.tip[0]) {
            action->setStatusTip(Utf8(info.tip));
            // The tool tip is the caption with its mnemonic mark and ellipsis removed; for example
            // "&Open..." becomes "Open".
            action->setToolTip(QString(Utf8(info.caption)).remove('&').remove("..."));
        }
        // Only the bar toggles and the status-bar command show a check mark; UpdateCommand sets
        // the check from the widget's visibility.
        if (BarOfToggle(info.id) != 0 || info.id == ID_STATUS_BAR)
            action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, id = info.id] { OnCommand(id); });
        m_actions[info.id] = action;
        addAction(action); // shortcuts work whichever menu is shown
    }
    // External tools: Ctrl+F1 to Ctrl+F12.
    for (int id = ID_TOOL_FIRST; id <= ID_TOOL_LAST; ++id) {
        auto* action = new QAction(this);
        action->setData(id);
        action->setShortcut(QKeySequence(QString("Ctrl+F%1").arg(id - ID_TOOL_FIRST + 1)));
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions[id] = action;
        addAction(action);
    }
}

QAction* CMainFrame::Action(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QToolBar* CMainFrame::ToolBar(int barId) const
{
    const auto it = m_toolBars.find(barId);
    return it == m_toolBars.end() ? nullptr : it->second;
}

// Returns the button of the first bar that shows this command's action, or null when the command
// has no action or is on no bar.
QToolButton* CMainFrame::ToolButton(int id) const
{
    for (const auto& [bar, toolBar] : m_toolBars)
        if (QAction* action = Action(id))
            if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action)))
                return button;
    return nullptr;
}

void CMainFrame::CreateToolBars()
{
    const std::map<int, const char*> titles = {{128, "標準"},   {131, "入力"},     {132, "ズーム"},
                                               {133, "レイヤ"}, {134, "タレット"}, {135, "ツール"}};
    // These buttons get a split menu that FillDropDown rebuilds each time it opens.
    const std::vector<int> dropDowns = {ID_GRID_SETTINGS, ID_ZOOM_WHOLE, ID_LAYER_SETTINGS, ID_TOOL_SELECT,
                                        ID_PROJECT};
    for (int barId : kBarOrder) {
        auto* bar = new QToolBar(Utf8(titles.at(barId)), this);
        bar->setObjectName(QString("ToolBar%1").arg(barId));
        bar->setIconSize(QSize(16, 15));
        bar->setProperty("barId", barId);
        for (int id : ToolBarButtons(barId)) {
            // A 0 in a bar's button list stands for a separator.
            if (id == 0) {
                bar->addSeparator();
            } else if (id == ID_LAYER_COMBO || id == ID_TURRET_COMBO) {
                // The combos start disabled until a board fills them. The holder action keeps the
                // combo's id in its data, so EnableCombo can find it and UpdateToolBarStates can
                // skip it.
                auto* combo = new QComboBox(bar);
                combo->setObjectName(QString::number(id));
                combo->setFixedWidth(id == ID_LAYER_COMBO ? 200 : 100);
                combo->setEnabled(false);
                combo->setProperty("comboId", id);
                combo->setMaxVisibleItems(14);
                QAction* holder = bar->addWidget(combo);
                holder->setData(id);
                holder->setEnabled(false);
                (id == ID_LAYER_COMBO ? m_pLayerCombo : m_pTurretCombo) = combo;
                // Only a user's choice emits activated. The item's data, not its index, goes to
                // the session's tool-bar handler. With no active board the choice is dropped,
                // after the focus has been handed back.
                connect(combo, qOverload<int>(&QComboBox::activated), this, [this, id, combo](int index) {
                    m_pFocusKeeper->Chosen(combo);
                    BoardSession* session = ActiveSession();
                    if (!session)
                        return;
                    const int data = combo->itemData(index).toInt();
                    if (id == ID_LAYER_COMBO)
                        session->ToolBar().OnLayerComboCloseUp(data);
                    else
                        session->ToolBar().OnToolComboCloseUp(data);
                });
                // A list closed without a choice: the layer combo's cancel step (the focus goes
                // back to the board either way).
                m_pFocusKeeper->WatchCombo(combo, [this, id] {
                    if (BoardSession* session = ActiveSession(); session && id == ID_LAYER_COMBO)
                        session->ToolBar().OnLayerComboCancel();
                });
            } else {
                QAction* action = Action(id);
                // The command's image becomes the action's icon, so menus and bars share it.
                action->setIcon(QIcon(CommandImage(id)));
                bar->addAction(action);
                if (std::find(dropDowns.begin(), dropDowns.end(), id) != dropDowns.end()) {
                    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
                    // The menu is owned by its button and left empty here; the aboutToShow handler
                    // fills it every time it opens.
                    auto* menu = new QMenu(button);
                    button->setMenu(menu);
                    button->setPopupMode(QToolButton::MenuButtonPopup);
                    connect(menu, &QMenu::aboutToShow, this, [this, id, menu] { FillDropDown(id, menu); });
                }
            }
        }
        m_toolBars[barId] = bar;
    }
    // Two rows: main, tools, input and zoom; then layer and turret.
    addToolBar(Qt::TopToolBarArea, m_toolBars[128]);
    addToolBar(Qt::TopToolBarArea, m_toolBars[135]);
    addToolBar(Qt::TopToolBarArea, m_toolBars[131]);
    addToolBar(Qt::TopToolBarArea, m_toolBars[132]);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_toolBars[133]);
    addToolBar(Qt::TopToolBarArea, m_toolBars[134]);
    ApplyBarStyles();
}

// The gripper setting decides whether bars can be moved. Without flat buttons, a style sheet draws
// raised borders that press in when pressed or checked; flat buttons clear the style sheet.
void CMainFrame::ApplyBarStyles()
{
    const platform::Profile& profile = platform::GetProfile();
    const bool flat = profile.GetInt("Sheet", "FlatButton", 0) != 0;
    const bool gripper = profile.GetInt("Sheet", "BarGrid", 0) != 0;
    for (const auto& [id, bar] : m_toolBars) {
        bar->setMovable(gripper);
        bar->setStyleSheet(flat ? QString()
                                : QString("QToolButton { border: 1px outset palette(mid); "
                                          "border-radius: 2px; padding: 1px; margin: 1px; }"
                                          "QToolButton:pressed, QToolButton:checked "
                                          "{ border-style: inset; }"));
    }
}

// Builds a menu from a layout tree. Id 0 is a separator and a negative id is a submenu, built
// recursively. The recent-file, project and tool ids become markers or placeholders that are
// filled when the menu opens. Any other id reuses the frame's shared action.
QMenu* CMainFrame::BuildMenu(const MenuItemDef& def, QWidget* parent)
{
    auto* menu = new QMenu(Utf8(def.caption), parent);
    for (const MenuItemDef& item : def.items) {
        if (item.id == 0) {
            menu->addSeparator();
        } else if (item.id < 0) {
            QMenu* sub = BuildMenu(item, menu);
            menu->addMenu(sub);
            // A submenu that holds the project placeholder refills its recent projects each time
            // it opens.
            if (std::any_of(item.items.begin(), item.items.end(),
                            [](const MenuItemDef& d) { return d.id == ID_PROJECT_FIRST; }))
                connect(sub, &QMenu::aboutToShow, this, [this, sub] { FillRecentProjectMenu(sub); });
        } else if (item.id == ID_FILE_MRU_FIRST) {
            // The recent boards, rebuilt whenever the menu opens.
            QAction* marker = menu->addSeparator();
            // A hidden separator marks where the recent boards go; its data is how the aboutToShow
            // handler finds it.
            marker->setData(ID_FILE_MRU_FIRST);
            marker->setVisible(false);
        } else if (item.id == ID_PROJECT_FIRST) {
            QAction* placeholder = menu->addAction(Utf8("使用したプロジェクトなし"));
            placeholder->setData(ID_PROJECT_FIRST);
            placeholder->setEnabled(false);
        } else if (item.id == ID_TOOL_FIRST) {
            QAction* marker = menu->addAction(Utf8("外部プログラム"));
            marker->setData(ID_TOOL_FIRST);
            marker->setEnabled(false);
        } else if (QAction* action = Action(item.id)) {
            // The shortcut shows after a tab, bound or handled by the view.
            const CommandInfo* info = FindCommand(item.id);
            // View-handled keys are not real shortcuts, so the key text goes after a tab in the
            // caption. This changes the shared action's text for bars and tips as well.
            if (info && info->key[0] && info->viewKey)
                action->setText(
                    Utf8(info->caption) + "\t" +
                    QKeySequence(QString::fromLatin1(info->key)).toString(QKeySequence::NativeText));
            menu->addAction(action);
        }
    }
    // The handler runs in order: recent boards, external tools and window list first, then the
    // states of all entries, and the owner-draw painter last, so the painter sees final texts and
    // states.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Rebuild the dynamic parts, then the states, as the update handlers did.
        const QList<QAction*> actions = menu->actions();
        for (QAction* a : actions) {
            // Only the hidden recent-file marker starts the rebuild below, so a menu without it
            // skips this work.
            if (IdOf(a) != ID_FILE_MRU_FIRST || !a->isSeparator())
                continue;
            // Last time's entries carry the mruEntry property. They are found in the snapshot
            // taken before anything was removed.
            for (QAction* old : actions)
                if (old->property("mruEntry").toBool()) {
                    menu->removeAction(old);
                    old->deleteLater();
                }
            CRecentFileList& recent = m_recent.RecentFiles();
            recent.ReadList();
            const qsizetype at = actions.indexOf(a);
            // The insertion point is the first action after the marker that is not an old entry,
            // found in the snapshot. Example: marker, old1, old2, Exit gives Exit, and a null
            // point appends at the end.
            QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
            while (before && before->property("mruEntry").toBool()) {
                const qsizetype next = actions.indexOf(before) + 1;
                before = next < actions.size() ? actions[next] : nullptr;
            }
            if (recent.GetCount() == 0) {
                auto* none = new QAction(Utf8("最近使ったファイル"), menu);
                none->setProperty("mruEntry", true);
                none->setEnabled(false);
                menu->insertAction(before, none);
            }
            for (int i = 0; i < recent.GetCount(); ++i) {
                // Mnemonic digits run 1 to 9 and then 0 for the tenth entry, since (i+1)%10 wraps.
                // Ampersands in names are doubled so they are not read as mnemonics.
                auto* entry = new QAction(QString("&%1 ").arg((i + 1) % 10) +
                                              Cp932ToQString(recent.GetDisplayName(i)).replace("&", "&&"),
                                          menu);
                entry->setData(ID_FILE_MRU_FIRST + i);
                entry->setProperty("mruEntry", true);
                connect(entry, &QAction::triggered, this, [this, i] { OnCommand(ID_FILE_MRU_FIRST + i); });
                menu->insertAction(before, entry);
            }
        }
        // The tool list is filled only in a menu with a tool-range entry, and the window list only
        // in a menu that has the tile command.
        if (std::any_of(actions.begin(), actions.end(),
                        [](QAction* x) { return IdOf(x) >= ID_TOOL_FIRST && IdOf(x) <= ID_TOOL_LAST; }))
            FillToolsMenu(menu);
        if (std::any_of(actions.begin(), actions.end(), [](QAction* x) { return IdOf(x) == ID_WINDOW_TILE; }))
            FillWindowList(menu);
        CGfxPopupMenu::UpdateCommandStates(
            menu, [this](int id, QAction* action) { return UpdateCommand(id, action); });
        m_pPainter->MakeOwnerDraw(menu);
    });
    return menu;
}

// Makes a new painter in the chosen style and loads the images of these bars. Clearing
// m_bMenuBuilt forces BuildMenuBar to rebuild even an unchanged layout, so every menu picks up the
// new painter.
void CMainFrame::ReloadMenuLook()
{
    const bool flat = platform::GetProfile().GetInt("Sheet", "MenuStyle", 0) != 0;
    m_pPainter = std::make_unique<CGfxPopupMenu>(flat, nullptr);
    for (int bar : {128, 135, 131, 132, 136, 134, 133})
        m_pPainter->LoadToolBar(bar);
    if (m_bMenuBuilt) {
        m_bMenuBuilt = false;
        BuildMenuBar(m_bMenuBoard);
    }
}

// Does nothing when the wanted layout is already built. Old menus are deleted later rather than
// now, because the entry that led here may still be handling its click.
void CMainFrame::BuildMenuBar(bool board)
{
    if (m_bMenuBuilt && m_bMenuBoard == board)
        return;
    m_bMenuBuilt = true;
    m_bMenuBoard = board;
    QMenuBar* bar = menuBar();
    for (QAction* a : bar->actions())
        if (QMenu* m = a->menu())
            m->deleteLater();
    bar->clear();
    // Layout 129 is used while a board is open and 128 when none is.
    for (const MenuItemDef& top : GetMenuLayout(board ? 129 : 128))
        bar->addMenu(BuildMenu(top, bar));
}

// Removes every project entry, including the placeholder, before the list is read again. The work
// folder falls back to the current directory when it is empty or just a backslash. Entries are
// capped at the size of the project id range.
void CMainFrame::FillRecentProjectMenu(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (IdOf(a) >= ID_PROJECT_FIRST && IdOf(a) <= ID_PROJECT_LAST) {
            menu->removeAction(a);
            a->deleteLater();
        }
    CRecentFileList& projects = m_recent.RecentProjects();
    projects.ReadList();
    std::string folder = platform::GetProfile().GetString("Sheet", "WorkFolder");
    if (folder.empty() || folder == "\\")
        folder = QStringToCp932(QDir::currentPath()).value_or(std::string());
    for (int i = 0; i < projects.GetCount() && i <= ID_PROJECT_LAST - ID_PROJECT_FIRST; ++i) {
        auto* item = menu->addAction(Cp932ToQString(RecentProjectMenuText(i, projects.GetEntry(i), folder)));
        item->setData(ID_PROJECT_FIRST + i);
        connect(item, &QAction::triggered, this, [this, i] { OnCommand(ID_PROJECT_FIRST + i); });
    }
    if (projects.GetCount() == 0) {
        QAction* none = menu->addAction(Utf8("使用したプロジェクトなし"));
        none->setData(ID_PROJECT_FIRST);
        none->setEnabled(false);
    }
    m_pPainter->MakeOwnerDraw(menu);
}

// Entries from an earlier open, including their separator, carry windowEntry and are removed
// first. Only entries 1 to 9 get a mnemonic digit. UpdateCommand checks the entry that belongs to
// the active board.
void CMainFrame::FillWindowList(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->property("windowEntry").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const std::vector<CChildFrame*> children = Children();
    if (children.empty())
        return;
    menu->addSeparator()->setProperty("windowEntry", true);
    for (std::size_t i = 0; i < children.size() && static_cast<int>(i) <= kWindowListLast - kWindowListFirst;
         ++i) {
        const int number = static_cast<int>(i) + 1;
        // Ampersands in board titles are doubled so they are not read as mnemonics.
        const QString title = children[i]->windowTitle().replace("&", "&&");
        auto* entry = menu->addAction(number <= 9 ? QString("&%1 %2").arg(number).arg(title)
                                                  : QString("%1 %2").arg(number).arg(title));
        entry->setData(kWindowListFirst + static_cast<int>(i));
        entry->setProperty("windowEntry", true);
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this,
                [this, id = kWindowListFirst + static_cast<int>(i)] { OnCommand(id); });
    }
}

// Removes every tool-range action and remembers the action after the last one as the insertion
// point. Only actions the menu owns, such as its placeholder, are deleted; frame-owned actions
// that carry Ctrl+F shortcuts are only removed from this menu.
void CMainFrame::FillToolsMenu(QMenu* menu)
{
    QAction* before = nullptr;
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const int id = IdOf(actions[i]);
        if (id >= ID_TOOL_FIRST && id <= ID_TOOL_LAST) {
            before = i + 1 < actions.size() ? actions[i + 1] : nullptr;
            menu->removeAction(actions[i]);
            if (actions[i]->parent() == menu)
                actions[i]->deleteLater();
        }
    }
    bool any = false;
    // Only tools with a non-empty name are listed, each with its shortcut text after a tab. If
    // none qualifies, a disabled placeholder takes their place.
    for (int i = 0; i < EXTERNAL_TOOL_COUNT; ++i) {
        const std::string name = ExternalToolName(GetExtProg(i));
        if (name.empty())
            continue;
        auto* item = new QAction(Cp932ToQString(name) + QString("\tCtrl+F%1").arg(i + 1), menu);
        item->setData(ID_TOOL_FIRST + i);
        connect(item, &QAction::triggered, this, [this, i] { OnCommand(ID_TOOL_FIRST + i); });
        menu->insertAction(before, item);
        any = true;
    }
    if (!any) {
        auto* item = new QAction(Utf8("外部プログラム"), menu);
        item->setData(ID_TOOL_FIRST);
        item->setEnabled(false);
        menu->insertAction(before, item);
    }
}

// Empties the menu and fills it again each time it opens. The zoom button gets a fixed list of
// shared actions and the project button gets its recent projects. For any other button the
// session's tool-bar logic calls back ShowDropDownMenu while m_pDropDownTarget points here, so its
// entries land in this menu. The target is reset afterwards, so later calls pop up a menu of their
// own.
void CMainFrame::FillDropDown(int buttonId, QMenu* menu)
{
    menu->clear();
    if (buttonId == ID_ZOOM_WHOLE) {
        for (int id :
             std::initializer_list<int>{ID_ZOOM_WHOLE, ID_SHOW_RANGE1, ID_SHOW_RANGE2, 0, ID_SET_WHOLE_RANGE,
                                        ID_SET_RANGE1, ID_SET_RANGE2, ID_CLEAR_RANGES}) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(Action(id));
        }
        CGfxPopupMenu::UpdateCommandStates(menu, [this](int id, QAction* a) { return UpdateCommand(id, a); });
    } else if (buttonId == ID_PROJECT) {
        FillRecentProjectMenu(menu);
    } else if (BoardSession* session = ActiveSession()) {
        m_pDropDownTarget = menu;
        session->ToolBar().OnToolBarDropDown(buttonId);
        m_pDropDownTarget = nullptr;
    }
    m_pPainter->MakeOwnerDraw(menu);
}

// With a target set, this adds entries to it. Otherwise it builds a temporary menu, shows it
// modally under the button (or at the cursor when the button is hidden) and deletes it when exec
// returns.
void CMainFrame::ShowDropDownMenu(int buttonId, const MenuData& data, int images)
{
    (void)images; // every command's image is known to the painter
    QMenu* menu = m_pDropDownTarget;
    std::unique_ptr<QMenu> own;
    if (!menu) {
        own = std::make_unique<QMenu>(this);
        menu = own.get();
    }
    for (const MenuEntry& entry : data) {
        if (entry.separator || entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(Cp932ToQString(entry.text));
        a->setData(entry.id);
        // An entry is made checkable only when it is checked, so unchecked entries show no check
        // box.
        a->setCheckable(entry.checked);
        a->setChecked(entry.checked);
        a->setEnabled(entry.enabled);
        connect(a, &QAction::triggered, this, [this, id = entry.id] { OnCommand(id); });
    }
    if (own) {
        m_pPainter->MakeOwnerDraw(menu);
        QToolButton* button = ToolButton(buttonId);
        const QPoint at =
            button && button->isVisible() ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
        menu->exec(at);
    }
}

// The tool-select button takes the command's action as its default, so it shows the last tool's
// icon and clicking it runs that tool. The icon is loaded only when the action has none yet.
void CMainFrame::SetToolButton(int id)
{
    QToolButton* button = ToolButton(ID_TOOL_SELECT);
    QAction* action = Action(id);
    if (!button || !action)
        return;
    if (action->icon().isNull())
        action->setIcon(QIcon(CommandImage(id)));
    button->setDefaultAction(action);
    UpdateCommand(id, action);
}

// Decides a command's state in this order: bar toggles, status bar, always-enabled commands,
// recent files, projects, tools, window list, then the view, then the document. The first match
// wins. The result goes to the action when there is one and is also returned, because OnCommand
// uses it as a gate.
bool CMainFrame::UpdateCommand(int id, QAction* action)
{
    CChildFrame* child = ActiveChild();
    BoardSession* doc = child ? &child->Session() : nullptr;
    bool enabled = false;
    bool checked = false;
    if (const int bar = BarOfToggle(id)) {
        enabled = true;
        checked = ToolBar(bar)->isVisible();
    } else if (id == ID_STATUS_BAR) {
        enabled = true;
        checked = statusBar()->isVisible();
    } else if (IsAlwaysEnabled(id)) {
        enabled = true;
    } else if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
        enabled = true;
    } else if (id >= ID_PROJECT_FIRST && id <= ID_PROJECT_LAST) {
        // Entries past the first are always enabled. The first stays disabled only when it already
        // was, as the placeholder is, and no recent project exists.
        enabled = action->isEnabled() || id != ID_PROJECT_FIRST || m_recent.RecentProjects().GetCount() > 0;
    } else if (id >= ID_TOOL_FIRST && id <= ID_TOOL_LAST) {
        // A tool command is enabled only while its entry has a non-empty name.
        enabled = !ExternalToolName(GetExtProg(id - ID_TOOL_FIRST)).empty();
    } else if (id >= kWindowListFirst && id <= kWindowListLast) {
        const std::vector<CChildFrame*> children = Children();
        // An index past the current board count disables the entry. The active board's entry is
        // checked.
        const std::size_t index = static_cast<std::size_t>(id - kWindowListFirst);
        enabled = index < children.size();
        checked = enabled && children[index] == child;
    } else if (ViewCommands* view = ViewOf(child); view && view->OnUpdateViewCommand(id, enabled, checked)) {
        // the view decided
    } else if (doc) {
        switch (id) {
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
        case ID_CLOSE:
        case ID_CLOSE_ALL:
        case ID_SAVE_ALL:
        case ID_WINDOW_CASCADE:
        case ID_WINDOW_TILE:
        case ID_WINDOW_ARRANGE:
        case ID_GRID_SETTINGS:
        case ID_TOOL_SELECT: // its drop-down does the work
            enabled = true;
            break;
        case ID_FIND:
            enabled = true;
            break;
        case ID_REGISTER_PART:
            enabled = doc->PartIn().CanRegisterPart();
            break;

        case ID_FIND_NEXT:
            // Find-next is offered only once a search text has been stored in the profile.
            enabled = !platform::GetProfile().GetString("Find", "Find1").empty();
            break;
        case ID_EDIT_UNDO:
            enabled = doc->Undo().CanUndo();
            break;
        case ID_EDIT_REDO:
            enabled = doc->Undo().CanRedo();
            break;
        case ID_GRID_OFF:
            enabled = true;
            checked = !doc->GetBoard().IsGridShown();
            break;

        // CAM output and input
        case ID_CAM_DATA_OUTPUT:
        case ID_CAM_DATA_INPUT:
            enabled = true;
            break;
        default:
            // The child's own handler is asked first; when it does not claim the id, only the grid
            // and pattern ranges are enabled and the rest stay disabled.
            if (child->UpdateDocumentCommand(id, enabled))
                break;
            // Commands of dialogs and view input that are not there yet stay disabled.
            enabled = (id >= ID_GRID_FIRST && id <= ID_GRID_LAST) ||
                      (id >= ID_PATTERN_FIRST && id <= ID_PATTERN_LAST);
            break;
        }
    }
    if (action) {
        action->setEnabled(enabled);
        // A checked state makes any action checkable, but an action is never made uncheckable
        // here.
        if (action->isCheckable() || checked) {
            action->setCheckable(true);
            action->setChecked(checked);
        }
    }
    return enabled;
}

// Separators and the combo holders are skipped. The tool-select button's current default action is
// refreshed too. Every shortcut-bearing action is updated as well, since a disabled QAction does
// not fire its shortcut.
void CMainFrame::UpdateToolBarStates()
{
    for (const auto& [barId, bar] : m_toolBars)
        for (QAction* action : bar->actions())
            if (const int id = IdOf(action);
                id != 0 && id != ID_LAYER_COMBO && id != ID_TURRET_COMBO && !action->isSeparator())
                UpdateCommand(id, action);
    // The tool the tool-select button runs now.
    if (QToolButton* button = ToolButton(ID_TOOL_SELECT); button && button->defaultAction())
        UpdateCommand(IdOf(button->defaultAction()), button->defaultAction());
    // Shortcuts of commands that are on no bar follow their state too.
    for (const auto& [id, action] : m_actions)
        if (!action->shortcut().isEmpty())
            UpdateCommand(id, action);
}

void CMainFrame::OnCommand(int id)
{
    // The state is refreshed first and disabled commands are dropped, except the status-bar
    // toggle. Ids with no frame action, such as recent-file and window-list entries, skip this
    // check.
    if (QAction* action = Action(id); action && !UpdateCommand(id, action) && id != ID_STATUS_BAR)
        return;
    CChildFrame* child = ActiveChild();
    BoardSession* doc = child ? &child->Session() : nullptr;
    if (const int bar = BarOfToggle(id)) {
        ToolBar(bar)->setVisible(!ToolBar(bar)->isVisible());
        return;
    }
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
        m_recent.OpenRecentFile(id - ID_FILE_MRU_FIRST);
        return;
    }
    // The auto-save flag is reloaded before a project opens. Entries are read by a 1-based key;
    // for example ID_PROJECT_FIRST+2 reads "File3", and an empty entry does nothing.
    if (id >= ID_PROJECT_FIRST && id <= ID_PROJECT_LAST) {
        ReadAutoSaveFlag();
        const std::string entry = platform::GetProfile().GetString(
            "Project File List", platform::Format("File%d", id - ID_PROJECT_FIRST + 1));
        if (!entry.empty()) {
            m_project.SetProjectPath(entry);
            m_project.OpenCurrentProject();
        }
        return;
    }
    if (id >= ID_TOOL_FIRST && id <= ID_TOOL_LAST) {
        RunExternalTool(id);
        return;
    }
    if (id >= kWindowListFirst && id <= kWindowListLast) {
        const std::vector<CChildFrame*> children = Children();
        if (const std::size_t index = static_cast<std::size_t>(id - kWindowListFirst);
            index < children.size())
            m_pMdi->setActiveSubWindow(children[index]);
        return;
    }
    // The view gets the first chance at any command past the frame's own id ranges.
    if (ViewCommands* view = ViewOf(child); view && view->OnViewCommand(id))
        return;
    switch (id) {
    case ID_FILE_NEW:
        m_files.OnFileNew();
        return;
    case ID_FILE_OPEN:
        m_files.OnFileOpen();
        return;
    case ID_FILE_PRINT_SETUP:
        m_files.OnFilePrintSetup();
        return;
    case ID_APP_EXIT:
        close();
        return;
    case ID_APP_ABOUT:
        OnAbout();
        return;
    case ID_ENVIRONMENT:
        RunEnvironmentSheet();
        return;
    case ID_PROJECT:
        m_files.OnProject();
        return;
    case ID_HOME_PAGE:
        OpenWebLink(false);
        return;
    case ID_SUPPORT_PAGE:
        OpenWebLink(true);
        return;
    case ID_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return;
    case ID_CLOSE:
        if (child)
            child->close();
        return;
    case ID_CLOSE_ALL:
        CloseAllBoards();
        return;
    case ID_SAVE_ALL:
        for (CChildFrame* c : Children())
            c->RunDocumentCommand(ID_FILE_SAVE);
        return;
    case ID_WINDOW_CASCADE:
        m_pMdi->cascadeSubWindows();
        return;
    case ID_WINDOW_TILE:
        m_pMdi->tileSubWindows();
        return;
    case ID_WINDOW_ARRANGE:
        // Arrange is accepted but does nothing.
        return;
    default:
        break;
    }
    // From here on a document is needed. The child's handler runs first, and the frame's fallbacks
    // below only run for ids it does not take.
    if (!doc || child->RunDocumentCommand(id))
        return;
    switch (id) {
    case ID_FIND:
    case ID_FIND_NEXT:
        FindText(id == ID_FIND_NEXT);
        return;
    case ID_REGISTER_PART:
        doc->PartIn().OnRegisterPart();
        return;
    case ID_EDIT_UNDO:
        doc->Undo().OnEditUndo();
        return;
    case ID_EDIT_REDO:
        doc->Undo().OnEditRedo();
        return;
    case ID_GRID_SETTINGS:
        doc->ToolBar().OnGridSettings();
        return;
    case ID_GRID_OFF:
        doc->ToolBar().OnGridOff();
        return;
    default:
        // Grid and pattern list entries come in ranges, and each handler gets the full command id.
        if (id >= ID_GRID_FIRST && id <= ID_GRID_LAST)
            doc->ToolBar().OnGridList(id);
        else if (id >= ID_PATTERN_FIRST && id <= ID_PATTERN_LAST)
            doc->ToolBar().OnLayerPattern(id);
        return;
    }
}

// Runs the command later from the event loop. The QPointer drops the call when the frame is gone
// by then.
void CMainFrame::PostCommand(int id)
{
    QPointer<CMainFrame> frame = this;
    QMetaObject::invokeMethod(
        this,
        [frame, id] {
            if (frame)
                frame->OnCommand(id);
        },
        Qt::QueuedConnection);
}

// Gives a pop-up menu built elsewhere the same command states and drawing that the frame's own
// menus get.
void CMainFrame::PreparePopupMenu(QMenu& menu)
{
    CGfxPopupMenu::UpdateCommandStates(&menu, [this](int id, QAction* a) { return UpdateCommand(id, a); });
    m_pPainter->MakeOwnerDraw(&menu);
}

// ID_FIND opens the dialog first and stops if it is cancelled; find-next searches again straight
// away. A hit ends the search, and so does a miss while SelectItem is set.
void CMainFrame::FindText(bool next)
{
    BoardSession* doc = ActiveSession();
    if (!doc)
        return;
    if (!next) {
        CDlgFind dialog(*this, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    const platform::Profile& profile = platform::GetProfile();
    if (doc->TextFind().FindString(next) || profile.GetInt("Find", "SelectItem", 0) != 0)
        return;
    // A miss goes on through the other boards, each from its start, back to the first one.
    const std::vector<CChildFrame*> children = Children();
    if (profile.GetInt("Find", "AllSheet", 1) != 0 && children.size() > 1) {
        QMdiSubWindow* first = m_pMdi->activeSubWindow();
        // At most one pass over the other boards. Each is searched from its start, and the pass
        // ends early when activation wraps back to the first board.
        for (std::size_t i = 1; i < children.size(); ++i) {
            m_pMdi->activateNextSubWindow();
            if (m_pMdi->activeSubWindow() == first)
                break;
            if (BoardSession* other = ActiveSession(); other && other->TextFind().FindString(false))
                return;
        }
        // When no other board has a hit, the board where the search began becomes active again.
        m_pMdi->setActiveSubWindow(first);
    }
    std::string text = profile.GetString("Find", "Find1");
    // Trailing spaces are trimmed so the message shows the search text without them.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    platform::MessageBox(text + _J(" は見つかりません"), platform::GetAppCaption(),
                         MB_OK | MB_ICONINFORMATION);
}

// Runs only while a board is open. A leading asterisk and the surrounding blanks are removed from
// the stored entry before it is used.
void CMainFrame::RunExternalTool(int id)
{
    if (Children().empty())
        return;
    const int index = id - ID_TOOL_FIRST;
    std::string entry = GetExtProg(index);
    if (!entry.empty() && entry.front() == '*')
        entry.erase(0, 1);
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t'))
        entry.pop_back();
    while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t'))
        entry.erase(0, 1);
    if (entry.empty()) {
        // Two empty entries have built-in actions: close the board, next board.
        if (id == 110) {
            if (CChildFrame* child = ActiveChild())
                child->close();
        } else if (id == 112) {
            m_pMdi->activateNextSubWindow();
        }
        return;
    }
    // A program (with its arguments) runs; any other file opens in its associated program.
    const QString text = Cp932ToQString(entry);
    // The text is split like a command line. If its first word is an executable file, or a program
    // found on the search path, it starts detached with the rest as arguments. Otherwise the whole
    // text is opened as a local file. Any failure beeps and shows a warning.
    const QStringList words = QProcess::splitCommand(text);
    const QFileInfo first(words.isEmpty() ? QString() : words.front());
    const bool program = !words.isEmpty() && ((first.isExecutable() && !first.isDir()) ||
                                              !QStandardPaths::findExecutable(words.front()).isEmpty());
    const bool ok = program ? QProcess::startDetached(words.front(), words.mid(1))
                            : QDesktopServices::openUrl(QUrl::fromLocalFile(text));
    if (!ok) {
        QApplication::beep();
        QMessageBox::warning(this, "VELTA", Utf8("実行できません\n %1").arg(text));
    }
}

// The support page is the home page with "bbs/" appended; if no browser takes the link, the
// program beeps.
void CMainFrame::OpenWebLink(bool support)
{
    QString address = kHomePage;
    if (support)
        address += "bbs/";
    if (!QDesktopServices::openUrl(QUrl(address)))
        QApplication::beep();
}

void CMainFrame::OnAbout()
{
    QMessageBox box(this);
    box.setWindowTitle(Utf8("VELTA のバージョン情報"));
    box.setIconPixmap(QPixmap::fromImage(ProgramIconImage(48)));
    box.setText(
        Utf8("VELTA Version %1\nプリント基板レイアウトエディタ").arg(QApplication::applicationVersion()));
    box.exec();
}

// ---------------------------------------------------------------------------------------------
// Combos and status bar

namespace {

// Items keep their data values, which the activated handler passes on. An index of -1 leaves no
// item selected, as setCurrentIndex allows.
void FillCombo(QComboBox* combo, const ComboData& data)
{
    combo->clear();
    for (const ComboEntry& entry : data.entries)
        combo->addItem(Cp932ToQString(entry.text), entry.data);
    combo->setCurrentIndex(data.selected);
}

} // namespace

void CMainFrame::EnableCombo(QComboBox* combo, bool enabled)
{
    // The bar's holder action decides the combo's state whenever the bar is shown.
    for (const auto& [barId, bar] : m_toolBars)
        for (QAction* action : bar->actions())
            if (IdOf(action) == combo->property("comboId").toInt())
                action->setEnabled(enabled);
    combo->setEnabled(enabled);
}

void CMainFrame::SetLayerCombo(const ComboData& combo)
{
    FillCombo(m_pLayerCombo, combo);
    // A combo is enabled exactly when it has entries.
    EnableCombo(m_pLayerCombo, !combo.entries.empty());
}

void CMainFrame::SetToolCombo(const ComboData& combo)
{
    FillCombo(m_pTurretCombo, combo);
    EnableCombo(m_pTurretCombo, !combo.entries.empty());
}

void CMainFrame::SelectLayerComboItem(int index)
{
    // A change by index does not emit activated, so it does not call back into the session's
    // handlers.
    m_pLayerCombo->setCurrentIndex(index);
}

void CMainFrame::SelectToolComboItem(int index)
{
    m_pTurretCombo->setCurrentIndex(index);
}

// Pane 0 stretches on the left and the rest are permanent panes on the right. The names become
// object names.
void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    const char* names[kPaneCount] = {"message", "blank",  "SheetSize", "Kana", "Caps",
                                     "Num",     "Scroll", "Date",      "Time"};
    for (int i = 0; i < kPaneCount; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(names[i]);
        if (i == 0) {
            bar->addWidget(label, 1);
            label->setText(Utf8(kReady));
        } else {
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            bar->addPermanentWidget(label);
        }
        m_panes.push_back(label);
    }
    // The message and the coordinate panes give way at narrow widths (their text is cut); the
    // fixed panes keep their widths, and the window keeps the width they need (below), so that no
    // two panes ever overlap.
    for (int i : {0, 1})
        m_panes[static_cast<std::size_t>(i)]->setMinimumWidth(1);
    const QFontMetrics metrics(bar->font());
    // The sheet-size pane is kept wide enough for fifteen digit widths in the status bar's font.
    m_panes[kSheetSizePane]->setMinimumWidth(15 * metrics.horizontalAdvance('8'));
    for (int i : {3, 4, 5, 6})
        m_panes[static_cast<std::size_t>(i)]->setMinimumWidth(metrics.horizontalAdvance("SCRL") + 8);
    // Prompts of the menus and buttons go into the first pane.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
        m_panes[kMessagePane]->setText(message.isEmpty() ? Utf8(kReady) : message);
    });
}

bool CMainFrame::IsStatusBarVisible() const
{
    return statusBar()->isVisible();
}

// Pane numbers outside 0..8 are ignored here, and StatusPaneText gives an empty string for them.
void CMainFrame::SetStatusPaneText(int pane, const QString& text)
{
    if (pane >= 0 && pane < kPaneCount)
        m_panes[static_cast<std::size_t>(pane)]->setText(text);
}

QString CMainFrame::StatusPaneText(int pane) const
{
    return pane >= 0 && pane < kPaneCount ? m_panes[static_cast<std::size_t>(pane)]->text() : QString();
}

// Holding Shift shows the user origin instead of the board size. The scroll pane shows "SCRL" only
// while scroll lock is on.
void CMainFrame::UpdateStatusPanes()
{
    QLabel* size = m_panes[kSheetSizePane];
    if (!m_pCurrentSession) {
        size->clear();
        size->setEnabled(false);
    } else {
        size->setEnabled(true);
        const bool shift = QApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
        const CDSize board = m_pCurrentSession->GetBoard().GetBoardSize();
        const CDPoint origin = m_pCurrentSession->GetBoard().GetUserOrigin();
        size->setText(QString::fromStdString(shift ? FormatSheetSizeText(origin.x, origin.y, true)
                                                   : FormatSheetSizeText(board.cx, board.cy, false)));
    }
    m_panes[kScrollPane]->setText(IsScrollLockOn() ? "SCRL" : QString());
    // Date and time in the user's form; numbers elsewhere stay in the "C" form.
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    m_panes[kDatePane]->setText(locale.toString(now.date(), QLocale::ShortFormat));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Drops the time-zone part of the locale's long time format; for example "HH:mm:ss t" becomes
    // "HH:mm:ss".
    timeFormat.remove('t');
    m_panes[kTimePane]->setText(now.time().toString(timeFormat.trimmed()));
    // The window is never narrower than the fixed panes (whose widths follow their texts).
    const int fixedPanes = statusBar()->minimumSizeHint().width();
    if (minimumWidth() != fixedPanes)
        setMinimumWidth(fixedPanes);
}

void CMainFrame::OnTimerTick()
{
    UpdateStatusPanes();
}

// ---------------------------------------------------------------------------------------------
// Window position, bars, environment sheet

void CMainFrame::ShowAtStartup(bool shiftHeld)
{
    platform::Profile& profile = platform::GetProfile();
    const std::optional<WindowPlacement> placement =
        ParseWindowPos(profile.GetString("Settings", "WindowPos"));
    bool maximised = false;
    if (placement) {
        // The stored right and bottom edges are exclusive while QRect's are inclusive, hence the
        // minus one.
        QRect rect(QPoint(placement->left, placement->top),
                   QPoint(placement->right - 1, placement->bottom - 1));
        // A rectangle off the present screens moves onto the screen it overlaps most and shrinks to fit.
        QScreen* best = QGuiApplication::primaryScreen();
        int bestArea = 0;
        // The screen with the largest overlap wins; with no overlap at all, the primary screen is
        // used.
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect overlap = screen->availableGeometry().intersected(rect);
            if (overlap.width() * overlap.height() > bestArea) {
                bestArea = overlap.width() * overlap.height();
                best = screen;
            }
        }
        if (best) {
            const QRect area = best->availableGeometry();
            if (!area.contains(rect)) {
                rect.setWidth(std::min(rect.width(), area.width()));
                rect.setHeight(std::min(rect.height(), area.height()));
                // Shrinks to fit, then moves inside. Example: an area 1920 wide from 0 and a rect
                // 800 wide at left 1500 moves to left 1120 (1919 - 800 + 1).
                rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
                rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
            }
        }
        setGeometry(rect);
        // The window is maximised if it was saved maximised, or saved minimised with
        // restore-to-maximised set.
        maximised = placement->showCmd == SW_SHOWMAXIMIZED ||
                    (placement->showCmd == SW_SHOWMINIMIZED && (placement->flags & WPF_RESTORETOMAXIMIZED));
    }
    // The bar layout is restored only in the format SavePlacement writes (BarVer 1). Holding Shift
    // at startup skips it.
    if (!shiftHeld && profile.GetInt("Settings", "BarVer", 0) == 1) {
        std::vector<std::uint8_t> state;
        if (profile.GetBinary("ToolBar", "State", state))
            restoreState(QByteArray(reinterpret_cast<const char*>(state.data()),
                                    static_cast<qsizetype>(state.size())));
    }
    if (maximised)
        showMaximized();
    else
        show();
}

// Nothing is saved while the window is minimised. When maximised, the normal geometry is stored
// with the maximised flags, and the edges are written back in the exclusive form ShowAtStartup
// expects.
void CMainFrame::SavePlacement()
{
    if (isMinimized())
        return;
    platform::Profile& profile = platform::GetProfile();
    const QByteArray state = saveState();
    profile.SetBinary("ToolBar", "State", std::vector<std::uint8_t>(state.begin(), state.end()));
    profile.SetInt("Settings", "BarVer", 1);
    WindowPlacement w;
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    w.flags = isMaximized() ? WPF_RESTORETOMAXIMIZED : 0;
    w.showCmd = isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    w.minX = w.minY = w.maxX = w.maxY = -1;
    w.left = normal.left();
    w.top = normal.top();
    w.right = normal.right() + 1;
    w.bottom = normal.bottom() + 1;
    profile.SetString("Settings", "WindowPos", FormatWindowPos(w));
    profile.Flush();
}

// Gives the position of the stored page in the list, or 1 when it is missing. Example: with {154,
// 166, 167, ...} a stored 167 gives 2 and an unknown page gives 1.
int CMainFrame::EnvironmentStartIndex(const std::vector<int>& pageIds, int storedPage)
{
    const auto it = std::find(pageIds.begin(), pageIds.end(), storedPage);
    return it != pageIds.end() ? static_cast<int>(it - pageIds.begin()) : 1;
}

std::vector<int> CMainFrame::EnvironmentPageIds() const
{
    std::vector<int> ids = {154, 166, 167, 171, 178, 153};
    // This page appears only while a board is active.
    if (ActiveDocument())
        ids.push_back(156);
    return ids;
}

// Snapshots the settings first, so after an accepted sheet only the parts whose settings changed
// are reapplied. The last page shown is stored even when the sheet is cancelled. The scroll-lock
// state from before the sheet is set again.
void CMainFrame::RunEnvironmentSheet()
{
    platform::Profile& profile = platform::GetProfile();
    const int flat = profile.GetInt("Sheet", "FlatButton", 0);
    const int gripper = profile.GetInt("Sheet", "BarGrid", 0);
    const int fullPath = profile.GetInt("Sheet", "FullPath", 1);
    const int menuStyle = profile.GetInt("Sheet", "MenuStyle", 0);
    const int cursor = profile.GetInt("Sheet", "Cursor", 0);
    const int autoSave = profile.GetInt("FileSave", "AutoSave", 0);
    const bool scrollLock = IsScrollLockOn();

    RecentListHooks hooks;
    // These hooks let the sheet write, resize and clear the recent board and project lists through
    // the frame.
    hooks.writeLists = [this] {
        m_recent.WriteRecentList(false);
        m_recent.WriteRecentList(true);
    };
    hooks.resize = [this](int files, int projects) {
        m_recent.ResizeRecentList(false, files);
        m_recent.ResizeRecentList(true, projects);
    };
    hooks.clearList = [this](bool projects) { m_recent.ClearRecentList(projects); };
    BoardSession* session = ActiveSession();
    CEnvironmentSheet sheet(EnvironmentPageIds(), *this, this, session ? &session->TableEdit() : nullptr,
                            hooks);
    sheet.SetStartIndex(
        EnvironmentStartIndex(EnvironmentPageIds(), profile.GetInt("Settings", "EnvPage", 154)));
    const bool ok = sheet.exec() == QDialog::Accepted;
    profile.SetInt("Settings", "EnvPage", sheet.CurrentPageId());
    if (ok) {
        sheet.ApplyLayerPage();
        m_nZoomPercent = profile.GetInt("Sheet", "ZoomAspect", 20);
        if (flat != profile.GetInt("Sheet", "FlatButton", 0) ||
            gripper != profile.GetInt("Sheet", "BarGrid", 0))
            ApplyBarStyles();
        if (fullPath != profile.GetInt("Sheet", "FullPath", 1))
            for (CChildFrame* child : Children())
                child->RefreshTitle();
        if (cursor != profile.GetInt("Sheet", "Cursor", 0))
            for (CChildFrame* child : Children())
                child->GetView()->ApplyCursorSetting();
        if (menuStyle != profile.GetInt("Sheet", "MenuStyle", 0))
            ReloadMenuLook();
        SetScrollLock(scrollLock);
        if (autoSave != profile.GetInt("FileSave", "AutoSave", 0))
            ReadAutoSaveFlag();
    }
}

// ---------------------------------------------------------------------------------------------
// Auto-save timer

void CMainFrame::OnAutoSaveMessage(int wParam)
{
    // The timer always stops first; a wParam of 1 only stops it. Any other value restarts it with
    // DelayTime seconds, at least one: 0 gives 1000 ms and 5 gives 5000 ms.
    m_pAutoSaveTimer->stop();
    if (wParam == 1)
        return;
    const int seconds = platform::GetProfile().GetInt("FileSave", "DelayTime", 5);
    m_pAutoSaveTimer->start(std::max(1, seconds) * 1000);
}

void CMainFrame::PostAutoSaveMessage(int wParam)
{
    // Posted, so the timer changes after the current event finishes.
    QTimer::singleShot(0, this, [this, wParam] { OnAutoSaveMessage(wParam); });
}

bool CMainFrame::IsAutoSaveTimerRunning() const
{
    return m_pAutoSaveTimer->isActive();
}

void CMainFrame::OnAutoSaveTimer()
{
    // Pane 0's text is saved and put back, so messages written while boards save do not stay on
    // the status bar.
    const QString saved = StatusPaneText(0);
    for (CChildFrame* child : Children())
        child->AutoSave();
    SetStatusPaneText(0, saved);
}

// ---------------------------------------------------------------------------------------------
// Window events

void CMainFrame::OpenDroppedFiles(const QStringList& paths)
{
    // Paths that cannot be converted to the program's code page are skipped. A ".vpj" file, in any
    // case, opens as a project and any other file as a board.
    activateWindow();
    for (const QString& path : paths) {
        const std::optional<std::string> name = QStringToCp932(path);
        if (!name)
            continue;
        if (EndsWithNoCase(path, ".vpj"))
            m_project.OpenProjectWithFallback(*name);
        else
            m_files.OpenBoardFile(*name);
    }
}

// The project path replaces the program's name only while the pointer is over the menu bar, shown
// in full or as a base name according to FullPath. The active board's title follows, in brackets
// when the board is maximised.
void CMainFrame::UpdateCaption(bool overMenuBar)
{
    const std::string project = m_project.GetProjectPath();
    CChildFrame* child = ActiveChild();
    QString caption = "VELTA";
    if (overMenuBar && !project.empty()) {
        const bool fullPath = platform::GetProfile().GetInt("Sheet", "FullPath", 1) != 0;
        caption = fullPath ? Cp932ToQString(project) : QFileInfo(Cp932ToQString(project)).completeBaseName();
    }
    // A maximised board has no caption of its own: its title (with the update mark) stands in
    // brackets after the program's name, or the project's.
    if (child)
        caption += (child->isMaximized() ? QString(" - [%1]") : QString(" - %1")).arg(child->windowTitle());
    setWindowTitle(caption);
}

void CMainFrame::ToggleCaption()
{
    // Without a project nothing changes. A caption that shows a board after the program's name
    // switches to the project's, and any other caption switches back.
    if (m_project.GetProjectPath().empty())
        return;
    // The board's caption gives way to the project's, and back.
    UpdateCaption(windowTitle().startsWith(QStringLiteral("VELTA - ")));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Placement is saved before the boards close. If any board is kept, the close is ignored and
    // the window stays open.
    SavePlacement();
    CloseAllBoards();
    if (!Children().empty()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        platform::Profile& profile = platform::GetProfile();
        if (isActiveWindow()) {
            // Scroll lock is restored from AutoPan when the window becomes active. It is stored
            // and switched off only when focus leaves the program altogether.
            SetScrollLock(profile.GetInt("Sheet", "AutoPan", 0) != 0);
        } else if (!QApplication::activeWindow()) {
            // Leaving the program (not opening one of its own dialogs).
            profile.SetInt("Sheet", "AutoPan", IsScrollLockOn() ? 1 : 0);
            SetScrollLock(false);
            UpdateCaption();
        }
        if (Children().empty())
            ReadAutoSaveFlag();
        UpdateStatusPanes();
    }
    QMainWindow::changeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs are accepted.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // Only local files are taken; other URLs in the drop are ignored.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    OpenDroppedFiles(paths);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the menu bar shows the project in the caption and leaving restores it; the event is
    // then passed on unchanged.
    if (watched == menuBar()) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
            UpdateCaption(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
            UpdateCaption(false);
    }
    return QMainWindow::eventFilter(watched, event);
}

// The board view activation ---------------------------------------------------------------------

void CMainFrame::ActivateBoardView(CVELTAView* view)
{
    // Activating the same view again does nothing. Otherwise the old view is deactivated before
    // the new one is activated, and a null view only deactivates.
    if (view == m_pActiveView)
        return;
    if (m_pActiveView)
        m_pActiveView->OnActivateView(false);
    m_pActiveView = view;
    if (view)
        view->OnActivateView(true);
}
