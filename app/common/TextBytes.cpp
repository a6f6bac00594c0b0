#include "app/common/TextBytes.h"

namespace quenbar
{
QString DecodeFileText(const std::string& strBytes)
{
    // Most texts are UTF-8 already (ASCII above all): taken as they are, without
    // the copy that DecodeText returns.
    if (IsValidUtf8(strBytes))
        return QString::fromUtf8(strBytes.data(), static_cast<qsizetype>(strBytes.size()));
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
