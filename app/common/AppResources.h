#pragma once
// The program's own resources: the string table, the About command of the
// window menu and icon 128.

#include <QIcon>
#include <QString>

namespace quenbar
{
/// Text of the window-menu entry that opens the About box.
inline constexpr int IDS_ABOUTBOX = 101;
/// Command id of that entry; its low four bits are zero, as for every
/// window-menu command, and the handler compares the id with them masked off.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr unsigned SYSCOMMAND_MASK = 0xFFF0;

/// The program's name as the user reads it: in the main window's title and in
/// the title of every message box.
QString AppDisplayName();
/// Gives the running application that display name; called once the
/// QApplication exists.
void SetUpAppDisplayName();

/// A string of the string table; empty for an unknown id.
QString LoadResourceString(int nId);

/// Icon 128 at 16, 32, 48 and 256 pixels.
QIcon LoadProgramIcon();
} // namespace quenbar
