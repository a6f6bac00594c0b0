#pragma once
// The "MIDI input" choice: "None" and every port that sends MIDI, looked up
// afresh each time the list opens, so a keyboard plugged in later shows up.

#include <optional>
#include <vector>

#include <QComboBox>

#include "midi/CMidiPortInfo.h"

namespace quenbar
{
class CMidiPortBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CMidiPortBox(QWidget* pParent = nullptr);

    /// Looks the ports up again, keeping the current choice where it still
    /// exists; a port that went away is not shown (ChosenPortGone).
    void RefreshPorts();
    /// The port chosen; std::nullopt for "None".
    std::optional<midi::CMidiPortInfo> ChosenPort() const;
    /// Chooses "None" without asking anybody.
    void ChooseNone();

    void showPopup() override;

signals:
    /// The user chose another entry.
    void PortChosen(const std::optional<midi::CMidiPortInfo>& optPort);
    /// The port chosen so far is no longer listed; the box shows "None".
    void ChosenPortGone();

private:
    std::vector<midi::CMidiPortInfo> m_vPorts;
};
} // namespace quenbar
