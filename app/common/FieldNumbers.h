#pragma once
// Numbers typed into the editor's fields, read by the text layer's readers so
// that every field takes what quenbar-tool's options take: blanks around the
// number, a "+" before it, "." as the decimal point whatever the locale, and
// no group separators, "inf" or "nan".

#include <concepts>
#include <optional>

#include <QString>

#include "text/NumberText.h"

namespace quenbar
{
/// The field's text as a whole number of TInt; nothing when it is none or beyond TInt.
template <std::integral TInt> std::optional<TInt> ReadWholeField(const QString& strText)
{
    TInt nValue = 0;
    if (ParseWholeNumber(strText.trimmed().toStdString(), nValue, EPlusSign::ALLOWED) !=
        ENumberRead::OK)
        return std::nullopt;
    return nValue;
}

/// The field's text as a decimal number; nothing when it is none or overflows.
inline std::optional<double> ReadDecimalField(const QString& strText)
{
    double dValue = 0.0;
    if (ParseDecimal(strText.trimmed().toStdString(), dValue, EPlusSign::ALLOWED) !=
        ENumberRead::OK)
        return std::nullopt;
    return dValue;
}
} // namespace quenbar
