#include "app/listwindow/CScaleListBox.h"

#include <algorithm>

#include <QKeyEvent>

#include "app/listwindow/CScaleListDelegate.h"

namespace quenbar
{
CScaleListBox::CScaleListBox(int nTabWidth, int nMinColumnWidth, QWidget* pParent)
    : QListWidget(pParent), m_nTabWidth(nTabWidth > 0 ? nTabWidth : 1),
      m_nMinColumnWidth(nMinColumnWidth)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    // Lines run down the first column, then on in the next one to the right.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Fixed);
    setUniformItemSizes(true);
    setSpacing(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new CScaleListDelegate(m_nTabWidth, m_nMinColumnWidth, this));
}

void CScaleListBox::SetLines(const QStringList& lstLines)
{
    // One column may take the whole width of the list, so that a long name can
    // be read in full; no wider, so that the next column starts on a new page.
    const int nMaxWidth = std::max(m_nMinColumnWidth, width() - 2 * frameWidth());
    const int nWidth = CScaleListDelegate::WidestNeededWidth(
        lstLines, QFontMetrics(font()), m_nTabWidth, m_nMinColumnWidth, nMaxWidth);

    clear();
    static_cast<CScaleListDelegate*>(itemDelegate())->SetColumnWidth(nWidth);
    addItems(lstLines);
    for (int i = 0; i < count(); ++i)
        item(i)->setToolTip(ToolTipOf(lstLines[i]));
}

int CScaleListBox::ColumnWidth() const
{
    return static_cast<const CScaleListDelegate*>(itemDelegate())->ColumnWidth();
}

QString CScaleListBox::ShownText(int nRow) const
{
    const QListWidgetItem* pItem = item(nRow);
    if (pItem == nullptr)
        return QString();
    return CScaleListDelegate::ShownPieces(pItem->text(), QFontMetrics(font()), m_nTabWidth,
                                           ColumnWidth())
        .join(QLatin1Char('\t'));
}

QString CScaleListBox::ToolTipOf(const QString& strLine)
{
    // Written as rich text, so that a name that looks like markup is shown as
    // it is and a long line is not wrapped in the middle of a name: the
    // characters toHtmlEscaped() escapes are escaped. A tab becomes blanks up
    // to the next multiple of eight characters of the text as shown. One pass
    // into one string, as every line of a long list gets its tooltip.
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

int CScaleListBox::GetCurSel() const
{
    const QModelIndexList lstSelected = selectionModel()->selectedIndexes();
    return lstSelected.isEmpty() ? -1 : lstSelected.first().row();
}

void CScaleListBox::SetCurSel(int nIndex)
{
    if (nIndex < 0 || nIndex >= count())
    {
        clearSelection();
        return;
    }
    setCurrentRow(nIndex, QItemSelectionModel::ClearAndSelect);
}

int CScaleListBox::VirtualKeyOf(int nQtKey)
{
    switch (nQtKey)
    {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_F3:
        return VK_F3;
    default:
        break;
    }
    if ((nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9) ||
        (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z))
        return nQtKey; // digits and letters share their codes with ASCII
    return 0;
}

void CScaleListBox::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_fnKeyToItem)
    {
        m_bControlDown = (pEvent->modifiers() & Qt::ControlModifier) != 0;
        const int nResult = m_fnKeyToItem(VirtualKeyOf(pEvent->key()), this, currentRow());
        m_bControlDown = false;
        if (nResult == -2)
        {
            pEvent->accept();
            return;
        }
    }
    QListWidget::keyPressEvent(pEvent);
}

QItemSelectionModel::SelectionFlags CScaleListBox::selectionCommand(const QModelIndex& Index,
                                                                    const QEvent* pEvent) const
{
    // A single-selection list box never gives up its selection to a click
    // (with or without Ctrl), to a click into the empty area or to Ctrl with a
    // navigation key: the line reached is simply selected.
    if (selectionMode() != QAbstractItemView::SingleSelection)
        return QListWidget::selectionCommand(Index, pEvent);
    if (!Index.isValid())
        return QItemSelectionModel::NoUpdate;
    if (pEvent != nullptr && pEvent->type() == QEvent::MouseButtonRelease)
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}
} // namespace quenbar
