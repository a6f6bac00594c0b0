#pragma once
// What XcbTestMain.cpp gives the tests it runs: the X server their windows
// are on, started before the QApplication.

#include <string>

#include "CXServer.h"

namespace quenbar::test
{
/// The X server; nullptr when it could not start, with the reason in XServerError().
CXServer* TestXServer();
const std::string& XServerError();
/// Runs the application's event loop for nMs as the program's own loop runs:
/// it wakes at each event as it comes. QTest::qWait sleeps in steps of 10 ms,
/// and so takes events that came one after the other as if they came together.
void RunEventLoop(int nMs);
} // namespace quenbar::test
