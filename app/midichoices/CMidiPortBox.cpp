/*
 * A combo box whose entry 0 is always "None" and whose entry n+1 is m_vPorts[n]; the ports are
 * listed again on every popup. Changes made by code run under a signal blocker, so PortChosen is
 * emitted only when the user activates an entry.
 */
#include "app/midichoices/CMidiPortBox.h"

#include <QSignalBlocker>

#include "midi/CMidiInput.h"

namespace quenbar
{
CMidiPortBox::CMidiPortBox(QWidget* pParent) : QComboBox(pParent)
{
    addItem(tr("None"));
    setAccessibleName(tr("MIDI input"));
    connect(this, &QComboBox::activated, this, [this] { emit PortChosen(ChosenPort()); });
}

void CMidiPortBox::RefreshPorts()
{
    // Taken before m_vPorts is replaced, while the box's indexes still match the old ports.
    const std::optional<midi::CMidiPortInfo> optChosen = ChosenPort();
    m_vPorts = midi::CMidiInput::ListPorts("Quenbar ports");
    QSignalBlocker Blocker(this);
    clear();
    addItem(tr("None"));
    int nChosen = 0;
    for (std::size_t n = 0; n < m_vPorts.size(); ++n)
    {
        addItem(QString::fromStdString(m_vPorts[n].DisplayName()));
        // The same port means the same system and name; e.g. the old choice found at n = 2 gives
        // index 3.
        if (optChosen && optChosen->m_eSystem == m_vPorts[n].m_eSystem &&
            optChosen->m_strName == m_vPorts[n].m_strName)
            nChosen = static_cast<int>(n) + 1;
    }
    setCurrentIndex(nChosen);
    // The blocker is lifted only to report that the old choice is no longer listed.
    if (optChosen && nChosen == 0)
    {
        Blocker.unblock();
        emit ChosenPortGone();
    }
}

std::optional<midi::CMidiPortInfo> CMidiPortBox::ChosenPort() const
{
    const int nIndex = currentIndex();
    // Index 0 ("None") and -1 (an empty box) give no port, as does an index past the listed ports.
    if (nIndex <= 0 || static_cast<std::size_t>(nIndex) > m_vPorts.size())
        return std::nullopt;
    return m_vPorts[static_cast<std::size_t>(nIndex) - 1];
}

void CMidiPortBox::ChooseNone()
{
    const QSignalBlocker Blocker(this);
    setCurrentIndex(0);
}

void CMidiPortBox::showPopup()
{
    RefreshPorts();
    QComboBox::showPopup();
}
} // namespace quenbar
