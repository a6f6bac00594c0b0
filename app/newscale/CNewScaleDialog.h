#pragma once
// "New scale": the user picks a generator (equal division, a list of
// intervals, a harmonic or subharmonic segment, a rank-2 chain, a historical
// tuning), fills its fields, places degree 0 on the keys and names the scale,
// and sees and hears the result as typed. A faulty field is named under the
// fields and "Add" waits until it is right; keys a tuning file cannot hold
// are named there too. The dialog only makes the scale: its owner adds it.

#include <QDialog>

#include "makescale/CScaleRecipe.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quenbar
{
class CScalePreview;

class CNewScaleDialog : public QDialog
{
    Q_OBJECT

public:
    /// The generators in the order the "Generator" box offers them.
    enum EPage
    {
        PAGE_EQUAL,
        PAGE_INTERVALS,
        PAGE_HARMONICS,
        PAGE_RANK2,
        PAGE_PRESET
    };

    explicit CNewScaleDialog(QWidget* pParent = nullptr);
    CNewScaleDialog(const CNewScaleDialog&) = delete;
    CNewScaleDialog& operator=(const CNewScaleDialog&) = delete;

    /// Whether the fields make a scale ("Add" is enabled).
    bool IsValid() const { return m_Made.m_bOk; }
    /// The scale the fields make: the dataset to add, named, described and
    /// carrying its recipe; m_bOk false with the reason when a field is faulty.
    const CMadeScale& Made() const { return m_Made; }
    /// The recipe the fields give (its fields may be faulty).
    const CScaleRecipe& Recipe() const { return m_Recipe; }
    /// The sentence about the first faulty field, empty when there is none.
    QString ErrorText() const;
    /// The field the error is about, nullptr when none or not one field.
    QWidget* FaultyField() const { return m_pFaultyField; }
    /// Reads the fields and shows the scale they make.
    void Update();
    /// Sets the rank-2 steps so that the chain has nNotes notes, keeping the
    /// steps down where they fit.
    void ChooseChainSize(int nNotes);

    QComboBox* m_pGeneratorBox = nullptr;
    QStackedWidget* m_pPages = nullptr;
    QLineEdit* m_pStepsEdit = nullptr;
    QLineEdit* m_pStepSizeEdit = nullptr;
    QLineEdit* m_pEqualPeriodEdit = nullptr;
    QLineEdit* m_pIntervalsEdit = nullptr;
    QLineEdit* m_pLowEdit = nullptr;
    QLineEdit* m_pHighEdit = nullptr;
    QCheckBox* m_pSubharmonicBox = nullptr;
    QLineEdit* m_pGeneratorEdit = nullptr;
    QLineEdit* m_pRank2PeriodEdit = nullptr;
    QLineEdit* m_pUpEdit = nullptr;
    QLineEdit* m_pDownEdit = nullptr;
    QComboBox* m_pMosBox = nullptr;
    QComboBox* m_pPresetBox = nullptr;
    QLineEdit* m_pBaseKeyEdit = nullptr;
    QCheckBox* m_pReferenceBox = nullptr;
    QLineEdit* m_pReferenceKeyEdit = nullptr;
    QLineEdit* m_pFreqEdit = nullptr;
    QLineEdit* m_pNameEdit = nullptr;
    QLabel* m_pErrorLabel = nullptr;
    QLabel* m_pNoteLabel = nullptr;
    CScalePreview* m_pPreview = nullptr;
    QPushButton* m_pAddButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;

private:
    QGroupBox* MakePlacementGroup();
    void ConnectFields();
    QWidget* MakeEqualPage();
    QWidget* MakeIntervalsPage();
    QWidget* MakeHarmonicsPage();
    QWidget* MakeRank2Page();
    QWidget* MakePresetPage();
    /// The recipe from the fields; false with the sentence and the field at
    /// fault when a number cannot be read.
    bool ReadFields(CScaleRecipe& Recipe, QString& strError, QWidget*& pFaulty) const;
    /// The field a sentence of the generators is about.
    QWidget* FieldOfError(const std::string& strError) const;
    void UpdateMosSizes();
    void MarkFaulty(QWidget* pField);
    void ToggleReference(bool bReference);

    CScaleRecipe m_Recipe;
    CMadeScale m_Made;
    QString m_strError;
    QWidget* m_pFaultyField = nullptr;
};
} // namespace quenbar
