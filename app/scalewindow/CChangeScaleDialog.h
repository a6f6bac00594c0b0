#pragma once
// "Change scale": a window beside the Scale window that changes the scale it
// shows, with a page for its degrees (and its recipe), one for changes to the
// whole scale drawn in the picture before they are made, and one for its
// Scala texts. Every change goes to the list as one step that undo takes back.

#include <functional>
#include <memory>

#include <QDialog>

#include "app/scalewindow/IScaleChangeTarget.h"

class QPushButton;
class QTabWidget;

namespace quenbar
{
class CDocumentCommand;
class CDegreeEditor;
class CScalaTextEditor;
class CScaleWindow;
class CWholeScaleChanges;

class CChangeScaleDialog : public QDialog, public IScaleChangeTarget
{
    Q_OBJECT

public:
    using FnIndex = std::function<int()>;
    using FnExecute = std::function<void(std::unique_ptr<CDocumentCommand>)>;

    /// fnIndex gives the line of the list the window shows, fnExecute makes a
    /// command one undoable step. Adds "Change scale…" to the window's buttons.
    CChangeScaleDialog(CScaleWindow& Window, FnIndex fnIndex, FnExecute fnExecute);
    CChangeScaleDialog(const CChangeScaleDialog&) = delete;
    CChangeScaleDialog& operator=(const CChangeScaleDialog&) = delete;

    const CScaleDataset* Current() const override;
    void Commit(const CScaleDataset& Changed, const std::string& strVerb) override;
    void Preview(const CScaleDataset* pChanged) override;

    /// Opens the window (or brings it to the front) on the shown scale.
    void Open();

    QTabWidget* m_pTabs = nullptr;
    CDegreeEditor* m_pDegrees = nullptr;
    CWholeScaleChanges* m_pWhole = nullptr;
    CScalaTextEditor* m_pScala = nullptr;
    QPushButton* m_pOpenButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;

protected:
    void hideEvent(QHideEvent* pEvent) override;

private:
    void Refresh();

    CScaleWindow& m_Window;
    FnIndex m_fnIndex;
    FnExecute m_fnExecute;
};
} // namespace quenbar
