#pragma once
// The page "Mapping" of "Change scale": lays the scale on the keys by a
// keyboard mapping, as a .kbm file would, with its fields as a musician reads
// them (the keys retuned, the key of degree 0, a key at a frequency, the
// pattern of degrees and silent keys and how many degrees it moves), presets
// for the white keys, the black keys and key for key, and a strip of the 128
// keys showing the degree each plays as the fields are typed. "Apply mapping"
// makes it one step that undo takes back.

#include <optional>

#include <QWidget>

#include "changescale/CChangeResult.h"
#include "makescale/CPeriodicScale.h"
#include "scala/CKeyboardMapping.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace quenbar
{
class CKeyboardStrip;
class IScaleChangeTarget;

class CMappingPage : public QWidget
{
    Q_OBJECT

public:
    /// The choices of the preset list, in its order.
    enum EPreset
    {
        LINEAR,
        WHITE_KEYS,
        BLACK_KEYS,
        TYPED_PATTERN
    };

    CMappingPage(IScaleChangeTarget& Target, QWidget* pParent = nullptr);
    CMappingPage(const CMappingPage&) = delete;
    CMappingPage& operator=(const CMappingPage&) = delete;

    /// The scale changed: works the mapping out again, drawing it when bDraw
    /// (the window takes the drawing away while another page shows).
    void ShowScale(bool bDraw);
    /// Chooses a preset: its pattern, the degrees it moves, its reference key
    /// at the pitch that key has now.
    void ChoosePreset(EPreset ePreset);
    /// The mapping the fields give; nothing, with the reason in strError,
    /// when the pattern cannot be read.
    std::optional<CKeyboardMapping> ReadFields(std::string& strError) const;
    /// The mapping laid on the target's scale.
    CChangeResult Work() const;
    /// Makes the change; false, with the reason shown, when it cannot be made.
    bool Apply();
    /// The reason the mapping cannot be made, "" when it can.
    QString Message() const;

    QComboBox* m_pPreset = nullptr;
    QSpinBox* m_pFirstKey = nullptr;
    QSpinBox* m_pLastKey = nullptr;
    QSpinBox* m_pMiddleKey = nullptr;
    QSpinBox* m_pReferenceKey = nullptr;
    QLineEdit* m_pReferenceFreq = nullptr;
    QSpinBox* m_pOctaveDegree = nullptr;
    QLineEdit* m_pPattern = nullptr;
    QLabel* m_pPatternSize = nullptr;
    CKeyboardStrip* m_pStrip = nullptr;
    QScrollArea* m_pStripArea = nullptr;
    QLabel* m_pMessage = nullptr;
    QPushButton* m_pApply = nullptr;

private:
    /// Puts the boxes, the keyboard strip and the button in their places.
    void LayOut();
    void OnPresetChosen();
    void OnMiddleKeyChanged();
    void OnReferenceKeyChanged();
    void OnPatternEdited();
    /// Puts the pitch the reference key has now into the frequency field.
    void FillReferenceFreq();
    /// The degrees the mapping is laid with: those of the scale before the
    /// mapping this page made last, while the list still holds that result.
    CPeriodicScale SourceScale(const CScaleDataset& Dataset) const;
    void Update();

    IScaleChangeTarget& m_Target;
    bool m_bDraw = false;
    /// The scale this page made last and the degrees it was made from.
    std::optional<CScaleDataset> m_LastMapped;
    CPeriodicScale m_LastSource;
    /// The scale last shown, to see when another one is.
    std::optional<CScaleDataset> m_LastShown;
};
} // namespace quenbar
