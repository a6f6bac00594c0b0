/*
 * Maps message kinds to menu labels, report words and setting names, and keeps the last chosen
 * kind in the editor's QSettings under midi/messageKind. The kind is written by name and read back
 * through mts::MessageKindFromName, so a missing or unknown value falls back to bulk dumps.
 * ListPlanOptions turns a bulk choice into dumps with bank once a list holds more scales than one
 * bank of programs.
 */
#include "app/midichoices/MidiMessageKinds.h"

#include <QSettings>

namespace quenbar
{
namespace
{
// A list with more scales than this no longer fits bulk dumps.
constexpr std::size_t PROGRAMS_PER_BANK = 128;
const QString SETTINGS_KEY = QStringLiteral("midi/messageKind");

QSettings EditorSettings()
{
    return QSettings(QStringLiteral("quenbar"), QStringLiteral("quenbar"));
}

// The names quenbar-tool's --message takes, which the settings keep too.
QString SettingName(mts::EMessageKind eKind)
{
    switch (eKind)
    {
    case mts::EMessageKind::BULK:
        return QStringLiteral("bulk");
    case mts::EMessageKind::BANK:
        return QStringLiteral("bank");
    case mts::EMessageKind::NOTES:
        return QStringLiteral("notes");
    case mts::EMessageKind::OCTAVE1:
        return QStringLiteral("octave1");
    case mts::EMessageKind::OCTAVE2:
        return QStringLiteral("octave2");
    }
    // Reached only for a value outside the listed kinds, which is then stored as bulk.
    return QStringLiteral("bulk");
}
QString Counted(std::size_t nCount, const QString& strOne, const QString& strMany)
{
    // The singular is used only for exactly one; e.g. 0 gives "0 scales".
    return QStringLiteral("%1 %2").arg(nCount).arg(nCount == 1 ? strOne : strMany);
}
} // namespace

const std::vector<CMessageKindText>& MessageKindTexts()
{
    // Built once, on the first call; its order is the menu's order.
    static const std::vector<CMessageKindText> s_vTexts{
        {mts::EMessageKind::BULK, QStringLiteral("As &bulk tuning dumps"),
         QStringLiteral("bulk tuning dumps")},
        {mts::EMessageKind::BANK, QStringLiteral("As tuning dumps with ban&k"),
         QStringLiteral("tuning dumps with bank")},
        {mts::EMessageKind::NOTES, QStringLiteral("As &single-note changes"),
         QStringLiteral("single-note changes")},
        {mts::EMessageKind::OCTAVE1, QStringLiteral("As &octave tuning, 1 byte"),
         QStringLiteral("octave tuning, 1 byte")},
        {mts::EMessageKind::OCTAVE2, QStringLiteral("As octave tuning, &2 bytes"),
         QStringLiteral("octave tuning, 2 bytes")},
    };
    return s_vTexts;
}

QString MessageKindReport(mts::EMessageKind eKind)
{
    for (const CMessageKindText& Text : MessageKindTexts())
    {
        if (Text.m_eKind == eKind)
            return Text.m_strReport;
    }
    // A kind missing from the table gives empty report words.
    return {};
}

QString SentReport(std::size_t nScales, std::size_t nMessages, const QString& strPort,
                   mts::EMessageKind eKind)
{
    return QStringLiteral("%1, %2 sent to %3 as %4.")
        .arg(Counted(nScales, QStringLiteral("scale"), QStringLiteral("scales")),
             Counted(nMessages, QStringLiteral("message"), QStringLiteral("messages")), strPort,
             MessageKindReport(eKind));
}

mts::EMessageKind ChosenMessageKind()
{
    const QString strName = EditorSettings().value(SETTINGS_KEY).toString();
    return mts::MessageKindFromName(strName.toStdString()).value_or(mts::EMessageKind::BULK);
}

void ChooseMessageKind(mts::EMessageKind eKind)
{
    EditorSettings().setValue(SETTINGS_KEY, SettingName(eKind));
}

mts::CPlanOptions ListPlanOptions(mts::EMessageKind eKind, std::size_t nScales)
{
    mts::CPlanOptions Options;
    // E.g. bulk with 128 scales stays bulk, while bulk with 129 scales becomes bank; any other
    // kind passes through unchanged.
    Options.m_eKind = eKind == mts::EMessageKind::BULK && nScales > PROGRAMS_PER_BANK
                          ? mts::EMessageKind::BANK
                          : eKind;
    return Options;
}
} // namespace quenbar
