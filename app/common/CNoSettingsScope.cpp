/*
 * Points Qt's user-scope settings paths, for both native and INI formats, at a temporary folder
 * while the object lives, and on destruction points them at the generic config location.
 */
#include "app/common/CNoSettingsScope.h"

#include <QSettings>
#include <QStandardPaths>

namespace quenbar
{
CNoSettingsScope::CNoSettingsScope()
{
    // If the temporary folder could not be made, a fixed path under /nonexistent takes its place.
    const QString strPath =
        m_TempDir.isValid() ? m_TempDir.path() : QStringLiteral("/nonexistent/quenbar-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, strPath);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, strPath);
}

CNoSettingsScope::~CNoSettingsScope()
{
    // Whatever is stored later goes where Qt would have put it anyway.
    const QString strDefault =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Only user scope is reset; system-scope paths are never touched here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, strDefault);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, strDefault);
}
} // namespace quenbar
