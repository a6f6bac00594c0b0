#include "app/common/AppResources.h"

#include <QGuiApplication>
#include <QPixmap>

// The resources live in this static library; registering them here makes the
// linker keep them in every program that asks for the icon.
static void InitProgramResources()
{
    Q_INIT_RESOURCE(quenbar);
}

namespace quenbar
{
QString AppDisplayName()
{
    return QStringLiteral("Quenbar");
}

void SetUpAppDisplayName()
{
    QGuiApplication::setApplicationDisplayName(AppDisplayName());
}

QString LoadResourceString(int nId)
{
    if (nId == IDS_ABOUTBOX)
        return QStringLiteral("Inf&o über Quenbar...");
    return QString();
}

QIcon LoadProgramIcon()
{
    static const bool bRegistered = []
    {
        InitProgramResources();
        return true;
    }();
    (void)bRegistered;
    QIcon Icon;
    for (const int nSize : {16, 32, 48, 256})
        Icon.addFile(QStringLiteral(":/icons/quenbar-%1.png").arg(nSize), QSize(nSize, nSize));
    return Icon;
}
} // namespace quenbar
