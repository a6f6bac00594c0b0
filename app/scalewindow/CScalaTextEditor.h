#pragma once
// The page "Scala text" of "Change scale": the scale's .scl and .kbm texts
// side by side, applied back through the Scala readers. While a text has an
// error its message ("Line 5: ...") stands under the texts and nothing can be
// applied; the scale's own texts change nothing.

#include <string>

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quenbar
{
class IScaleChangeTarget;

class CScalaTextEditor : public QWidget
{
    Q_OBJECT

public:
    CScalaTextEditor(IScaleChangeTarget& Target, QWidget* pParent = nullptr);
    CScalaTextEditor(const CScalaTextEditor&) = delete;
    CScalaTextEditor& operator=(const CScalaTextEditor&) = delete;

    /// Fills both texts from the target's scale.
    void ShowScale();
    /// Applies the texts; false when they have an error or are the scale's own.
    bool Apply();
    /// The error of the texts, "" when they can be applied.
    QString Message() const;

    QPlainTextEdit* m_pScaleText = nullptr;
    QPlainTextEdit* m_pMappingText = nullptr;
    QLabel* m_pMessage = nullptr;
    QPushButton* m_pApply = nullptr;

private:
    void Check();
    bool IsOwnText() const;

    IScaleChangeTarget& m_Target;
    QString m_strOwnScale;
    QString m_strOwnMapping;
};
} // namespace quenbar
