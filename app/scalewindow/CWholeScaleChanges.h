#pragma once
// The page "Whole scale" of "Change scale": transpose by an interval, retune
// so that a key sounds a frequency, stretch the period, rotate to a mode,
// approximate every degree by simple ratios, snap to an equal division. The
// change the fields give is drawn over the scale's picture before "Apply"
// makes it; one a tuning file cannot hold is refused with the key it names.

#include <QWidget>

#include "changescale/CChangeResult.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quenbar
{
class IScaleChangeTarget;

class CWholeScaleChanges : public QWidget
{
    Q_OBJECT

public:
    /// The changes in the order of the list to choose from.
    enum EChange
    {
        TRANSPOSE,
        RETUNE,
        STRETCH,
        ROTATE,
        APPROXIMATE,
        EQUALIZE,
        CHANGE_COUNT
    };

    CWholeScaleChanges(IScaleChangeTarget& Target, QWidget* pParent = nullptr);
    CWholeScaleChanges(const CWholeScaleChanges&) = delete;
    CWholeScaleChanges& operator=(const CWholeScaleChanges&) = delete;

    /// The scale changed: works the change out again, drawing it when bDraw.
    void ShowScale(bool bDraw);
    /// Chooses a change and fills its fields (the second may stay empty).
    void Choose(EChange eChange, const QString& strFirst, const QString& strSecond = QString());
    /// The change the fields give, on the target's scale.
    CChangeResult Work() const;
    /// Empties the values typed, keeping the change chosen: nothing is drawn
    /// and nothing can be applied until values are typed again.
    void ClearValues();
    /// Makes the change; false, with the reason shown, when it cannot be made.
    bool Apply();
    /// The reason the change cannot be made, "" when it can.
    QString Message() const;

    QComboBox* m_pChange = nullptr;
    QLabel* m_pFirstLabel = nullptr;
    QLineEdit* m_pFirst = nullptr;
    QLabel* m_pSecondLabel = nullptr;
    QLineEdit* m_pSecond = nullptr;
    QLabel* m_pHint = nullptr;
    QLabel* m_pMessage = nullptr;
    QPushButton* m_pApply = nullptr;

private:
    void OnChangeChosen();
    void Update();

    IScaleChangeTarget& m_Target;
    bool m_bDraw = false;
};
} // namespace quenbar
