/*
 * Runs a private Xvfb server as a child process for the window tests, connects to it with Xlib,
 * and drives it through XTEST. Start first stops any earlier server, then polls the server's log
 * until the display number shows up, connects, and checks for the XTEST extension; on each failure
 * it records a message and stops again. The key, repeat and focus calls all need the open
 * connection and return false or do nothing without it. Stop closes the connection before ending
 * the process.
 */
#include "CXServer.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <utility>

namespace quenbar::test
{
namespace
{
Display* AsDisplay(void* pDisplay)
{
    return static_cast<Display*>(pDisplay);
}

/// The display number Xvfb writes on a line of its own once it takes clients; -1 before.
int DisplayNumberIn(const std::string& strLog)
{
    std::istringstream Stream(strLog);
    std::string strLine;
    while (std::getline(Stream, strLine))
    {
        // Only a line of one to five digits counts, so other log lines are passed over and
        // std::stoi never meets a number too long for an int.
        if (!strLine.empty() && strLine.size() < 6 &&
            strLine.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(strLine);
    }
    return -1;
}
} // namespace

CXServer::CXServer(std::string strLogFolder) : m_strLogFolder(std::move(strLogFolder)) {}

bool CXServer::Start(double dTimeoutSeconds)
{
    Stop();
    // -displayfd picks a display number no other server holds and writes it
    // to standard output, which goes to the log, when the server is ready.
    // -terminate ends it with its last client, should the test program die
    // without stopping it: this connection stays open until Stop.
    if (!m_Process.Start({"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten",
                          "tcp", "-terminate"},
                         m_strLogFolder + "/Xvfb.log"))
    {
        m_strError = "cannot start Xvfb (is the xvfb package installed?)";
        return false;
    }
    // Deadline for the server to write its display number.
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dTimeoutSeconds);
    int nNumber = -1;
    // Polls the log every 10 ms until a display number appears.
    while ((nNumber = DisplayNumberIn(m_Process.Log())) < 0)
    {
        if (!m_Process.IsRunning())
        {
            m_strError = "Xvfb ended at start-up:\n" + m_Process.Log();
            return false;
        }
        if (std::chrono::steady_clock::now() > Deadline)
        {
            m_strError = "Xvfb did not take clients in time:\n" + m_Process.Log();
            // Stops the half-started server rather than leaving it running.
            Stop();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_strDisplay = ":" + std::to_string(nNumber);
    Display* pDisplay = XOpenDisplay(m_strDisplay.c_str());
    if (pDisplay == nullptr)
    {
        m_strError = "cannot connect to Xvfb on " + m_strDisplay;
        Stop();
        return false;
    }
    // Stored before the XTEST check, so Stop on failure closes this connection too.
    m_pDisplay = pDisplay;
    int nEvent = 0;
    int nError = 0;
    int nMajor = 0;
    int nMinor = 0;
    if (!XTestQueryExtension(pDisplay, &nEvent, &nError, &nMajor, &nMinor))
    {
        m_strError = "the X server on " + m_strDisplay + " has no XTEST extension";
        Stop();
        return false;
    }
    return true;
}

void CXServer::Stop()
{
    if (m_pDisplay != nullptr)
        XCloseDisplay(AsDisplay(m_pDisplay));
    m_pDisplay = nullptr;
    m_Process.Stop();
}

bool CXServer::RepeatsKey(unsigned long nKeysym) const
{
    if (m_pDisplay == nullptr)
        return false;
    Display* pDisplay = AsDisplay(m_pDisplay);
    XKeyboardState State;
    XGetKeyboardControl(pDisplay, &State);
    const KeyCode nCode = XKeysymToKeycode(pDisplay, nKeysym);
    // auto_repeats holds one bit per key code, eight to a byte: key code 116 is bit 4 of byte 14.
    // A key with no code never counts as repeating.
    return State.global_auto_repeat == AutoRepeatModeOn && nCode != 0 &&
           (State.auto_repeats[nCode / 8] & (1 << (nCode % 8))) != 0;
}

bool CXServer::RepeatTiming(unsigned int& nDelayMs, unsigned int& nIntervalMs) const
{
    return m_pDisplay != nullptr &&
           XkbGetAutoRepeatRate(AsDisplay(m_pDisplay), XkbUseCoreKbd, &nDelayMs, &nIntervalMs);
}

bool CXServer::FakeKey(unsigned long nKeysym, bool bDown, unsigned long nDelayMs)
{
    if (m_pDisplay == nullptr)
        return false;
    Display* pDisplay = AsDisplay(m_pDisplay);
    // A keysym with no key code in the server's keymap cannot be faked.
    const KeyCode nCode = XKeysymToKeycode(pDisplay, nKeysym);
    if (nCode == 0)
        return false;
    // The server delays the event by nDelayMs; XFlush sends the request now rather than when the
    // buffer fills.
    XTestFakeKeyEvent(pDisplay, nCode, bDown ? True : False, nDelayMs);
    XFlush(pDisplay);
    return true;
}

bool CXServer::PressKey(unsigned long nKeysym, unsigned long nDelayMs)
{
    return FakeKey(nKeysym, true, nDelayMs);
}

bool CXServer::ReleaseKey(unsigned long nKeysym, unsigned long nDelayMs)
{
    return FakeKey(nKeysym, false, nDelayMs);
}

void CXServer::FocusWindow(unsigned long nWindow)
{
    if (m_pDisplay == nullptr)
        return;
    XSetInputFocus(AsDisplay(m_pDisplay), nWindow, RevertToParent, CurrentTime);
    // XSync waits until the server has handled the focus change, so the key events that follow
    // reach the new window.
    XSync(AsDisplay(m_pDisplay), False);
}
} // namespace quenbar::test
