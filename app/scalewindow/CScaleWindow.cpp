/*
 * Builds the non-modal scale window. It holds a Keys page with the note table beside a description
 * over the plot, an empty bottom layout, a button row and a menu bar of the session's shared
 * command actions. The constructor creates the widgets, lays them out and sizes the window, then
 * adds the menu bar and shows the empty state; the menu bar is set on the layout, so LayOutWindow
 * must run before MakeMenuBar. ShowDataset copies the dataset into m_optDataset, gives one
 * CNoteTable to both the table model and the plot, and emits DatasetShown every time. The
 * session's list and selection signals reach ShowDataset only while the window is visible.
 */
#include "app/scalewindow/CScaleWindow.h"

#include <algorithm>

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/common/CCommandActions.h"
#include "app/common/CEditorSession.h"
#include "app/common/CKeysBox.h"
#include "app/common/IUserPrompts.h"
#include "app/common/TextBytes.h"
#include "app/scaleviews/CNoteTableModel.h"
#include "app/scaleviews/CNoteTableView.h"
#include "app/scaleviews/CScalePlot.h"
#include "app/scalewindow/ScaleDescription.h"

namespace quenbar
{
namespace
{
const QString NO_SCALE = QStringLiteral("No scale selected");
// The key put at the top of the table the first time a scale is shown; it works as a row number
// because row n of the table is key n.
constexpr int FIRST_SHOWN_KEY = 57;
// The writer's error text follows after the line break.
const QString PICTURE_FAILED = QStringLiteral("The picture could not be saved:\r\n");

// Built once on first use and shared by every save; the list of captions and the list of patterns
// run in parallel, PNG first.
const CFileBox& SavePictureFileBox()
{
    static const CFileBox Box{
        true,
        QStringLiteral("png"),
        {QStringLiteral("PNG pictures (*.png)"), QStringLiteral("SVG drawings (*.svg)")},
        {QStringLiteral("*.png"), QStringLiteral("*.svg")}};
    return Box;
}
} // namespace

CScaleWindow::CScaleWindow(CEditorSession& Session, QWidget* pParent)
    : QDialog(pParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_Session(Session), m_Prompts(Session.Prompts())
{
    setObjectName(QStringLiteral("scaleWindow"));
    setWindowTitle(QStringLiteral("Scale"));
    setModal(false);
    setSizeGripEnabled(true);

    // LayOutWindow places m_pSplitter and both buttons, so both makers run before it; SetFirstSize
    // needs the finished layout and the right-hand splitter returned here.
    QSplitter* pRight = MakeKeysPage();
    MakeButtons();
    LayOutWindow();
    SetFirstSize(pRight);

    MakeMenuBar();
    // Starts empty with Save picture disabled; a scale appears through a direct ShowDataset call
    // or the next ListChanged or SelectionChanged while the window is visible.
    ShowDataset(nullptr);
    connect(&Session, &CEditorSession::ListChanged, this, &CScaleWindow::Follow);
    connect(&Session, &CEditorSession::SelectionChanged, this, &CScaleWindow::Follow);
}

QSplitter* CScaleWindow::MakeKeysPage()
{
    m_pDescription = new QTextBrowser(this);
    m_pDescription->setObjectName(QStringLiteral("scaleDescription"));
    m_pDescription->setOpenLinks(false);
    m_pDescription->setTabChangesFocus(true);

    m_pTableModel = new CNoteTableModel(this);
    m_pTable = new CNoteTableView(m_pTableModel, this);
    m_pTable->setObjectName(QStringLiteral("noteTable"));
    // pressed rather than clicked, so the key is reported as the mouse button goes down; the row
    // number is the key number.
    connect(m_pTable, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& Index)
            {
                if (Index.isValid())
                    emit NoteClicked(Index.row());
            });

    m_pPlot = new CScalePlot(this);

    // The table down the left side, as wide as its columns; the description
    // over the picture on the right. Both dividers can be dragged.
    auto* pRight = new QSplitter(Qt::Vertical, this);
    pRight->addWidget(m_pDescription);
    pRight->addWidget(m_pPlot);
    // Of any extra height on the right side, the picture gets four parts for every one the
    // description gets.
    pRight->setStretchFactor(0, 1);
    pRight->setStretchFactor(1, 4);
    pRight->setChildrenCollapsible(false);
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pSplitter->addWidget(m_pTable);
    m_pSplitter->addWidget(pRight);
    // Stretch 0 keeps the table at its set width as the window grows, so all extra width goes to
    // the right side; panes that cannot collapse cannot be dragged down to nothing.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->setChildrenCollapsible(false);
    return pRight;
}

void CScaleWindow::MakeButtons()
{
    m_pSavePictureButton = new QPushButton(QStringLiteral("Sa&ve picture…"), this);
    m_pSavePictureButton->setObjectName(QStringLiteral("savePictureButton"));
    m_pCloseButton = new QPushButton(QStringLiteral("&Close"), this);
    m_pCloseButton->setObjectName(QStringLiteral("closeButton"));
    // Enter in the table must not save or close.
    for (QPushButton* pButton : {m_pSavePictureButton, m_pCloseButton})
    {
        pButton->setAutoDefault(false);
        pButton->setDefault(false);
    }
    connect(m_pSavePictureButton, &QPushButton::clicked, this, [this] { OnSavePicture(); });
    // reject hides the window; nothing here deletes it.
    connect(m_pCloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CScaleWindow::LayOutWindow()
{
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("scaleTabs"));
    m_pTabs->setDocumentMode(true);
    m_pTabs->addTab(m_pSplitter, QStringLiteral("&Keys"));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs, 1);
    // Added with no stretch between the tabs and the button row, so the tabs take all spare
    // height.
    m_pBottomLayout = new QVBoxLayout();
    pLayout->addLayout(m_pBottomLayout);
    m_pButtonRow = new QHBoxLayout();
    m_pButtonRow->addWidget(m_pSavePictureButton);
    m_pButtonRow->addStretch(1);
    m_pButtonRow->addWidget(m_pCloseButton);
    pLayout->addLayout(m_pButtonRow);

    // Focus runs from the description through the table to Save picture and ends on Close.
    setTabOrder(m_pDescription, m_pTable);
    setTabOrder(m_pTable, m_pSavePictureButton);
    setTabOrder(m_pSavePictureButton, m_pCloseButton);
}

// Large enough for the whole table and a readable picture, never larger than
// the screen.
void CScaleWindow::SetFirstSize(QSplitter* pRight)
{
    // Width is the table's preferred width plus 56 widths of "M", and height is 44 text lines.
    // With a 10 px "M", 16 px lines and a 200 px table, that gives 760 x 704, which is then cut to
    // 90% of the screen's available size.
    const QFontMetrics Metrics(font());
    const int nTableWidth = m_pTable->PreferredWidth();
    QSize Size(nTableWidth + Metrics.horizontalAdvance(QLatin1Char('M')) * 56,
               Metrics.height() * 44);
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        Size = Size.boundedTo(pScreen->availableSize() * 0.9);
    resize(Size);
    // The table keeps its preferred width and the right side gets the rest, at least 1 px in case
    // the screen bound made the window narrower than the table.
    m_pSplitter->setSizes({nTableWidth, std::max(Size.width() - nTableWidth, 1)});
    // A quarter of the height goes to the description and three quarters to the picture: a 704 px
    // window splits into 176 and 528.
    pRight->setSizes({Size.height() / 4, Size.height() * 3 / 4});
}

void CScaleWindow::Follow()
{
    // While hidden, the window ignores changes and keeps its last copy.
    if (isVisible())
        ShowDataset(m_Session.SelectedDataset());
}

CScaleWindow::~CScaleWindow()
{
    // Windows that work on this one (Change scale) go while it is still
    // whole: as children they would go only after its own parts, and may
    // still reach for them on the way out.
    const QList<QDialog*> lstDialogs = findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(lstDialogs);
}

const CNoteTable& CScaleWindow::NoteTable() const
{
    return m_pTableModel->Table();
}

void CScaleWindow::ShowDataset(const CScaleDataset* pDataset)
{
    // Clearing resets the copy, the title and both views, and disables Save picture, since there
    // is no picture to save.
    if (pDataset == nullptr)
    {
        m_optDataset.reset();
        setWindowTitle(QStringLiteral("Scale"));
        m_pDescription->setPlainText(NO_SCALE);
        m_pTableModel->SetTable(CNoteTable());
        m_pPlot->SetTable(CNoteTable(), QString());
        m_pSavePictureButton->setEnabled(false);
        emit DatasetShown();
        return;
    }
    // An empty table means nothing was shown yet or the window was cleared; then the table is put
    // at FIRST_SHOWN_KEY.
    const bool bFirst = m_pTableModel->rowCount() == 0;
    // The copy keeps Dataset() valid after the session drops or changes its own dataset.
    m_optDataset = *pDataset;
    // The title names the scale, so that the window is told apart in a task bar.
    const QString strName = DecodeFileText(pDataset->m_strName);
    setWindowTitle(strName.isEmpty() ? QStringLiteral("Scale")
                                     : strName + QStringLiteral(" \u2014 Scale"));
    const CNoteTable Table(*pDataset);
    m_pDescription->setHtml(DescriptionHtml(DescribeScale(*pDataset)));
    // Read before SetTable resets the model. rowAt(0) is -1 when no row is at the top edge, and
    // that case also falls back to FIRST_SHOWN_KEY.
    const int nTopRow = m_pTable->rowAt(0);
    m_pTableModel->SetTable(Table);
    // The table opens on the middle of the keyboard (from A3 on) and then
    // stays where the user scrolled it as the scale changes.
    const int nScrollTo = bFirst || nTopRow < 0 ? FIRST_SHOWN_KEY : nTopRow;
    if (bFirst)
    {
        // Before the window is first shown the table has no size yet, and
        // nothing to scroll.
        layout()->activate();
        m_pTable->doItemsLayout();
    }
    m_pTable->scrollTo(m_pTableModel->index(nScrollTo, 0), QAbstractItemView::PositionAtTop);
    m_pPlot->SetTable(Table, DecodeFileText(pDataset->m_strName));
    m_pSavePictureButton->setEnabled(true);
    emit DatasetShown();
}

void CScaleWindow::MakeMenuBar()
{
    CCommandActions& Commands = m_Session.Commands();
    m_pMenuBar = new QMenuBar(this);
    m_pMenuBar->setObjectName(QStringLiteral("scaleMenuBar"));
    for (const CCommandActions::CMenuPlan& Plan : Commands.MenuBarPlan())
    {
        QMenu* pMenu = m_pMenuBar->addMenu(Plan.m_strTitle);
        for (QAction* pAction : Plan.m_lstEntries)
        {
            // A null entry in a plan stands for a separator.
            if (pAction == nullptr)
                pMenu->addSeparator();
            else
                pMenu->addAction(pAction);
        }
    }
    // Set on the layout, which exists only after LayOutWindow; the bar sits above the tabs without
    // being one of the layout's items.
    layout()->setMenuBar(m_pMenuBar);
    connect(Commands.m_pSavePicture, &QAction::triggered, this, [this] { OnSavePicture(); });
    connect(Commands.m_pCloseScaleWindow, &QAction::triggered, this, &QDialog::reject);
    connect(Commands.m_pShowKeys, &QAction::triggered, this, [this] { OnShowKeys(); });
}

void CScaleWindow::OnShowKeys()
{
    // Created on first use as a child of this window; later calls only show it and raise it.
    if (m_pKeysBox == nullptr)
        m_pKeysBox = new CKeysBox(m_Session.Commands().All(), this);
    m_pKeysBox->show();
    m_pKeysBox->raise();
    m_pKeysBox->activateWindow();
}

void CScaleWindow::OnSavePicture()
{
    // The menu action calls this as well as the button, so the check for a shown dataset is made
    // here.
    if (!m_optDataset)
        return;
    const std::optional<QString> optPath = m_Prompts.AskFileName(this, SavePictureFileBox());
    // A cancelled prompt writes nothing.
    if (!optPath)
        return;
    QString strError;
    // The plot picks the format from the file name; on failure strError holds the reason, shown
    // after PICTURE_FAILED.
    if (!m_pPlot->WritePicture(*optPath, strError))
        m_Prompts.ShowWarning(this, PICTURE_FAILED + strError);
}
} // namespace quenbar
