#pragma once
// The list of scales as a Qt model: row i is the line of dataset i, channels
// (or "ALL"), a tab and the name, with the whole line as its tooltip. It
// follows each change of the document with the narrowest signals a view
// needs, so that a change repaints only the lines it touched.

#include <QAbstractListModel>
#include <QStringList>

namespace quenbar
{
class CDocumentChange;
class CScaleDataset;
class CScaleDocument;

class CScaleListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    /// Shows Document, which must outlive the model.
    explicit CScaleListModel(const CScaleDocument& Document, QObject* pParent = nullptr);

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int nRole = Qt::DisplayRole) const override;

    /// Takes in one change the document made: rows inserted, removed or
    /// moved as they were, a line whose text changed announced as changed
    /// (and nothing for a line that reads as before), a reset only when the
    /// document cannot say which lines changed.
    void Follow(const CDocumentChange& Change);
    /// Reads every line from the document again, as one reset.
    void Reload();
    /// Whether a change is being taken in: a view's selection moves with
    /// the rows then, which is not a choice of the user's.
    bool IsChanging() const { return m_bChanging; }

    /// The text of the list line for a dataset: channels or "ALL", a tab, the name.
    static QString LineOf(const CScaleDataset& Dataset);
    /// The tooltip of a line: its whole text in one line, the tab expanded and
    /// anything that looks like markup shown as written.
    static QString ToolTipOf(const QString& strLine);

private:
    /// The lines of nCount datasets from nFirst on, in one walk of the list.
    QStringList LinesOf(int nFirst, int nCount) const;
    /// Whether the change leads from the lines known here to the document.
    bool Fits(const CDocumentChange& Change) const;
    void TakeChanged(int nFirst, int nCount);
    void TakeMoved(int nFrom, int nTo);

    const CScaleDocument& m_Document;
    /// The lines as the views know them; between a begin and an end signal
    /// they are still those the views expect.
    QStringList m_lstLines;
    bool m_bChanging = false;
};
} // namespace quenbar
