#pragma once
// While it lives, whatever Qt itself stores in the user's settings (the file
// box keeps its last folder, history and view there) goes to a private
// temporary folder that is removed afterwards, so nothing outlasts the run.

#include <QString>
#include <QTemporaryDir>

namespace quenbar
{
class CNoSettingsScope
{
public:
    CNoSettingsScope();
    ~CNoSettingsScope();
    CNoSettingsScope(const CNoSettingsScope&) = delete;
    CNoSettingsScope& operator=(const CNoSettingsScope&) = delete;

    /// The folder that takes the settings for now.
    QString Path() const { return m_TempDir.path(); }

private:
    QTemporaryDir m_TempDir;
};
} // namespace quenbar
