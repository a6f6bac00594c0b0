#include "app/common/CScaleListModel.h"

#include <iterator>

#include "app/common/TextBytes.h"
#include "document/CScaleDocument.h"

namespace quenbar
{
namespace
{
// Marks the model as taking in a change for as long as it lives.
class CChangingScope
{
public:
    explicit CChangingScope(bool& bChanging) : m_bChanging(bChanging) { m_bChanging = true; }
    ~CChangingScope() { m_bChanging = false; }
    CChangingScope(const CChangingScope&) = delete;
    CChangingScope& operator=(const CChangingScope&) = delete;

private:
    bool& m_bChanging;
};
} // namespace

CScaleListModel::CScaleListModel(const CScaleDocument& Document, QObject* pParent)
    : QAbstractListModel(pParent), m_Document(Document), m_lstLines(LinesOf(0, Document.GetCount()))
{
}

int CScaleListModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : static_cast<int>(m_lstLines.size());
}

QVariant CScaleListModel::data(const QModelIndex& Index, int nRole) const
{
    if (!Index.isValid() || Index.row() >= m_lstLines.size())
        return QVariant();
    switch (nRole)
    {
    case Qt::DisplayRole:
        return m_lstLines[Index.row()];
    case Qt::ToolTipRole:
        // Made when asked: a long list would otherwise keep a second copy
        // of every line.
        return ToolTipOf(m_lstLines[Index.row()]);
    default:
        return QVariant();
    }
}

void CScaleListModel::Follow(const CDocumentChange& Change)
{
    const int nFirst = Change.m_nFirst;
    const int nCount = Change.m_nCount;
    if (!Fits(Change))
    {
        // The lines known here are not those the change started from (a
        // command stopped half way): only reading them all again is right.
        Reload();
        return;
    }
    switch (Change.m_eKind)
    {
    case CDocumentChange::EKind::NONE:
        return;
    case CDocumentChange::EKind::INSERTED:
    {
        CChangingScope Scope(m_bChanging);
        QStringList lstNew = LinesOf(nFirst, nCount);
        beginInsertRows(QModelIndex(), nFirst, nFirst + nCount - 1);
        for (qsizetype i = 0; i < lstNew.size(); ++i)
            m_lstLines.insert(nFirst + i, std::move(lstNew[i]));
        endInsertRows();
        return;
    }
    case CDocumentChange::EKind::REMOVED:
    {
        CChangingScope Scope(m_bChanging);
        beginRemoveRows(QModelIndex(), nFirst, nFirst + nCount - 1);
        m_lstLines.remove(nFirst, nCount);
        endRemoveRows();
        return;
    }
    case CDocumentChange::EKind::MOVED:
        TakeMoved(nFirst, Change.m_nTo);
        return;
    case CDocumentChange::EKind::CHANGED:
        TakeChanged(nFirst, nCount);
        return;
    case CDocumentChange::EKind::ALL:
        Reload();
        return;
    }
}

bool CScaleListModel::Fits(const CDocumentChange& Change) const
{
    const int nRows = static_cast<int>(m_lstLines.size());
    const int nFirst = Change.m_nFirst;
    const int nCount = Change.m_nCount;
    const int nNow = m_Document.GetCount();
    switch (Change.m_eKind)
    {
    case CDocumentChange::EKind::INSERTED:
        return nFirst >= 0 && nCount > 0 && nFirst <= nRows && nRows + nCount == nNow;
    case CDocumentChange::EKind::REMOVED:
        return nFirst >= 0 && nCount > 0 && nFirst + nCount <= nRows && nRows - nCount == nNow;
    case CDocumentChange::EKind::MOVED:
        return nFirst >= 0 && nFirst < nRows && Change.m_nTo >= 0 && Change.m_nTo < nRows &&
               nFirst != Change.m_nTo && nRows == nNow;
    case CDocumentChange::EKind::CHANGED:
        return nFirst >= 0 && nCount > 0 && nFirst + nCount <= nRows && nRows == nNow;
    case CDocumentChange::EKind::NONE:
        return nRows == nNow;
    case CDocumentChange::EKind::ALL:
        return true;
    }
    return false;
}

void CScaleListModel::TakeMoved(int nFrom, int nTo)
{
    CChangingScope Scope(m_bChanging);
    // Qt names the row the moved one goes before, counted before the move.
    const int nBefore = nTo > nFrom ? nTo + 1 : nTo;
    beginMoveRows(QModelIndex(), nFrom, nFrom, QModelIndex(), nBefore);
    m_lstLines.move(nFrom, nTo);
    endMoveRows();
}

void CScaleListModel::TakeChanged(int nFirst, int nCount)
{
    // Most changes of a scale (its notes, its tuning) leave its line as it
    // was: only lines that read differently are announced, each run of them
    // as one range.
    const QStringList lstNew = LinesOf(nFirst, nCount);
    CChangingScope Scope(m_bChanging);
    int nRunStart = -1;
    for (int i = 0; i <= nCount; ++i)
    {
        const int nRow = nFirst + i;
        const bool bDiffers = i < nCount && lstNew[i] != m_lstLines[nRow];
        if (bDiffers)
        {
            m_lstLines[nRow] = lstNew[i];
            if (nRunStart < 0)
                nRunStart = nRow;
        }
        else if (nRunStart >= 0)
        {
            emit dataChanged(index(nRunStart), index(nRow - 1), {Qt::DisplayRole, Qt::ToolTipRole});
            nRunStart = -1;
        }
    }
}

void CScaleListModel::Reload()
{
    CChangingScope Scope(m_bChanging);
    beginResetModel();
    m_lstLines = LinesOf(0, m_Document.GetCount());
    endResetModel();
}

QStringList CScaleListModel::LinesOf(int nFirst, int nCount) const
{
    QStringList lstLines;
    if (nFirst < 0 || nCount <= 0 || nFirst + nCount > m_Document.GetCount())
        return lstLines;
    lstLines.reserve(nCount);
    auto itDataset = std::next(m_Document.GetDatasets().begin(), nFirst);
    for (int i = 0; i < nCount; ++i, ++itDataset)
        lstLines.append(LineOf(*itDataset));
    return lstLines;
}

QString CScaleListModel::LineOf(const CScaleDataset& Dataset)
{
    const std::string strChannels = Dataset.GetChannelAssignmentText();
    QString strLine = strChannels.empty() ? QStringLiteral("ALL") : DecodeFileText(strChannels);
    strLine += QLatin1Char('\t');
    strLine += DecodeFileText(Dataset.m_strName);
    return strLine;
}

QString CScaleListModel::ToolTipOf(const QString& strLine)
{
    // Written as rich text, so that a name that looks like markup is shown as
    // it is and a long line is not wrapped in the middle of a name: the
    // characters toHtmlEscaped() escapes are escaped. A tab becomes blanks up
    // to the next multiple of eight characters of the text as shown. One pass
    // into one string.
    const QLatin1StringView PREFIX("<p style='white-space:pre'>");
    const QLatin1StringView SUFFIX("</p>");
    QString strTip;
    strTip.reserve(PREFIX.size() + strLine.size() + 8 + SUFFIX.size());
    strTip += PREFIX;
    qsizetype nShown = 0;
    for (const QChar ch : strLine)
    {
        switch (ch.unicode())
        {
        case u'\t':
            do
                strTip += QChar::Nbsp;
            while (++nShown % 8 != 0);
            continue;
        case u'<':
            strTip += QLatin1StringView("&lt;");
            break;
        case u'>':
            strTip += QLatin1StringView("&gt;");
            break;
        case u'&':
            strTip += QLatin1StringView("&amp;");
            break;
        case u'"':
            strTip += QLatin1StringView("&quot;");
            break;
        default:
            strTip += ch;
            break;
        }
        ++nShown;
    }
    strTip += SUFFIX;
    return strTip;
}
} // namespace quenbar
