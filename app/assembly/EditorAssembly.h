#pragma once
// The one place where the editor is put together: the session, the main
// window, the Scale window with its panels, the windows that make scales, the
// MIDI commands and the retuning window, each given the session, and every
// command's action joined to what carries it out.

#include <memory>

namespace quenbar
{
class CMainDialog;
class CScaleWindow;
class IUserPrompts;

/// The main window of a new editor; the Scale window comes with the first
/// "Show scale". Prompts must outlive the editor.
std::unique_ptr<CMainDialog> AssembleEditor(IUserPrompts& Prompts);

/// The Scale window of an editor made by AssembleEditor, nullptr until it is
/// first opened.
CScaleWindow* FindScaleWindow(const CMainDialog& Main);
} // namespace quenbar
