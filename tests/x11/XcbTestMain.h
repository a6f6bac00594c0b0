#pragma once
// What XcbTestMain.cpp gives the tests it runs: the X server their windows
// are on, started before the QApplication.

#include <initializer_list>
#include <string>

#include "CXServer.h"

class QWidget;

namespace quenbar::test
{
/// The X server; nullptr when it could not start, with the reason in XServerError().
CXServer* TestXServer();
const std::string& XServerError();
/// Runs the application's event loop for nMs as the program's own loop runs:
/// it wakes at each event as it comes. QTest::qWait sleeps in steps of 10 ms,
/// and so takes events that came one after the other as if they came together.
void RunEventLoop(int nMs);
/// Gives pWindow the keyboard focus as a window manager would (there is none
/// on the test's server) and waits up to nTimeoutMs until Qt sees it active.
bool FocusWindow(QWidget* pWindow, int nTimeoutMs);
/// Presses the keys in order and lets them go in reverse, as a chord, then lets
/// the program take the events. False when a key has no keycode on the server.
bool PressChord(std::initializer_list<unsigned long> lstKeysyms);
} // namespace quenbar::test
