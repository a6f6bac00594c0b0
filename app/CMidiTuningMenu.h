#pragma once
// The MIDI entries of the main window's context menu: "Send to MIDI port",
// a submenu of the output ports found when it opens, which sends the whole
// list with its channel selects; and "Export MIDI tuning…", which writes the
// list or the selected scale to a .syx or Standard MIDI File.

#include <vector>

#include <QObject>

#include "midi/CMidiPortInfo.h"

class QMenu;

namespace quenbar
{
class CMainDialog;
class IUserPrompts;

class CMidiTuningMenu : public QObject
{
    Q_OBJECT

public:
    /// Both must outlive the menu.
    CMidiTuningMenu(CMainDialog& Dialog, IUserPrompts& Prompts);
    CMidiTuningMenu(const CMidiTuningMenu&) = delete;
    CMidiTuningMenu& operator=(const CMidiTuningMenu&) = delete;

    /// Adds the two entries to pMenu.
    void AddTo(QMenu* pMenu);
    /// Replaces the entries of the port submenu by these ports.
    void FillPorts(const std::vector<midi::CMidiPortInfo>& vPorts);

    void OnExportMidiTuning();
    void OnSendToPort(const midi::CMidiPortInfo& Port);

    QMenu* m_pPortMenu = nullptr;

private:
    CMainDialog& m_Dialog;
    IUserPrompts& m_Prompts;
};
} // namespace quenbar
