#pragma once
// An X server of the test's own (Xvfb on the first free display number) and a
// connection to it that presses and lets go of real keys through the XTEST
// extension, as a keyboard does: the server repeats a held key as it does for
// a user, and the program under test reads the events through its platform.

#include <string>

#include "CChildProcess.h"

namespace quenbar::test
{
class CXServer
{
public:
    /// The server's output goes to a log file in strLogFolder.
    explicit CXServer(std::string strLogFolder);
    virtual ~CXServer() { Stop(); }
    CXServer(const CXServer&) = delete;
    CXServer& operator=(const CXServer&) = delete;

    /// Starts Xvfb with one 1600x1000x24 screen, waits until it takes clients
    /// and connects to it. False with Error() (the server's output included).
    bool Start(double dTimeoutSeconds = 60.0);
    /// Closes the connection and ends the server by its process id.
    void Stop();
    bool IsConnected() const { return m_pDisplay != nullptr; }
    /// ":N", for DISPLAY.
    const std::string& DisplayName() const { return m_strDisplay; }
    const std::string& Error() const { return m_strError; }

    /// True when the server repeats held keys, and the key of nKeysym among them.
    bool RepeatsKey(unsigned long nKeysym) const;
    /// The server's key repeat: delay before the first repeat and time between repeats (ms).
    bool RepeatTiming(unsigned int& nDelayMs, unsigned int& nIntervalMs) const;

    /// A key of the keyboard goes down or up (an X keysym such as XK_z);
    /// nDelayMs after the events before it. False when the key has no keycode.
    bool PressKey(unsigned long nKeysym, unsigned long nDelayMs = 0);
    bool ReleaseKey(unsigned long nKeysym, unsigned long nDelayMs = 0);
    /// Gives the keyboard focus to a window, as a window manager would.
    void FocusWindow(unsigned long nWindow);

private:
    bool FakeKey(unsigned long nKeysym, bool bDown, unsigned long nDelayMs);

    std::string m_strLogFolder;
    std::string m_strDisplay;
    std::string m_strError;
    void* m_pDisplay = nullptr;
    CChildProcess m_Process;
};
} // namespace quenbar::test
