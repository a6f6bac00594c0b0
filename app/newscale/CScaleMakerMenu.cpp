/*
 * Carries out the two scale-making commands: each action's trigger opens its dialog, which is
 * created on first use, parented to the window and then kept, and the dialog's accepted signal
 * appends what it made to the end of the session's document as one CAddScalesCommand run through
 * the session, followed by ScalesAdded. "New scale" refreshes its dialog from its fields before
 * showing it, and "Lay across channels" hands the currently selected dataset to its dialog on
 * every opening.
 */
#include "app/newscale/CScaleMakerMenu.h"

#include <list>
#include <memory>

#include <QAction>

#include "app/common/CCommandActions.h"
#include "app/common/CEditorSession.h"
#include "app/newscale/CChannelLayoutDialog.h"
#include "app/newscale/CNewScaleDialog.h"
#include "document/CAddScalesCommand.h"
#include "document/CommandText.h"

namespace quenbar
{
CScaleMakerMenu::CScaleMakerMenu(CEditorSession& Session, QWidget& Window)
    : QObject(&Window), m_pNewScaleAction(Session.Commands().m_pNewScale),
      m_pLayoutAction(Session.Commands().m_pLayAcross), m_Session(Session), m_Window(Window)
{
    connect(m_pNewScaleAction, &QAction::triggered, this, [this] { OnNewScale(); });
    connect(m_pLayoutAction, &QAction::triggered, this, [this] { OnLayAcrossChannels(); });
}

void CScaleMakerMenu::OnNewScale()
{
    if (m_pNewScaleDialog == nullptr)
    {
        // Kept while the window lives, so that it opens again as it was left.
        m_pNewScaleDialog = new CNewScaleDialog(&m_Window);
        // Connected once, when the dialog is made, so each accept adds one scale however often the
        // dialog has been opened.
        connect(m_pNewScaleDialog, &QDialog::accepted, this, [this] { AddNewScale(); });
    }
    // Refreshes the preview and the "Add" state from the fields as they were last left, before the
    // dialog shows.
    m_pNewScaleDialog->Update();
    // open() shows the dialog window-modal and returns at once; the scale arrives later through
    // accepted.
    m_pNewScaleDialog->open();
    m_pNewScaleDialog->raise();
    m_pNewScaleDialog->activateWindow();
}

void CScaleMakerMenu::OnLayAcrossChannels()
{
    const CScaleDataset* pSelected = m_Session.SelectedDataset();
    // Without a selected dataset the command does nothing and no dialog is made.
    if (pSelected == nullptr)
        return;
    if (m_pLayoutDialog == nullptr)
    {
        m_pLayoutDialog = new CChannelLayoutDialog(&m_Window);
        connect(m_pLayoutDialog, &QDialog::accepted, this, [this] { AddLayout(); });
    }
    m_pLayoutDialog->SetBase(*pSelected);
    m_pLayoutDialog->open();
    m_pLayoutDialog->raise();
    m_pLayoutDialog->activateWindow();
}

void CScaleMakerMenu::AddNewScale()
{
    // An accept while the fields are faulty adds nothing.
    if (!m_pNewScaleDialog->IsValid())
        return;
    const CScaleDataset& Dataset = m_pNewScaleDialog->Made().m_Dataset;
    std::list<CScaleDataset> lstNew{Dataset};
    // Inserting at the current count puts the new scale after the last one.
    m_Session.Execute(std::make_unique<CAddScalesCommand>(
        m_Session.Document().GetCount(), std::move(lstNew), NamedCommandText("Add", Dataset)));
    emit ScalesAdded();
}

void CScaleMakerMenu::AddLayout()
{
    if (!m_pLayoutDialog->IsValid())
        return;
    // A copy of the result list, since the command takes its datasets by move.
    std::list<CScaleDataset> lstCopies = m_pLayoutDialog->Result().m_lstDatasets;
    m_Session.Execute(std::make_unique<CAddScalesCommand>(
        m_Session.Document().GetCount(), std::move(lstCopies),
        NamedCommandText("Lay", m_pLayoutDialog->Base()) + " across channels"));
    emit ScalesAdded();
}
} // namespace quenbar
