/*
 * Turns a scale's dataset into the label and value pairs the scale window shows, then into an HTML
 * table. Each stored text goes through Shown, which decodes it with DecodeFileText and cuts a very
 * long one at MAX_SHOWN_CHARS with an ellipsis. DescribeScale adds descriptive texts only when
 * they are not empty. It always adds the channels, the written format, degree 0 and the loop size,
 * and adds the format read only when the file declared one.
 */
#include "app/scalewindow/ScaleDescription.h"

#include <list>
#include <string>

#include "app/common/TextBytes.h"
#include "makescale/CScaleShape.h"
#include "scale/Scale.h"
#include "tunfile/FormatRules.h"

namespace quenbar
{
namespace
{
// A file may hold texts of any length; the window shows the start of a
// very long one so that switching scales stays quick.
constexpr qsizetype MAX_SHOWN_CHARS = 10000;

// Cutting to 4 bytes a character keeps enough bytes for MAX_SHOWN_CHARS characters when no
// character takes more than four bytes. For a 50000-byte text, 40000 bytes are decoded; since
// bytes were dropped, the text is cut to 10000 characters and "…" is added even if the decoding
// came out shorter.
QString Shown(const std::string& strBytes)
{
    const std::string strHead =
        strBytes.size() > static_cast<std::size_t>(MAX_SHOWN_CHARS) * 4
            ? strBytes.substr(0, static_cast<std::size_t>(MAX_SHOWN_CHARS) * 4)
            : strBytes;
    QString strText = DecodeFileText(strHead);
    if (strText.size() > MAX_SHOWN_CHARS || strHead.size() < strBytes.size())
    {
        strText.truncate(MAX_SHOWN_CHARS);
        strText += QChar(0x2026);
    }
    return strText;
}

// Stops adding items once the text is longer than MAX_SHOWN_CHARS. The item that crossed the limit
// stays whole, so the result may run past it by at most one shown item.
QString Joined(const std::list<std::string>& lstTexts, const QString& strSeparator)
{
    QString strText;
    for (const std::string& strItem : lstTexts)
    {
        if (!strText.isEmpty())
            strText += strSeparator;
        strText += Shown(strItem);
        if (strText.size() > MAX_SHOWN_CHARS)
            break;
    }
    return strText;
}

// Empty values are left out, so a text the file never set gets no row.
void AddIfSet(std::vector<CDescriptionField>& vFields, const char* pszLabel,
              const QString& strValue)
{
    if (!strValue.isEmpty())
        vFields.push_back({QString::fromLatin1(pszLabel), strValue});
}

QString VersionText(int nVersion)
{
    // Stored as the version times 100: 200 is version 2.00.
    const long long nValue = nVersion;
    // Widened to long long so that negating the smallest int stays in range; the sign is written
    // once in front. For example, -205 gives "-2.05" and 7 gives "0.07".
    const long long nHundredths = nValue < 0 ? -nValue % 100 : nValue % 100;
    return QStringLiteral("%1%2.%3")
        .arg(nValue < 0 ? QStringLiteral("-") : QString())
        .arg((nValue < 0 ? -nValue : nValue) / 100)
        .arg(nHundredths, 2, 10, QLatin1Char('0'));
}
} // namespace

std::vector<CDescriptionField> DescribeScale(const CScaleDataset& Dataset)
{
    std::vector<CDescriptionField> vFields;
    AddIfSet(vFields, "Name", Shown(Dataset.m_strName));
    AddIfSet(vFields, "ID", Shown(Dataset.m_strID));
    AddIfSet(vFields, "File name", Shown(Dataset.m_strFilename));
    AddIfSet(vFields, "Author", Shown(Dataset.m_strAuthor));
    AddIfSet(vFields, "Location", Shown(Dataset.m_strLocation));
    AddIfSet(vFields, "Contact", Shown(Dataset.m_strContact));
    AddIfSet(vFields, "Date", Shown(Dataset.m_strDate));
    AddIfSet(vFields, "Editor", Shown(Dataset.m_strEditor));
    AddIfSet(vFields, "Editor specifics", Shown(Dataset.m_strEditorSpecs));
    AddIfSet(vFields, "Description", Shown(Dataset.m_strDescription));
    AddIfSet(vFields, "Keywords", Joined(Dataset.m_lstKeyword, QStringLiteral(", ")));
    AddIfSet(vFields, "History", Shown(Dataset.m_strHistory));
    AddIfSet(vFields, "Geography", Shown(Dataset.m_strGeography));
    AddIfSet(vFields, "Instrument", Shown(Dataset.m_strInstrument));
    AddIfSet(vFields, "Compositions", Joined(Dataset.m_lstComposition, QStringLiteral("\n")));
    AddIfSet(vFields, "Comments", Shown(Dataset.m_strComments));

    const std::string strChannels = Dataset.GetChannelAssignmentText();
    // The row is always there: an empty assignment text means the scale plays on every channel.
    vFields.push_back({QStringLiteral("Channels"),
                       strChannels.empty() ? QStringLiteral("All channels") : Shown(strChannels)});
    // The declaration the file came with, if any; the writer always declares
    // its own version, whatever the scale was read from.
    if (!Dataset.m_strFormat.empty() || Dataset.m_nFormatVersion != 0)
    {
        QString strRead = Shown(Dataset.m_strFormat);
        if (!strRead.isEmpty())
            strRead += QLatin1Char(' ');
        strRead += QStringLiteral("version ") + VersionText(Dataset.m_nFormatVersion);
        vFields.push_back({QStringLiteral("Read as"), strRead});
    }
    vFields.push_back({QStringLiteral("Written as"), QString::fromLatin1(FORMAT_TAG) +
                                                         QStringLiteral(" version ") +
                                                         VersionText(WRITTEN_FORMAT_VERSION)});
    // CScaleShape works out the placement from the whole dataset, so this row may name another key
    // than the file's own base key.
    AddIfSet(vFields, "Format specs", Shown(Dataset.m_strFormatSpecs));
    // Where the scale starts as a musician sees it, not the grid the file's
    // formulas start from (a 31-equal scale's grid may sit on key 0 at the
    // frequency of its degree 0 on key 60).
    const CScalePlacement Placement = CScaleShape::FromDataset(Dataset).m_Placement;
    vFields.push_back(
        {QStringLiteral("Degree 0"),
         QStringLiteral("key %1 (%2) at %3 Hz")
             .arg(Placement.m_nBaseKey)
             .arg(QString::fromStdString(NoteName(Placement.m_nBaseKey)))
             .arg(QString::fromStdString(CNoteTable::FormatFreq(Placement.m_dBaseFreq)))});
    // A loop size of zero or below is shown as "none".
    vFields.push_back({QStringLiteral("Loop size"), Dataset.m_nLoopSize > 0
                                                        ? QString::number(Dataset.m_nLoopSize)
                                                        : QStringLiteral("none")});
    return vFields;
}

QString DescriptionHtml(const std::vector<CDescriptionField>& vFields)
{
    QString strHtml = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const CDescriptionField& Field : vFields)
    {
        // Escaping comes before the line feeds become "<br>"; in the other order the tags would be
        // escaped into visible text.
        QString strValue = Field.m_strValue.toHtmlEscaped();
        strValue.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // "white-space:pre" keeps a label such as "Editor specifics" on one line, so only the
        // value column wraps.
        strHtml += QStringLiteral("<tr><td valign=\"top\" style=\"white-space:pre\"><b>") +
                   Field.m_strLabel.toHtmlEscaped() +
                   QStringLiteral("</b></td><td valign=\"top\">") + strValue +
                   QStringLiteral("</td></tr>");
    }
    strHtml += QStringLiteral("</table>");
    return strHtml;
}
} // namespace quenbar
