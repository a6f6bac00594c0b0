/*
 * Each value is turned into UTF-8 text and put in double quotes; a list is shown in braces with ",
 * " between its items, such as {"a", "b"}.
 */
#pragma once
// Lets GoogleTest print Qt strings readably in failure messages.

#include <ostream>

#include <QString>
#include <QStringList>

inline void PrintTo(const QString& strText, std::ostream* pStream)
{
    *pStream << '"' << strText.toStdString() << '"';
}

inline void PrintTo(const QStringList& lstTexts, std::ostream* pStream)
{
    *pStream << '{';
    // The separator goes before every item but the first, so an empty list prints as {}.
    for (qsizetype i = 0; i < lstTexts.size(); ++i)
        *pStream << (i == 0 ? "" : ", ") << '"' << lstTexts[i].toStdString() << '"';
    *pStream << '}';
}
