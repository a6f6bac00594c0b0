/*
 * Converts file bytes to a QString through DecodeText's UTF-8, user text to UTF-8 bytes, and CRLF
 * line ends to LF for display.
 */
#include "app/TextBytes.h"

namespace quenbar
{
QString DecodeFileText(const std::string& strBytes)
{
    const std::string strUtf8 = DecodeText(strBytes);
    return QString::fromUtf8(strUtf8.data(), static_cast<qsizetype>(strUtf8.size()));
}

std::string EncodeUserText(const QString& strText)
{
    return strText.toStdString();
}

QString ToDisplayLines(const QString& strText)
{
    QString strLines = strText;
    strLines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return strLines;
}
} // namespace quenbar
