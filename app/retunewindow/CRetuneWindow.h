#pragma once
// "Retune MIDI through…": a keyboard's MIDI input passed to a synthesizer
// that reads no tuning, every note in the tuning the list gives its channel.
// The user picks the two ports (listed on a thread of their own), the method
// and its settings, and starts and stops; a line shows the notes going
// through and any note out of reach. The retuner follows the list and its
// undo at once, held notes included. Stopping, closing the window and ending
// the program end every note. The choices are kept for the next start.

#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QTimer>

#include "sound/CChannelTables.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quenbar
{
class CRetuneMethodPanel;
class CRetuneSession;
class CScaleDocument;

class CRetuneWindow : public QDialog
{
    Q_OBJECT

public:
    /// The window follows Document from now on; Document must outlive every
    /// use of the window but its destruction.
    CRetuneWindow(CScaleDocument& Document, QWidget* pParent = nullptr);
    ~CRetuneWindow() override;
    CRetuneWindow(const CRetuneWindow&) = delete;
    CRetuneWindow& operator=(const CRetuneWindow&) = delete;

    /// Looks the ports up again, on a thread of its own; the lists follow.
    void RefreshPorts();
    /// Starts with the ports and settings shown (the ports open on a thread
    /// of their own), or stops.
    void OnStartStop();
    /// Ends every note and closes the ports; the window stays.
    void Stop();
    bool IsRunning() const { return m_pSession != nullptr; }
    bool IsStarting() const { return m_bStarting; }
    bool IsListing() const { return m_nListings > 0; }

    /// How long stopping waits for the last note-offs to go out.
    static constexpr double STOP_SECONDS = 1.0;
    /// How often the line of notes is brought up to date.
    static constexpr int POLL_MS = 100;

    QComboBox* m_pInBox = nullptr;
    QComboBox* m_pOutBox = nullptr;
    QPushButton* m_pRefreshButton = nullptr;
    CRetuneMethodPanel* m_pMethod = nullptr;
    QPushButton* m_pStartButton = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pCloseButton = nullptr;

signals:
    /// The port lists were filled (again).
    void PortsListed();
    /// A start ended: running, or refused with its reason on the line.
    void StartEnded();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    struct CPortLists
    {
        std::vector<std::string> m_vstrIn;
        std::vector<std::string> m_vstrOut;
    };
    struct CStartResult
    {
        std::unique_ptr<CRetuneSession> m_pSession;
        std::string m_strError;
    };

    void FillPorts(const CPortLists& Lists);
    void TakeStart(CStartResult Result);
    void ListChanged();
    CChannelTables CurrentTables() const;
    void Poll();
    void SaveChoices() const;
    void ShowState();

    CScaleDocument& m_Document;
    std::unique_ptr<CRetuneSession> m_pSession;
    bool m_bStarting = false;
    // A close during a start: the session is ended as soon as it opens.
    bool m_bStartWithdrawn = false;
    int m_nListings = 0;
    bool m_bListedOnce = false;
    QString m_strWantedIn;
    QString m_strWantedOut;
    QTimer m_Poll;
};
} // namespace quenbar
