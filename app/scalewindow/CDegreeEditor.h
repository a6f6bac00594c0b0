#pragma once
// The page "Notes" of "Change scale": the scale as a period and its degrees,
// each typed as cents ("386.3"), a ratio ("5/4") or steps ("4\12"), with the
// key that plays degree 0 and its frequency; a scale made by a generator also
// shows its recipe, which can be edited and applied instead (19 steps to 22).
// A changed degree changes every key that plays it; Enter takes the typed
// degree and goes on to the next, and a degree below the one before it is
// marked.

#include <QWidget>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace quenbar
{
class IScaleChangeTarget;

class CDegreeEditor : public QWidget
{
    Q_OBJECT

public:
    enum EColumn
    {
        COL_DEGREE,
        COL_INTERVAL,
        COL_CENTS,
        COLUMN_COUNT
    };

    CDegreeEditor(IScaleChangeTarget& Target, QWidget* pParent = nullptr);
    CDegreeEditor(const CDegreeEditor&) = delete;
    CDegreeEditor& operator=(const CDegreeEditor&) = delete;

    /// Fills the page from the target's scale.
    void ShowScale();

    /// Degree nDegree (1..N) becomes the interval strText; false, with the
    /// reason shown under the table, when the text or the change is faulty.
    bool SetDegree(int nDegree, const QString& strText);
    /// Degree 0 to the key and frequency typed.
    bool SetBase();
    /// The recipe typed, made and put in place of the keys.
    bool ApplyRecipe();
    /// The message under the table ("" when the last change was made).
    QString Message() const;

    QLabel* m_pSummary = nullptr;
    QTableWidget* m_pTable = nullptr;
    QSpinBox* m_pBaseKey = nullptr;
    QLineEdit* m_pBaseFreq = nullptr;
    QPushButton* m_pSetBase = nullptr;
    QGroupBox* m_pRecipeBox = nullptr;
    QPlainTextEdit* m_pRecipe = nullptr;
    QPushButton* m_pApplyRecipe = nullptr;
    QLabel* m_pMessage = nullptr;

private:
    void OnItemChanged(QTableWidgetItem* pItem);
    void ShowMessage(const QString& strMessage);

    IScaleChangeTarget& m_Target;
    bool m_bFilling = false;
    /// The row to make current when the page is filled next; -1 keeps the
    /// current one.
    int m_nNextRow = -1;
};
} // namespace quenbar
