#pragma once
// The MIDI entries of the main window's context menu: "Send to MIDI port",
// a submenu of the output ports found when it opens, which sends the whole
// list with its channel selects; and "Export MIDI tuning…", which writes the
// list or the selected scale to a .syx or Standard MIDI File.

#include <functional>
#include <vector>

#include <QObject>

#include "midi/CMidiPortInfo.h"

class QMenu;
class QWidget;

namespace quenbar
{
class CScaleDocument;
class IUserPrompts;

class CMidiTuningMenu : public QObject
{
    Q_OBJECT

public:
    /// Window parents the boxes and the menu; fnSelected gives the selected
    /// line (-1 for none). Document and Prompts must outlive the menu.
    CMidiTuningMenu(QWidget& Window, const CScaleDocument& Document,
                    std::function<int()> fnSelected, IUserPrompts& Prompts);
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
    QWidget& m_Window;
    const CScaleDocument& m_Document;
    std::function<int()> m_fnSelected;
    IUserPrompts& m_Prompts;
};
} // namespace quenbar
