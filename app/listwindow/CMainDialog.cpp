/*
 * The list window shows the session's scales and turns its buttons, context menu, keys and dropped
 * files into document commands that the session executes. Every command runs inside RunCommand,
 * which catches std::exception, shows it as a warning with a prefix naming the file when there is
 * one, and reloads the list. Selection flows both ways: a line the user picks goes to the session,
 * and the session's ListChanged and SelectionChanged come back through ShowSelection and
 * SetCurSel, with m_bRefreshing keeping them from echoing back. A file read returns a CFileChange,
 * which TakeFileChange turns into one command, a saved mark and a warning. Closing asks to save
 * while the list has changes.
 */
#include "app/listwindow/CMainDialog.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QUndoStack>
#include <QtGlobal>

#include "app/common/AppResources.h"
#include "app/common/CCommandActions.h"
#include "app/common/CDialogUnits.h"
#include "app/common/CEditorSession.h"
#include "app/common/CScaleListModel.h"
#include "app/common/FileBoxes.h"
#include "app/common/IUserPrompts.h"
#include "app/common/TextBytes.h"
#include "app/common/WindowPlacement.h"
#include "app/listwindow/CScaleListBox.h"
#include "app/listwindow/IncomingFiles.h"
#include "document/CEditScaleCommand.h"
#include "document/CMoveScaleCommand.h"
#include "document/CRemoveScaleCommand.h"
#include "document/DocumentFiles.h"

namespace quenbar
{
namespace
{
const QString OPEN_CLEAR_QUESTION = QStringLiteral(
    "The list already contains scale data. Data from MSF file is appended to the list. Do you "
    "wish to clear the list before opening the file?");
const QString CHANNEL_PROMPT = QStringLiteral(
    "MIDI channels assignment\r\n(Format: '#' for a single channel or '#-#' for a range. "
    "Separate multiple assignments by a ','. The '#' denotes a MIDI channel number. An empty "
    "strings means 'All channels'.)");
const QString WRITING_FAILED = QStringLiteral("An error occured while writing the file:\r\n");
const QString READING_FAILED = QStringLiteral("An error occured when processing file\r\n\r\n");
const QString CLOSE_QUESTION =
    QStringLiteral("The list of scales has changed. Save it before closing?");
// Name given to a scale whose name the user confirms as empty.
const char UNNAMED[] = "UNNAMED";

// Paths reach the core in the local 8-bit encoding of file names.
std::string PathBytes(const QString& strPath)
{
    return QFile::encodeName(strPath).toStdString();
}

// The action a drop of files is answered with: a copy, never a move, so that
// no file manager removes the files it handed over.
std::optional<Qt::DropAction> FileDropAction(const QDropEvent& Event)
{
    // With no local files in the drag there is nothing to open, so the drag is refused.
    if (LocalFilesOf(Event.mimeData()).isEmpty())
        return std::nullopt;
    // Copy is preferred; Link is accepted only when the source offers no copy; Move is never
    // accepted.
    if ((Event.possibleActions() & Qt::CopyAction) != 0)
        return Qt::CopyAction;
    if ((Event.possibleActions() & Qt::LinkAction) != 0)
        return Qt::LinkAction;
    return std::nullopt;
}

QPushButton* MakeButton(QWidget* pParent, const QString& strText, const char* pszName,
                        const QRect& Rect)
{
    auto* pButton = new QPushButton(strText, pParent);
    pButton->setObjectName(QLatin1String(pszName));
    pButton->setGeometry(Rect);
    // Auto-default, so a focused button takes Enter; otherwise Enter goes to Edit, the default
    // button.
    pButton->setAutoDefault(true);
    return pButton;
}
} // namespace

// m_Prompts, m_Document and m_pUndoStack are read from m_pSession, so they rely on m_pSession
// being declared before them in the class.
CMainDialog::CMainDialog(std::unique_ptr<CEditorSession> pSession, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_hIcon(LoadProgramIcon()), m_pSession(std::move(pSession)), m_Prompts(m_pSession->Prompts()),
      m_Document(m_pSession->Document()), m_pUndoStack(m_pSession->UndoStack())
{
    setWindowTitle(AppDisplayName());
    const CDialogUnits Units(font());

    auto* pListLabel = new QLabel(QStringLiteral("&List of scales:"), this);
    pListLabel->setGeometry(Units.MapRect(7, 7, 49, 8));
    pListLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* pHint = new QLabel(
        QStringLiteral("(Use Ctrl+UP or DOWN to move items, Ctrl+DEL to clear item)"), this);
    pHint->setTextFormat(Qt::PlainText);
    // Right aligned at its place; a UI font wider than the template's pushes
    // the text to the left into the free space after the first label rather
    // than cutting it off.
    QRect HintRect = Units.MapRect(75, 7, 208, 8);
    // Two pixels of slack. For example, with a hint rectangle from 113 to 424 (width 312) and a
    // text needing 350, the left edge would move to 75, but it stops at nFreeLeft, say 100, just
    // past the label's text.
    const int nHintWidth = pHint->fontMetrics().horizontalAdvance(pHint->text()) + 2;
    const int nFreeLeft =
        pListLabel->geometry().left() +
        pListLabel->fontMetrics().horizontalAdvance(QStringLiteral("List of scales:")) +
        Units.MapX(4);
    if (nHintWidth > HintRect.width())
        HintRect.setLeft(std::max(nFreeLeft, HintRect.right() + 1 - nHintWidth));
    pHint->setGeometry(HintRect);
    pHint->setAlignment(Qt::AlignRight | Qt::AlignTop);

    MakeList(Units, *pListLabel);

    m_pOpenButton = MakeButton(this, QStringLiteral("&Open MSF-file"), "openMsfButton1001",
                               Units.MapRect(8, 140, 50, 14));
    m_pAddButton = MakeButton(this, QStringLiteral("&Add scale"), "addScaleButton1006",
                              Units.MapRect(64, 140, 50, 14));
    m_pEditButton = MakeButton(this, QStringLiteral("&Edit Scale"), "editScaleButton1009",
                               Units.MapRect(120, 140, 50, 14));
    m_pExportButton = MakeButton(this, QStringLiteral("E&xport scale"), "exportScaleButton1005",
                                 Units.MapRect(176, 140, 50, 14));
    m_pSaveButton = MakeButton(this, QStringLiteral("&Save MSF-file"), "saveMsfButton1002",
                               Units.MapRect(232, 140, 50, 14));
    m_pExitButton =
        MakeButton(this, QStringLiteral("E&xit"), "exitButton2", Units.MapRect(232, 161, 50, 14));
    m_pEditButton->setDefault(true);

    setTabOrder(m_list, m_pOpenButton);
    setTabOrder(m_pOpenButton, m_pAddButton);
    setTabOrder(m_pAddButton, m_pEditButton);
    setTabOrder(m_pEditButton, m_pExportButton);
    setTabOrder(m_pExportButton, m_pSaveButton);
    setTabOrder(m_pSaveButton, m_pExitButton);

    connect(m_pOpenButton, &QPushButton::clicked, this, [this] { OnOpenMsfFile(); });
    connect(m_pAddButton, &QPushButton::clicked, this, [this] { OnAddScale(); });
    connect(m_pExportButton, &QPushButton::clicked, this, [this] { OnExportScale(); });
    connect(m_pSaveButton, &QPushButton::clicked, this, [this] { OnSaveMsfFile(); });
    connect(m_pEditButton, &QPushButton::clicked, this, [this] { OnEditScale(); });
    // Exit is the dialog's Cancel, like Escape, the close box and Alt+F4.
    connect(m_pExitButton, &QPushButton::clicked, this, &CMainDialog::reject);

    // The window is 290 by 182 dialog units, converted through the current font, so it grows with
    // the UI font.
    setFixedSize(Units.MapX(290), Units.MapY(182));
    setAcceptDrops(true);
    // OnInitDialog needs the list built by MakeList. FollowSession connects to the list's
    // selection model, which exists only after MakeList has set the model.
    OnInitDialog();
    FollowSession();
}

void CMainDialog::MakeList(const CDialogUnits& Units, QLabel& Label)
{
    // Tabs stop every 32 dialog units, as in a list box with default tab stops;
    // a column takes at least half the list, and more for longer lines.
    const QRect ListRect = Units.MapRect(7, 19, 276, 118);
    // Example: a 552-pixel list gives columns at least (552 - 4) / 2 = 274 pixels wide.
    m_list = new CScaleListBox(Units.MapX(32), (ListRect.width() - 4) / 2, this);
    m_list->setObjectName(QStringLiteral("list1000"));
    m_list->setGeometry(ListRect);
    // The handler returns -2 when this window has dealt with the key and -1 to leave it to the
    // list.
    m_list->SetKeyHandler([this](int nKey, CScaleListBox* pList, int nCaret)
                          { return OnVKeyToItem(nKey, pList, nCaret); });
    Label.setBuddy(m_list);
    // setModel gives the list a new selection model; FollowSession connects to that one, so it
    // must run after this.
    m_list->setModel(&m_pSession->ListModel());
}

void CMainDialog::FollowSession()
{
    // The user's choice of a line; not the selection moving with the rows
    // while the model takes in a change, nor the list following the session.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this]
            {
                if (!m_bRefreshing && !m_pSession->ListModel().IsChanging())
                    m_pSession->Select(m_list->GetCurSel());
            });
    // Once per change of the document, with the selection where it leaves it.
    connect(m_pSession.get(), &CEditorSession::ListChanged, this, [this] { ShowSelection(-1); });
    connect(m_pSession.get(), &CEditorSession::SelectionChanged, this,
            [this]
            {
                // The session already shows what the list shows, so nothing is written back.
                if (m_list->GetCurSel() == m_pSession->Selected())
                    return;
                // Set around SetCurSel, so the selectionChanged handler does not send the same
                // index back to the session.
                m_bRefreshing = true;
                m_list->SetCurSel(m_pSession->Selected());
                m_bRefreshing = false;
            });
}

// The children are deleted from a copy of the list, since each delete removes a child from
// children() while the loop runs.
CMainDialog::~CMainDialog()
{
    // The windows and menus that work on the session go first: as children
    // they would go only after the session, and may reach for it on the way.
    const QObjectList lstChildren = children();
    for (QObject* pChild : lstChildren)
        delete pChild;
}

// Takes the session's shared actions, connects them to this window's handlers and builds the
// context menu. contextMenuEvent uses the default handling until m_pSystemMenu exists.
bool CMainDialog::OnInitDialog()
{
    m_pActions = &m_pSession->Commands();
    m_pUndoAction = m_pActions->m_pUndo;
    m_pRedoAction = m_pActions->m_pRedo;
    ConnectCommands();
    m_pSystemMenu = new QMenu(this);
    m_pSystemMenu->setObjectName(QStringLiteral("systemMenu"));
    m_pSystemMenu->addAction(m_pActions->m_pUndo);
    m_pSystemMenu->addAction(m_pActions->m_pRedo);
    m_pSystemMenu->addAction(m_pActions->m_pNewScale);
    m_pSystemMenu->addSeparator();
    m_pSystemMenu->addAction(m_pActions->m_pShowScale);
    m_pSystemMenu->addAction(m_pActions->m_pLayAcross);
    m_pSystemMenu->addAction(m_pActions->m_pSendToPortMenu->menuAction());
    m_pSystemMenu->addAction(m_pActions->m_pExportMidi);
    m_pSystemMenu->addAction(m_pActions->m_pRetune);
    // Shift+F10 opens the context menu as the Menu key does: at the focus.
    auto* pMenuKey = new QAction(this);
    // Window context, so the key works from any widget in this window.
    pMenuKey->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    pMenuKey->setShortcutContext(Qt::WindowShortcut);
    connect(pMenuKey, &QAction::triggered, this, [this] { OpenContextMenuAtFocus(); });
    addAction(pMenuKey);
    // The menu ends with the About entry, as the window menu does.
    if (!m_pActions->m_pAbout->text().isEmpty())
    {
        m_pSystemMenu->addSeparator();
        m_pSystemMenu->addAction(m_pActions->m_pAbout);
    }
    // The keys this window has always had work wherever its focus is, also
    // while the menu is closed.
    for (QAction* pAction : {m_pActions->m_pUndo, m_pActions->m_pRedo, m_pActions->m_pNewScale,
                             m_pActions->m_pShowScale, m_pActions->m_pLayAcross})
        addAction(pAction);
    setWindowIcon(m_hIcon);
    m_list->setFocus();
    return true;
}

void CMainDialog::ConnectCommands()
{
    // Buttons and actions lead to the same handlers. Exit goes to reject, so it gets the same save
    // question as the close box.
    const CCommandActions& A = *m_pActions;
    connect(A.m_pOpenList, &QAction::triggered, this, [this] { OnOpenMsfFile(); });
    connect(A.m_pAddScale, &QAction::triggered, this, [this] { OnAddScale(); });
    connect(A.m_pSaveList, &QAction::triggered, this, [this] { OnSaveMsfFile(); });
    connect(A.m_pExportScale, &QAction::triggered, this, [this] { OnExportScale(); });
    connect(A.m_pExit, &QAction::triggered, this, &CMainDialog::reject);
    connect(A.m_pEditScale, &QAction::triggered, this, [this] { OnEditScale(); });
    connect(A.m_pMoveUp, &QAction::triggered, this, [this] { MoveSelected(-1); });
    connect(A.m_pMoveDown, &QAction::triggered, this, [this] { MoveSelected(1); });
    connect(A.m_pRemove, &QAction::triggered, this, [this] { RemoveSelected(); });
    // The About action goes through the window-command path with no parameter, like the window
    // menu's entry.
    connect(A.m_pAbout, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX, 0); });
}

void CMainDialog::Execute(std::unique_ptr<CDocumentCommand> pCommand)
{
    m_pSession->Execute(std::move(pCommand));
}

void CMainDialog::MarkListSaved()
{
    m_pSession->MarkSaved();
}

// Runs fnBody with the same error reporting as the window's own commands, without a prefix.
void CMainDialog::RunGuarded(const std::function<void()>& fnBody)
{
    RunCommand([] { return QString(); }, fnBody);
}

void CMainDialog::contextMenuEvent(QContextMenuEvent* pEvent)
{
    if (m_pSystemMenu == nullptr)
    {
        QDialog::contextMenuEvent(pEvent);
        return;
    }
    // The chosen entry's action carries the command out.
    m_pSystemMenu->exec(pEvent->globalPos());
}

void CMainDialog::OpenContextMenuAtFocus()
{
    // A focus widget in another window cannot take this window's menu, so the menu is opened for
    // the dialog itself.
    QWidget* pFocus = focusWidget();
    if (pFocus == nullptr || pFocus->window() != this)
        pFocus = this;
    // Where the Menu key puts it: at the text cursor, or the current line.
    QPoint Pos = pFocus->rect().center();
    // The row's rectangle is in viewport coordinates; it is mapped to the list, because the event
    // position is taken relative to the widget that receives it.
    if (pFocus == m_list && m_list->currentIndex().isValid())
        Pos =
            m_list->viewport()->mapTo(m_list, m_list->visualRect(m_list->currentIndex()).center());
    // Sent synchronously, with the Keyboard reason the Menu key gives.
    QContextMenuEvent Event(QContextMenuEvent::Keyboard, Pos, pFocus->mapToGlobal(Pos));
    QApplication::sendEvent(pFocus, &Event);
}

void CMainDialog::OnSysCommand(unsigned nID, long long /*lParam*/)
{
    // Moving, closing and the other window commands belong to the window
    // manager here; only the About entry is ours.
    if ((nID & SYSCOMMAND_MASK) == IDM_ABOUTBOX)
        RunCommand([] { return QString(); }, [this] { m_Prompts.ShowAbout(this); });
}

// Only std::exception is caught; anything else passes on. The prefix is built only after the
// failure, so a lambda that captures a path by reference names the file chosen before the throw,
// or nothing when the throw came before a choice.
template <typename FnPrefix, typename FnBody>
void CMainDialog::RunCommand(FnPrefix&& fnPrefix, FnBody&& fnBody)
{
    try
    {
        std::forward<FnBody>(fnBody)();
    }
    catch (const std::exception& Error)
    {
        ReportUnexpected(std::forward<FnPrefix>(fnPrefix)(), Error);
    }
}

// After the warning the list model is reloaded, so the view matches the document after the failed
// command. If showing the warning or reloading throws again, both messages go to qCritical, and
// nothing escapes.
void CMainDialog::ReportUnexpected(const QString& strPrefix, const std::exception& Error)
{
    try
    {
        m_Prompts.ShowWarning(this, strPrefix + QString::fromLocal8Bit(Error.what()));
        RefreshList();
    }
    catch (const std::exception& Again)
    {
        // Not even the message box could be shown: say so where it can be seen.
        qCritical("quenbar: %s (while reporting: %s)", Again.what(), Error.what());
    }
}

QString CMainDialog::ReadingFailedText(const QString& strPath, const std::string& strError) const
{
    // Gives the prefix, a blank line, the path, a blank line, then the core's error bytes decoded
    // as file text.
    return READING_FAILED + strPath + QStringLiteral("\r\n\r\n") + DecodeFileText(strError);
}

QString CMainDialog::WritingFailedText(const std::string& strError) const
{
    return WRITING_FAILED + DecodeFileText(strError);
}

QString CMainDialog::MakeListLine(const CScaleDataset& Dataset)
{
    return CScaleListModel::LineOf(Dataset);
}

// A negative nSelect keeps the session's current selection.
void CMainDialog::RefreshList(int nSelect)
{
    m_pSession->ListModel().Reload();
    ShowSelection(nSelect);
}

// The wanted index is clamped to the list: with 3 lines, 5 becomes 2; with none, it becomes 0. The
// session then takes whatever index the list reports back.
void CMainDialog::ShowSelection(int nSelect)
{
    int nIndex = nSelect >= 0 ? nSelect : m_pSession->Selected();
    const int nCount = m_list->count();
    if (nIndex >= nCount)
        nIndex = nCount - 1;
    if (nIndex < 0)
        nIndex = 0;
    // Guarded so the selectionChanged handler stays quiet; the session is told once, just below.
    m_bRefreshing = true;
    m_list->SetCurSel(nIndex);
    m_bRefreshing = false;
    m_pSession->Select(m_list->GetCurSel());
}

// The second window is sized and placed by its frame. For example, a client left of 108 inside a
// frame left of 100 gives a margin of 8. The margins are added before placing and removed for
// resize, since resize sets the client size while move on a top-level window places its frame.
// This window moves only when the placement shifted it to make room; the gap is 8 pixels.
void CMainDialog::PlaceBeside(QWidget& Window)
{
    QScreen* pScreen = screen();
    if (pScreen == nullptr)
        return;
    // Before the first show the new window has no frame yet; this window's
    // frame stands in for the window manager's decoration.
    const QMargins Frame(geometry().left() - frameGeometry().left(),
                         geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    const QSize FrameSize = Window.size().grownBy(Frame);
    const CWindowPlacement Placement =
        quenbar::PlaceBeside(frameGeometry(), FrameSize, pScreen->availableGeometry(), 8);
    if (Placement.m_FirstTopLeft != frameGeometry().topLeft())
        move(Placement.m_FirstTopLeft);
    Window.resize(Placement.m_Second.size().shrunkBy(Frame));
    Window.move(Placement.m_Second.topLeft());
}

void CMainDialog::OnShowScale()
{
    // Goes through the session's action, so F3 and the menu entry do the same thing.
    m_pActions->m_pShowScale->trigger();
}

void CMainDialog::FocusList()
{
    m_list->setFocus(Qt::OtherFocusReason);
}

const CScaleDataset* CMainDialog::GetSelectedDataset() const
{
    return m_Document.GetDataset(m_list->GetCurSel());
}

// F3 works without Ctrl. Up, Down and Delete are taken only with Ctrl held and a valid line
// selected; otherwise the list handles them as usual.
int CMainDialog::OnVKeyToItem(int nKey, CScaleListBox* pListBox, int /*nCaret*/)
{
    if (pListBox != m_list)
        return -1;
    if (nKey == CScaleListBox::VK_F3)
    {
        OnShowScale();
        return -2;
    }
    if (nKey != CScaleListBox::VK_UP && nKey != CScaleListBox::VK_DOWN &&
        nKey != CScaleListBox::VK_DELETE)
        return -1;
    if (!m_list->IsControlDown())
        return -1;
    if (!m_Document.IsValidIndex(m_list->GetCurSel()))
        return -1;
    if (nKey == CScaleListBox::VK_UP)
        MoveSelected(-1);
    else if (nKey == CScaleListBox::VK_DOWN)
        MoveSelected(1);
    else
        RemoveSelected();
    return -2;
}

// Both ends must be rows of the document, so row 0 cannot move up (to -1) and the last row cannot
// move down. For example, row 2 with nBy = -1 becomes one undoable move from 2 to 1.
void CMainDialog::MoveSelected(int nBy)
{
    const int nIndex = m_list->GetCurSel();
    const int nTo = nIndex + nBy;
    if (!m_Document.IsValidIndex(nIndex) || !m_Document.IsValidIndex(nTo))
        return;
    RunCommand([] { return QString(); },
               [&] { Execute(std::make_unique<CMoveScaleCommand>(m_Document, nIndex, nTo)); });
}

void CMainDialog::RemoveSelected()
{
    const int nIndex = m_list->GetCurSel();
    if (!m_Document.IsValidIndex(nIndex))
        return;
    RunCommand([] { return QString(); },
               [&] { Execute(std::make_unique<CRemoveScaleCommand>(m_Document, nIndex)); });
}

// Returns whether the file was read; OnAddScale opens the editor only then.
bool CMainDialog::AppendScaleFile(const QString& strPath)
{
    return TakeFileChange(strPath, AddScaleFile(m_Document, PathBytes(strPath)));
}

// The three parts of the change are taken independently. A command, if there is one, runs first.
// Without one, the selection is still shown again. A change of the whole list is then marked
// saved, so the loaded list does not count as changed. A failed read adds a warning; the command
// may already have run.
bool CMainDialog::TakeFileChange(const QString& strPath, CFileChange Change)
{
    if (Change.m_pCommand != nullptr)
        Execute(std::move(Change.m_pCommand));
    else
        ShowSelection(-1);
    if (Change.m_bWholeList)
        MarkListSaved();
    if (!Change.m_bOk)
        m_Prompts.ShowWarning(this, ReadingFailedText(strPath, Change.m_strError));
    return Change.m_bOk;
}

// The list gets the focus back afterwards, whether the box was cancelled, the file failed or the
// editor ran.
void CMainDialog::OnAddScale()
{
    QString strPath;
    RunCommand([&] { return READING_FAILED + strPath + QStringLiteral("\r\n\r\n"); },
               [&]
               {
                   const std::optional<QString> optPath =
                       m_Prompts.AskFileName(this, AddScaleFileBox());
                   if (!optPath)
                       return;
                   strPath = *optPath;
                   if (AppendScaleFile(strPath))
                       OnEditScale();
               });
    FocusList();
}

// The name prompt comes first; a Cancel there keeps the old name but still leads to the channel
// prompt. Both answers go into Edited, and only a real difference in either field becomes one
// CEditScaleCommand, so one undo restores both.
void CMainDialog::OnEditScale()
{
    RunCommand([] { return QString(); },
               [&]
               {
                   const int nIndex = m_list->GetCurSel();
                   const CScaleDataset* pShown = m_Document.GetDataset(nIndex);
                   // No selected line: nothing to edit.
                   if (pShown == nullptr)
                       return;
                   // The prompts work on a copy of the two fields; the change
                   // goes to the document as one step at the end.
                   CScaleDataset Edited;
                   Edited.m_strName = pShown->m_strName;
                   Edited.m_lstChannelRanges = pShown->m_lstChannelRanges;
                   CScaleDataset* pDataset = &Edited;

                   const std::string strOldName = pDataset->m_strName;
                   const std::string strOldChannels = pDataset->GetChannelAssignmentText();
                   const QString strShownName = DecodeFileText(pDataset->m_strName);
                   QString strName = strShownName;
                   if (m_Prompts.AskText(this, QStringLiteral("Scale name:"), strName))
                   {
                       // A name confirmed as shown keeps its bytes, whatever
                       // encoding they were in.
                       if (strName != strShownName)
                           pDataset->m_strName = EncodeUserText(strName);
                       // Empty after OK, whether typed or confirmed: the scale becomes UNNAMED.
                       // After Cancel the old name stays even when it is empty.
                       if (pDataset->m_strName.empty())
                           pDataset->m_strName = UNNAMED;
                   }

                   QString strDefault = DecodeFileText(pDataset->GetChannelAssignmentText());
                   // The prompt repeats until the text parses or the user cancels. Each retry
                   // shows the text as last typed rather than the original. Cancel keeps the
                   // channels as they were.
                   for (;;)
                   {
                       QString strChannels = strDefault;
                       if (!m_Prompts.AskText(this, CHANNEL_PROMPT, strChannels))
                           break;
                       strDefault = strChannels;
                       const std::string strBytes = EncodeUserText(strChannels);
                       // Checked on a scratch dataset first: a rejected text
                       // must not leave the scale with a partial assignment.
                       CScaleDataset Scratch;
                       if (!Scratch.SetChannelAssignment(strBytes))
                       {
                           m_Prompts.ShowWarning(this, QString::fromLatin1(CHANNEL_SYNTAX_ERROR));
                           continue;
                       }
                       pDataset->SetChannelAssignment(strBytes);
                       break;
                   }
                   // The comparison uses the assignment text, so only a change the dataset's text
                   // shows counts. When nothing changed, the selection is shown again instead.
                   if (pDataset->m_strName != strOldName ||
                       pDataset->GetChannelAssignmentText() != strOldChannels)
                       Execute(std::make_unique<CEditScaleCommand>(
                           m_Document, nIndex, std::move(Edited.m_strName),
                           std::move(Edited.m_lstChannelRanges)));
                   else
                       ShowSelection(-1);
               });
}

// The suggestion is the scale's name with the default extension, for example "Just" gives
// "Just.tun"; an empty name suggests nothing. After a successful write only the first note is
// shown, as a warning.
void CMainDialog::OnExportScale()
{
    RunCommand([] { return WRITING_FAILED; },
               [&]
               {
                   const int nIndex = m_list->GetCurSel();
                   if (!m_Document.IsValidIndex(nIndex))
                       return;
                   // The scale's name, with the extension of the box's first type.
                   const QString strName =
                       QString::fromStdString(ExportFileName(m_Document, nIndex));
                   const std::optional<QString> optPath = m_Prompts.AskSaveFileName(
                       this, ExportScaleFileBox(),
                       strName.isEmpty()
                           ? QString()
                           : strName + QLatin1Char('.') + ExportScaleFileBox().m_strDefaultExt);
                   if (!optPath)
                       return;
                   const CFileWrite Write =
                       ExportScaleFile(m_Document, nIndex, PathBytes(*optPath));
                   if (!Write.m_bOk)
                       m_Prompts.ShowWarning(this, WritingFailedText(Write.m_strError));
                   else if (!Write.m_vstrNotes.empty())
                       m_Prompts.ShowWarning(this, DecodeFileText(Write.m_vstrNotes.front()));
               });
}

void CMainDialog::AppendMsfFile(const QString& strPath, bool bClear)
{
    TakeFileChange(strPath, OpenListFile(m_Document, PathBytes(strPath), bClear));
}

// The question comes only when the list already has lines. Yes clears the list before reading, No
// appends, and Cancel stops without reading the file.
void CMainDialog::OnOpenMsfFile()
{
    QString strPath;
    RunCommand([&] { return READING_FAILED + strPath + QStringLiteral("\r\n\r\n"); },
               [&]
               {
                   const std::optional<QString> optPath =
                       m_Prompts.AskFileName(this, OpenMsfFileBox());
                   if (!optPath)
                       return;
                   strPath = *optPath;
                   bool bClear = false;
                   if (m_list->count() > 0)
                   {
                       switch (m_Prompts.AskYesNoCancel(this, OPEN_CLEAR_QUESTION))
                       {
                       case EAnswer::Yes:
                           bClear = true;
                           break;
                       case EAnswer::No:
                           break;
                       case EAnswer::Cancel:
                           return;
                       }
                   }
                   AppendMsfFile(strPath, bClear);
               });
    FocusList();
}

// Returns whether the list was saved, so reject closes only after a successful save. The saved
// mark is set only on success. Callers run it inside RunCommand.
bool CMainDialog::SaveMsfFile()
{
    const std::optional<QString> optPath = m_Prompts.AskFileName(this, SaveMsfFileBox());
    if (!optPath)
        return false;
    // The document saves through a temporary file, so a failed save leaves
    // an existing file as it was.
    std::string strError;
    if (!m_Document.WriteToFile(PathBytes(*optPath), strError))
    {
        m_Prompts.ShowWarning(this, WritingFailedText(strError));
        return false;
    }
    MarkListSaved();
    return true;
}

void CMainDialog::OnSaveMsfFile()
{
    RunCommand([] { return WRITING_FAILED; }, [&] { SaveMsfFile(); });
}

// Each file runs in its own RunCommand and becomes its own change, so one failing file reports its
// path and the rest are still read.
void CMainDialog::OpenFiles(const QStringList& lstPaths)
{
    for (const QString& strPath : lstPaths)
    {
        RunCommand([&] { return READING_FAILED + strPath + QStringLiteral("\r\n\r\n"); }, [&]
                   { TakeFileChange(strPath, AddOutsideFile(m_Document, PathBytes(strPath))); });
    }
}

// Files given at start do not count as edits: their commands are dropped from the undo stack, and
// the list is then marked saved.
void CMainDialog::OpenStartFiles(const QStringList& lstPaths)
{
    OpenFiles(lstPaths);
    m_pUndoStack->clear();
    MarkListSaved();
}

// m_bAskingToClose drops a second close request, such as Escape, while the question is open. Yes
// closes only when the save succeeded, No closes without saving, and Cancel, or an exception from
// the question, keeps the window open.
void CMainDialog::reject()
{
    if (m_bAskingToClose)
        return;
    if (IsListChanged())
    {
        bool bClose = false;
        m_bAskingToClose = true;
        RunCommand([] { return QString(); },
                   [&]
                   {
                       switch (m_Prompts.AskYesNoCancel(this, CLOSE_QUESTION))
                       {
                       case EAnswer::Yes:
                           bClose = SaveMsfFile();
                           break;
                       case EAnswer::No:
                           bClose = true;
                           break;
                       case EAnswer::Cancel:
                           break;
                       }
                   });
        m_bAskingToClose = false;
        if (!bClose)
            return;
    }
    QDialog::reject();
}

void CMainDialog::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // An entering drag is judged like one moving over the window, so the cursor shows the answer
    // at once.
    dragMoveEvent(pEvent);
}

void CMainDialog::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (const std::optional<Qt::DropAction> optAction = FileDropAction(*pEvent))
    {
        pEvent->setDropAction(*optAction);
        pEvent->accept();
        return;
    }
    pEvent->ignore();
}

void CMainDialog::dropEvent(QDropEvent* pEvent)
{
    const std::optional<Qt::DropAction> optAction = FileDropAction(*pEvent);
    if (!optAction)
    {
        pEvent->ignore();
        return;
    }
    pEvent->setDropAction(*optAction);
    pEvent->accept();
    // Taken after the drop has ended, so that the file manager is not kept
    // waiting while a message about one of the files is open.
    const QStringList lstFiles = LocalFilesOf(pEvent->mimeData());
    // The paths are copied into the lambda because the mime data belongs to the drag, which is
    // over by the time the queued call runs.
    QMetaObject::invokeMethod(
        this, [this, lstFiles] { OpenFiles(lstFiles); }, Qt::QueuedConnection);
}
} // namespace quenbar
