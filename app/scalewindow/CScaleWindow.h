#pragma once
// The "Scale" window: a non-modal window beside the main window that shows the
// selected scale — its description, a table of what each of the 128 keys
// plays, and a picture of its deviation from equal temperament and its steps.
// While it is open it shows the session's selected scale after every change;
// it keeps a copy, so removing the scale from the list never leaves it
// dangling.
//
// Its menu bar holds every command of the program (SetCommands).
//
// Room for more: m_pTabs takes further pages beside the table and picture,
// BottomLayout() is an empty area under them (for a keyboard or a status
// line), ButtonRow() takes further buttons, and NoteClicked reports a key
// whose row the user clicks on.

#include <optional>

#include <QDialog>

#include "scale/Scale.h"

class QBoxLayout;
class QHBoxLayout;
class QMenuBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextBrowser;

namespace quenbar
{
class CCommandActions;
class CEditorSession;
class CKeysBox;
class CNoteTableModel;
class CNoteTableView;
class CScalePlot;
class IUserPrompts;

class CScaleWindow : public QDialog
{
    Q_OBJECT

public:
    /// Follows Session, which must outlive the window; its prompts answer the
    /// "Save picture…" file box and its messages.
    explicit CScaleWindow(CEditorSession& Session, QWidget* pParent = nullptr);
    ~CScaleWindow() override;
    CScaleWindow(const CScaleWindow&) = delete;
    CScaleWindow& operator=(const CScaleWindow&) = delete;

    /// Shows a copy of the dataset; nullptr shows "No scale selected".
    void ShowDataset(const CScaleDataset* pDataset);
    /// The dataset shown, nullptr when none.
    const CScaleDataset* Dataset() const { return m_optDataset ? &*m_optDataset : nullptr; }
    /// What each key of the shown scale plays (no rows when none is shown).
    const CNoteTable& NoteTable() const;

    /// Asks for a file name and writes the picture there (PNG, or SVG for a
    /// name ending in ".svg").
    void OnSavePicture();
    /// Opens the table of keys (or brings it to the front).
    void OnShowKeys();

    /// An empty area across the whole window under the table and the picture.
    QBoxLayout* BottomLayout() const { return m_pBottomLayout; }
    /// The row of buttons at the foot of the window, "Save picture…" first
    /// and "Close" last.
    QHBoxLayout* ButtonRow() const { return m_pButtonRow; }

    /// The pages: "Keys" (the description, table and picture) first.
    QTabWidget* m_pTabs = nullptr;
    QTextBrowser* m_pDescription = nullptr;
    CNoteTableModel* m_pTableModel = nullptr;
    CNoteTableView* m_pTable = nullptr;
    CScalePlot* m_pPlot = nullptr;
    QPushButton* m_pSavePictureButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    /// File, Edit, Scale, MIDI, Help: every command of the program.
    QMenuBar* m_pMenuBar = nullptr;

signals:
    /// The user pressed a mouse button on the row of key nKey (0..127) in
    /// the note table.
    void NoteClicked(int nKey);
    /// Another dataset (or none) is shown, or the shown one changed.
    void DatasetShown();

private:
    /// The page "Keys": the table beside the description over the picture.
    /// Returns the splitter of the right side, sized by SetFirstSize.
    QSplitter* MakeKeysPage();
    /// "Save picture…" and "Close".
    void MakeButtons();
    /// The pages over the bottom area and the row of buttons.
    void LayOutWindow();
    void SetFirstSize(QSplitter* pRight);
    /// Gives the window its menu bar of every command, and carries out its
    /// own among them: saving the picture, closing, the table of keys.
    void MakeMenuBar();
    /// Shows the session's selected scale while the window is open.
    void Follow();

    CEditorSession& m_Session;
    IUserPrompts& m_Prompts;
    CKeysBox* m_pKeysBox = nullptr;
    std::optional<CScaleDataset> m_optDataset;
    QSplitter* m_pSplitter = nullptr;
    QBoxLayout* m_pBottomLayout = nullptr;
    QHBoxLayout* m_pButtonRow = nullptr;
};
} // namespace quenbar
