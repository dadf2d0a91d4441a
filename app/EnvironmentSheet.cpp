/*
 * A tabbed options dialog built from a list of page template ids. Each id becomes a page made by
 * CreatePage, or a blank widget when the id is unknown, with a tab captioned by PageCaption. Pages
 * are activated and checked as the user moves between tabs: OnCurrentChanged has the page being
 * left validate before the switch stands, and m_nActive records the page last activated. accept
 * validates the current page, keeps the dialog open while any initialised page cannot apply, and
 * only then calls OnOK on each of them. The layer page edits a layer-structure choice made from
 * the table commands when they are given, and ApplyLayerPage writes it back through them.
 */
#include "app/EnvironmentSheet.h"

#include "dialogs/OptCopyInc.h"
#include "dialogs/OptFileSave.h"
#include "dialogs/OptLayer.h"
#include "dialogs/OptLibrary.h"
#include "dialogs/OptLine.h"
#include "dialogs/OptTool.h"
#include "document/commands/TableCommands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

// Makes a new page parented to the tab widget for the seven known ids, or returns null for any
// other id. Only the layer page takes the layer choice and source; the choice pointer is null when
// no table commands were given.
COptPage* CEnvironmentSheet::CreatePage(int templateId, QWidget* parent, LayerStructureChoice* layers,
                                        LayerSource& layerSource, const RecentListHooks& hooks)
{
    switch (templateId) {
    case COptSheet::IDD:
        return new COptSheet(hooks, parent);
    case COptLibrary::IDD:
        return new COptLibrary(parent);
    case COptCopyInc::IDD:
        return new COptCopyInc(parent);
    case COptLine::IDD:
        return new COptLine(parent);
    case COptTool::IDD:
        return new COptTool(parent);
    case COptFileSave::IDD:
        return new COptFileSave(parent);
    case COptLayer::IDD:
        return new COptLayer(layers, layerSource, parent);
    default:
        return nullptr;
    }
}

// Fixed captions for the seven known ids; any other id shows its number, so 200 gives "200".
QString CEnvironmentSheet::PageCaption(int templateId)
{
    switch (templateId) {
    case 154:
        return QString::fromUtf8("全般");
    case 166:
        return QString::fromUtf8("部品ファイル");
    case 167:
        return QString::fromUtf8("コピー＆編集");
    case 171:
        return QString::fromUtf8("線入力");
    case 178:
        return QString::fromUtf8("ツール");
    case 153:
        return QString::fromUtf8("保存");
    case 156:
        return QString::fromUtf8("層属性");
    default:
        return QString::number(templateId);
    }
}

CEnvironmentSheet::CEnvironmentSheet(const std::vector<int>& pageIds, LayerSource& layerSource,
                                     QWidget* parent, TableCommands* tables, RecentListHooks hooks)
    : QDialog(parent), m_pageIds(pageIds), m_pTables(tables), m_pTabs(new QTabWidget(this))
{
    // The layer choice is made only when tables is non-null; otherwise m_layers stays empty and
    // the layer page gets null.
    if (m_pTables)
        m_layers = m_pTables->MakeLayerStructureChoice();
    setWindowTitle(QString::fromUtf8("環境設定"));
    for (int id : m_pageIds) {
        QWidget* page = CreatePage(id, m_pTabs, m_layers ? &*m_layers : nullptr, layerSource, hooks);
        // An unknown id still gets a tab, so each tab index matches the same position in
        // m_pageIds, which CurrentPageId relies on.
        if (!page)
            page = new QWidget(m_pTabs);
        page->setObjectName(QString::number(id));
        m_pTabs->addTab(page, PageCaption(id));
    }
    // OK and Cancel are the sheet's own children with the standard ids, as in every dialog.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(CDialogBuilder::IdOk));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    cancel->setObjectName(QString::number(CDialogBuilder::IdCancel));
    connect(ok, &QPushButton::clicked, this, &CEnvironmentSheet::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Connected only after all tabs exist, so adding tabs never reaches OnCurrentChanged.
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CEnvironmentSheet::OnCurrentChanged);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addLayout(buttons);
}

COptPage* CEnvironmentSheet::Page(int index) const
{
    // The cast gives null for a blank placeholder page and for an out-of-range index.
    return qobject_cast<COptPage*>(m_pTabs->widget(index));
}

COptLayer* CEnvironmentSheet::LayerPage() const
{
    for (int i = 0; i < m_pTabs->count(); ++i)
        if (auto* page = qobject_cast<COptLayer*>(m_pTabs->widget(i)))
            return page;
    return nullptr;
}

void CEnvironmentSheet::SetStartIndex(int index)
{
    // An out-of-range index is ignored and leaves the current tab unchanged.
    if (index >= 0 && index < m_pTabs->count())
        m_pTabs->setCurrentIndex(index);
}

int CEnvironmentSheet::CurrentIndex() const
{
    return m_pTabs->currentIndex();
}

int CEnvironmentSheet::CurrentPageId() const
{
    const int index = m_pTabs->currentIndex();
    // With no current tab (index -1), the answer falls back to 154.
    return index >= 0 && index < static_cast<int>(m_pageIds.size())
               ? m_pageIds[static_cast<std::size_t>(index)]
               : 154;
}

void CEnvironmentSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show activates the start page; later shows leave m_nActive as it is.
    if (m_nActive < 0)
        Activate(m_pTabs->currentIndex());
}

void CEnvironmentSheet::Activate(int index)
{
    m_nActive = index;
    if (COptPage* page = Page(index))
        page->OnSetActive();
}

void CEnvironmentSheet::OnCurrentChanged(int index)
{
    if (m_nActive < 0) {
        // Not shown yet: the start page is chosen before the sheet runs.
        return;
    }
    COptPage* leaving = Page(m_nActive);
    // Only an initialised page is asked. The tab goes back to it with signals blocked, so no
    // nested change is handled. If OnKillActive refuses, the tab stays there. For example, moving
    // from tab 0 to tab 2 with a refusal leaves tab 0 current, and m_nActive stays 0.
    if (leaving && leaving->IsInitialised()) {
        // The page being left shows its message while it is still current.
        const int wanted = index;
        {
            const QSignalBlocker block(m_pTabs);
            m_pTabs->setCurrentIndex(m_nActive);
        }
        if (!leaving->OnKillActive())
            return;
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(wanted);
    }
    // Activation runs only after the page being left has agreed, or when it was never initialised.
    Activate(index);
}

void CEnvironmentSheet::accept()
{
    // The current page validates first, the same way it would when leaving its tab.
    if (COptPage* current = Page(m_pTabs->currentIndex()); current && current->IsInitialised())
        if (!current->OnKillActive())
            return;
    std::vector<COptPage*> shown;
    for (int i = 0; i < m_pTabs->count(); ++i)
        if (COptPage* page = Page(i); page && page->IsInitialised())
            shown.push_back(page);
    // Nothing is stored while a page still refuses its values.
    for (COptPage* page : shown) {
        // The first page that cannot apply is brought forward and activated, and the dialog stays
        // open.
        if (page->CanApply())
            continue;
        const int index = m_pTabs->indexOf(page);
        if (index != m_pTabs->currentIndex()) {
            {
                const QSignalBlocker block(m_pTabs);
                m_pTabs->setCurrentIndex(index);
            }
            Activate(index);
        }
        return;
    }
    // OnOK runs on the pages only once every initialised page can apply.
    for (COptPage* page : shown)
        page->OnOK();
    QDialog::accept();
}

void CEnvironmentSheet::ApplyLayerPage()
{
    COptLayer* page = LayerPage();
    // Needs a layer page that was shown, table commands, and a successful StoreChoice before the
    // choice is applied.
    if (!page || !page->IsShown() || !m_pTables || !page->StoreChoice())
        return;
    m_pTables->ApplyLayerStructure(*m_layers);
}
