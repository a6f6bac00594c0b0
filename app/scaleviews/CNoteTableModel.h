#pragma once
// The note table of the scale window as a Qt model: one row per key, the
// columns of CNoteTable, keys outside the audible range greyed.

#include <QAbstractTableModel>

#include "scale/Scale.h"

namespace quenbar
{
class CNoteTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CNoteTableModel(QObject* pParent = nullptr);

    /// Shows another table (an empty one for no scale). A table with the
    /// rows and columns of the one shown only changes the values.
    void SetTable(CNoteTable Table);
    const CNoteTable& Table() const { return m_Table; }

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int nRole = Qt::DisplayRole) const override;
    QVariant headerData(int nSection, Qt::Orientation eOrientation,
                        int nRole = Qt::DisplayRole) const override;

private:
    CNoteTable m_Table;
};
} // namespace quenbar
