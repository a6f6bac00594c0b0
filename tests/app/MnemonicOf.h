#pragma once
// The Alt letter of a widget's or an action's text, as the tests of unique
// mnemonics read it.

#include <QChar>
#include <QString>

namespace quenbar::test
{
/// The letter after a single '&', lower case; a null QChar when there is none.
inline QChar MnemonicOf(const QString& strText)
{
    for (qsizetype i = 0; i + 1 < strText.size(); ++i)
    {
        if (strText[i] != QLatin1Char('&'))
            continue;
        if (strText[i + 1] == QLatin1Char('&'))
        {
            ++i;
            continue;
        }
        return strText[i + 1].toLower();
    }
    return QChar();
}
} // namespace quenbar::test
