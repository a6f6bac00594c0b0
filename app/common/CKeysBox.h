#pragma once
// "Keys": a window with the table of every key the editor answers, the keys
// of the commands as their actions carry them and the keys the windows read
// themselves (the list's Enter, the piano's rows), so that none has to be
// guessed.

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QTableWidget;

namespace quenbar
{
class CKeysBox : public QDialog
{
    Q_OBJECT

public:
    /// One line of the table: the keys as the menus write them, what they do.
    struct CKeyRow
    {
        QString m_strKeys;
        QString m_strMeaning;
    };

    CKeysBox(const QList<QAction*>& lstCommands, QWidget* pParent);
    CKeysBox(const CKeysBox&) = delete;
    CKeysBox& operator=(const CKeysBox&) = delete;

    /// The commands that have keys, in the order given, then the keys of the
    /// windows themselves.
    static QList<CKeyRow> KeyRows(const QList<QAction*>& lstCommands);

    QTableWidget* m_pTable = nullptr;
};
} // namespace quenbar
