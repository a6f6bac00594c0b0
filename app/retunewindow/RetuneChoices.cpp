/*
 * Keeps the retune window's choices in the QSettings of organisation and application quenbar,
 * under keys beginning retune/. Loading passes each value through a check of its type and range
 * and falls back to the matching member of a default CRetuneSettings, the method being kept by its
 * name; saving writes the values as they stand.
 */
#include "app/retunewindow/RetuneChoices.h"

#include <QSettings>

namespace quenbar
{
namespace
{
using retune::ERetuneMethod;

QSettings EditorSettings()
{
    // QSettings cannot be copied; returning it by value rests on C++17's guaranteed elision.
    return QSettings(QStringLiteral("quenbar"), QStringLiteral("quenbar"));
}

// The names quenbar-tool retune's --method takes, which the settings keep too.
QString MethodName(ERetuneMethod eMethod)
{
    switch (eMethod)
    {
    case ERetuneMethod::Mpe:
        return QStringLiteral("mpe");
    case ERetuneMethod::ChannelBend:
        return QStringLiteral("bend");
    case ERetuneMethod::MtsJustInTime:
        return QStringLiteral("mts");
    }
    // Reached only for a value outside the three named ones.
    return QStringLiteral("mpe");
}

// Compared exactly: bend gives ChannelBend, while Bend, the empty string of a missing key or any
// other name gives eDefault.
ERetuneMethod MethodOfName(const QString& strName, ERetuneMethod eDefault)
{
    for (ERetuneMethod eMethod :
         {ERetuneMethod::Mpe, ERetuneMethod::ChannelBend, ERetuneMethod::MtsJustInTime})
    {
        if (MethodName(eMethod) == strName)
            return eMethod;
    }
    return eDefault;
}

// A value edited by hand in the settings file may be anything.
int IntIn(const QSettings& Settings, const QString& strKey, int nDefault, int nLow, int nHigh)
{
    bool bOk = false;
    const int nValue = Settings.value(strKey, nDefault).toInt(&bOk);
    // Example: text abc fails toInt and gives nDefault, as does 0 for members, below their low
    // bound of 1.
    return bOk && nValue >= nLow && nValue <= nHigh ? nValue : nDefault;
}

double RangeIn(const QSettings& Settings, const QString& strKey, double dDefault)
{
    bool bOk = false;
    const double dValue = Settings.value(strKey, dDefault).toDouble(&bOk);
    // A range must be above 0 and at most MAX_BEND_RANGE; 0, a negative value or text gives
    // dDefault.
    return bOk && dValue > 0.0 && dValue <= retune::MAX_BEND_RANGE ? dValue : dDefault;
}
} // namespace

CRetuneChoices LoadRetuneChoices()
{
    const QSettings Settings = EditorSettings();
    CRetuneChoices Choices;
    retune::CRetuneSettings& Retune = Choices.m_Settings;
    const retune::CRetuneSettings Defaults;
    // A missing port name loads as an empty string.
    Choices.m_strInPort = Settings.value(QStringLiteral("retune/in")).toString();
    Choices.m_strOutPort = Settings.value(QStringLiteral("retune/out")).toString();
    Retune.m_eMethod = MethodOfName(Settings.value(QStringLiteral("retune/method")).toString(),
                                    Defaults.m_eMethod);
    Retune.m_nMembers = IntIn(Settings, QStringLiteral("retune/members"), Defaults.m_nMembers, 1,
                              retune::MPE_MAX_MEMBERS);
    Retune.m_dMemberRange =
        RangeIn(Settings, QStringLiteral("retune/memberRange"), Defaults.m_dMemberRange);
    Retune.m_dMasterRange =
        RangeIn(Settings, QStringLiteral("retune/masterRange"), Defaults.m_dMasterRange);
    // Each channel bound is checked on its own here, within 1 to 16.
    Retune.m_nFirstChannel =
        IntIn(Settings, QStringLiteral("retune/firstChannel"), Defaults.m_nFirstChannel, 1, 16);
    Retune.m_nLastChannel =
        IntIn(Settings, QStringLiteral("retune/lastChannel"), Defaults.m_nLastChannel, 1, 16);
    Retune.m_dBendRange =
        RangeIn(Settings, QStringLiteral("retune/bendRange"), Defaults.m_dBendRange);
    // Stored inverted as fixedRange; a missing key reads false, so the bend range is sent whatever
    // Defaults holds.
    Retune.m_bSendBendRange = !Settings.value(QStringLiteral("retune/fixedRange"), false).toBool();
    // Device and tuning program must lie within 0 to 127, the range of a seven-bit MIDI value.
    Retune.m_nDevice = IntIn(Settings, QStringLiteral("retune/device"), Defaults.m_nDevice, 0, 127);
    Retune.m_nTuningProgram =
        IntIn(Settings, QStringLiteral("retune/program"), Defaults.m_nTuningProgram, 0, 127);
    Retune.m_bSelectProgram =
        Settings.value(QStringLiteral("retune/selectProgram"), Defaults.m_bSelectProgram).toBool();
    return Choices;
}

// Writes every value unchecked; only loading checks ranges.
void SaveRetuneChoices(const CRetuneChoices& Choices)
{
    QSettings Settings = EditorSettings();
    const retune::CRetuneSettings& Retune = Choices.m_Settings;
    Settings.setValue(QStringLiteral("retune/in"), Choices.m_strInPort);
    Settings.setValue(QStringLiteral("retune/out"), Choices.m_strOutPort);
    Settings.setValue(QStringLiteral("retune/method"), MethodName(Retune.m_eMethod));
    Settings.setValue(QStringLiteral("retune/members"), Retune.m_nMembers);
    Settings.setValue(QStringLiteral("retune/memberRange"), Retune.m_dMemberRange);
    Settings.setValue(QStringLiteral("retune/masterRange"), Retune.m_dMasterRange);
    Settings.setValue(QStringLiteral("retune/firstChannel"), Retune.m_nFirstChannel);
    Settings.setValue(QStringLiteral("retune/lastChannel"), Retune.m_nLastChannel);
    Settings.setValue(QStringLiteral("retune/bendRange"), Retune.m_dBendRange);
    // Inverted again to match LoadRetuneChoices.
    Settings.setValue(QStringLiteral("retune/fixedRange"), !Retune.m_bSendBendRange);
    Settings.setValue(QStringLiteral("retune/device"), Retune.m_nDevice);
    Settings.setValue(QStringLiteral("retune/program"), Retune.m_nTuningProgram);
    Settings.setValue(QStringLiteral("retune/selectProgram"), Retune.m_bSelectProgram);
}
} // namespace quenbar
