/*
 * Builds the "New scale" dialog. The generator box turns a stack of five pages, placed above a
 * placement group, a name field and a live preview. Every line edit, both combo boxes and the
 * subharmonic box call Update. Update reads the current page and the placement through ReadFields
 * into a CScaleRecipe, runs Recipe.Make, and stores both. It shows the error, tints the field at
 * fault through MarkFaulty, and sets the preview and Add button by the outcome. UpdateMosSizes
 * then refills the MOS box from the stored recipe; choosing a size rewrites the chain fields
 * through ChooseChainSize. The box items, the pages and the PAGE_ constants that ReadFields and
 * FieldOfError switch on must stay in the same order.
 */
#include "app/newscale/CNewScaleDialog.h"
#include "app/newscale/DialogParts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/common/FieldNumbers.h"
#include "app/common/TextBytes.h"
#include "app/newscale/CScalePreview.h"
#include "app/scaleviews/CNoteTableView.h"
#include "makescale/CInterval.h"
#include "makescale/GenerateLimits.h"
#include "makescale/MosSizes.h"
#include "makescale/TemperamentPresets.h"

namespace quenbar
{
namespace
{
// Chains longer than the keys of a keyboard offer no size worth choosing.
constexpr int MOS_LIMIT = 128;
// Default text for the frequency field while it tunes the reference key; ToggleReference swaps it
// with DEFAULT_PLACEMENT_FREQ.
const QString REFERENCE_FREQ = QStringLiteral("440");
// Name of the dynamic property that MarkFaulty sets true on the tinted field and false on the
// field it untints.
const char FAULTY[] = "faulty";
// Pale red base colour painted into the faulty field's palette.
const QColor FAULT_BASE(0xff, 0xd8, 0xd8);

QLineEdit* MakeEdit(QWidget* pParent, const char* pszName, const QString& strText)
{
    auto* pEdit = new QLineEdit(strText, pParent);
    pEdit->setObjectName(QLatin1String(pszName));
    return pEdit;
}

// Each page's form has zero margins, and its fields grow to the width of the column.
QFormLayout* MakeForm(QWidget* pPage)
{
    auto* pForm = new QFormLayout(pPage);
    pForm->setContentsMargins(0, 0, 0, 0);
    pForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return pForm;
}

// The label is created without a parent; addRow gives it one. The buddy lets the label's &
// shortcut focus pField.
QLabel* AddRow(QFormLayout* pForm, const QString& strLabel, QWidget* pField)
{
    auto* pLabel = new QLabel(strLabel);
    pLabel->setBuddy(pField);
    pForm->addRow(pLabel, pField);
    return pLabel;
}

// A whole number within nLow..nHigh; false with a sentence naming the field.
bool ReadWhole(const QLineEdit* pEdit, const QString& strField, long long nLow, long long nHigh,
               long long& nValue, QString& strError)
{
    const QString strText = pEdit->text().trimmed();
    // Read as long long, so bounds such as a low harmonic plus MAX_PERIOD_DEGREES do not overflow
    // int.
    const std::optional<long long> Value = ReadWholeField<long long>(strText);
    nValue = Value.value_or(0);
    if (!Value)
    {
        strError = strField + QStringLiteral(": \"") + strText +
                   QStringLiteral("\" is not a whole number.");
        return false;
    }
    if (nValue < nLow || nValue > nHigh)
    {
        strError = strField + QStringLiteral(": ") + QString::number(nValue) +
                   QStringLiteral(" is not within ") + QString::number(nLow) +
                   QStringLiteral(" to ") + QString::number(nHigh) + QLatin1Char('.');
        return false;
    }
    return true;
}

bool ReadFrequency(const QLineEdit* pEdit, double& dValue, QString& strError)
{
    const QString strText = pEdit->text().trimmed();
    const std::optional<double> Freq = ReadDecimalField(strText);
    dValue = Freq.value_or(0.0);
    // Written as !(dValue > 0.0), so zero, negative values and NaN are all refused.
    if (!Freq || !(dValue > 0.0))
    {
        strError = QStringLiteral("Frequency: \"") + strText +
                   QStringLiteral("\" is not a frequency in Hz, such as 261.6255653.");
        return false;
    }
    return true;
}

bool StartsWith(const std::string& strText, const char* pszPrefix)
{
    // rfind starting at position 0 can only match at the start. Example: "Period: bad" starts with
    // "Period:".
    return strText.rfind(pszPrefix, 0) == 0;
}
} // namespace

CNewScaleDialog::CNewScaleDialog(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("newScaleDialog"));
    setWindowTitle(tr("New scale"));
    setSizeGripEnabled(true);

    m_pGeneratorBox = new QComboBox(this);
    m_pGeneratorBox->setObjectName(QStringLiteral("generatorBox"));
    m_pGeneratorBox->addItems({tr("Equal division"), tr("Interval list"), tr("Harmonic series"),
                               tr("Rank-2 chain"), tr("Historical tuning")});
    // The boxes keep to the width of the fields' column, whatever their items.
    m_pGeneratorBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pGeneratorBox->setMinimumContentsLength(12);
    m_pPages = new QStackedWidget(this);
    // Pages are added in the order of the generator box's items, since the box's index is passed
    // straight to setCurrentIndex.
    m_pPages->addWidget(MakeEqualPage());
    m_pPages->addWidget(MakeIntervalsPage());
    m_pPages->addWidget(MakeHarmonicsPage());
    m_pPages->addWidget(MakeRank2Page());
    m_pPages->addWidget(MakePresetPage());

    auto* pGeneratorForm = new QFormLayout;
    pGeneratorForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    AddRow(pGeneratorForm, tr("&Generator:"), m_pGeneratorBox);

    QGroupBox* pPlacement = MakePlacementGroup();

    auto* pNameForm = new QFormLayout;
    pNameForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_pNameEdit = MakeEdit(this, "nameEdit", QString());
    AddRow(pNameForm, tr("&Name:"), m_pNameEdit);

    m_pErrorLabel = new QLabel(this);
    m_pErrorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_pErrorLabel->setWordWrap(true);
    m_pErrorLabel->setTextFormat(Qt::PlainText);
    ShowAsFault(*m_pErrorLabel);
    m_pNoteLabel = new QLabel(this);
    m_pNoteLabel->setObjectName(QStringLiteral("noteLabel"));
    m_pNoteLabel->setWordWrap(true);
    m_pNoteLabel->setTextFormat(Qt::PlainText);

    auto* pFields = new QVBoxLayout;
    pFields->addLayout(pGeneratorForm);
    pFields->addWidget(m_pPages);
    pFields->addWidget(pPlacement);
    pFields->addLayout(pNameForm);
    pFields->addWidget(m_pErrorLabel);
    pFields->addWidget(m_pNoteLabel);
    pFields->addStretch(1);
    auto* pFieldsWidget = new QWidget(this);
    pFieldsWidget->setLayout(pFields);
    // The field column has a fixed width of 26 'M' widths; the preview takes the remaining
    // stretch.
    const int nFieldsWidth = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 26;
    pFieldsWidget->setFixedWidth(nFieldsWidth);

    m_pPreview = new CScalePreview(this);

    const CAddCancelButtons Buttons = MakeAddCancelButtons(*this, [this] { return IsValid(); });
    m_pAddButton = Buttons.m_pAdd;
    m_pCancelButton = Buttons.m_pCancel;
    auto* pButtons = Buttons.m_pBox;

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(pFieldsWidget);
    pTop->addWidget(m_pPreview, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop, 1);
    pLayout->addWidget(pButtons);

    // Must follow the building of every page and of the placement group, because it connects
    // through findChildren and through the box pointers.
    ConnectFields();

    // Starting size: the field column, the table's preferred width and 56 'M' widths across, by 40
    // text lines, cut to 90% of the primary screen's available size when there is a screen.
    QSize Size(nFieldsWidth + m_pPreview->m_pTable->PreferredWidth() +
                   fontMetrics().horizontalAdvance(QLatin1Char('M')) * 56,
               fontMetrics().height() * 40);
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        Size = Size.boundedTo(pScreen->availableSize() * 0.9);
    resize(Size);
    Update();
}

QGroupBox* CNewScaleDialog::MakePlacementGroup()
{
    // A default recipe supplies the starting text, so the fields open at the values CScaleRecipe
    // itself starts with.
    const CScaleRecipe Defaults;
    auto* pPlacement = new QGroupBox(tr("Placement"), this);
    auto* pPlacementForm = new QFormLayout(pPlacement);
    m_pBaseKeyEdit = MakeEdit(this, "baseKeyEdit", QString::number(Defaults.m_nBaseKey));
    m_pReferenceBox = new QCheckBox(tr("&Reference key:"), this);
    m_pReferenceBox->setObjectName(QStringLiteral("referenceBox"));
    // The reference key starts at 69 and stays disabled until the check box turns it on in
    // ToggleReference.
    m_pReferenceKeyEdit = MakeEdit(this, "referenceKeyEdit", QStringLiteral("69"));
    m_pReferenceKeyEdit->setEnabled(false);
    // Formatted with 'g' and 10 digits, the same form ToggleReference compares the field's text
    // against.
    m_pFreqEdit = MakeEdit(this, "freqEdit", QString::number(Defaults.m_dBaseFreq, 'g', 10));
    AddRow(pPlacementForm, tr("Degree 0 on &key:"), m_pBaseKeyEdit);
    pPlacementForm->addRow(m_pReferenceBox, m_pReferenceKeyEdit);
    AddRow(pPlacementForm, tr("&Frequency (Hz):"), m_pFreqEdit);
    auto* pPlacementHint =
        new QLabel(tr("Degree 0 sounds the frequency; with a reference key, that key does."));
    pPlacementHint->setWordWrap(true);
    pPlacementForm->addRow(pPlacementHint);

    return pPlacement;
}

// Every field shows its scale at once; the generator box turns the pages and
// the MOS sizes choose the length of the chain.
void CNewScaleDialog::ConnectFields()
{
    const auto fnUpdate = [this] { Update(); };
    for (QLineEdit* pEdit : findChildren<QLineEdit*>())
        connect(pEdit, &QLineEdit::textChanged, this, fnUpdate);
    for (QComboBox* pBox : {m_pGeneratorBox, m_pPresetBox})
        connect(pBox, &QComboBox::currentIndexChanged, this, fnUpdate);
    connect(m_pSubharmonicBox, &QCheckBox::toggled, this, fnUpdate);
    connect(m_pReferenceBox, &QCheckBox::toggled, this,
            [this](bool bReference) { ToggleReference(bReference); });
    connect(m_pGeneratorBox, &QComboBox::currentIndexChanged, m_pPages,
            &QStackedWidget::setCurrentIndex);
    // activated is emitted only for a choice the user makes, so UpdateMosSizes setting the index
    // does not come back here. The "no MOS" item carries 0 and changes nothing.
    connect(m_pMosBox, &QComboBox::activated, this,
            [this](int nIndex)
            {
                const int nNotes = m_pMosBox->itemData(nIndex).toInt();
                if (nNotes > 0)
                    ChooseChainSize(nNotes);
            });
}

QWidget* CNewScaleDialog::MakeEqualPage()
{
    const CScaleRecipe Defaults;
    auto* pPage = new QWidget(this);
    QFormLayout* pForm = MakeForm(pPage);
    m_pStepsEdit = MakeEdit(pPage, "stepsEdit", QString::number(Defaults.m_nSteps));
    m_pStepSizeEdit = MakeEdit(pPage, "stepSizeEdit", QString());
    // While this field holds text, the number of steps is not read.
    m_pStepSizeEdit->setPlaceholderText(tr("instead of a number of steps"));
    m_pEqualPeriodEdit =
        MakeEdit(pPage, "equalPeriodEdit", QString::fromStdString(Defaults.m_strPeriod));
    AddRow(pForm, tr("&Steps:"), m_pStepsEdit);
    AddRow(pForm, tr("Step si&ze:"), m_pStepSizeEdit);
    AddRow(pForm, tr("P&eriod:"), m_pEqualPeriodEdit);
    return pPage;
}

QWidget* CNewScaleDialog::MakeIntervalsPage()
{
    auto* pPage = new QWidget(this);
    QFormLayout* pForm = MakeForm(pPage);
    m_pIntervalsEdit =
        MakeEdit(pPage, "intervalsEdit", QStringLiteral("9/8 5/4 4/3 3/2 5/3 15/8 2/1"));
    AddRow(pForm, tr("&Intervals:"), m_pIntervalsEdit);
    auto* pHint = new QLabel(tr("Cents with a dot (701.955), ratios (3/2), steps (7\\12); "
                                "the last one is the period."));
    pHint->setWordWrap(true);
    pForm->addRow(pHint);
    return pPage;
}

QWidget* CNewScaleDialog::MakeHarmonicsPage()
{
    const CScaleRecipe Defaults;
    auto* pPage = new QWidget(this);
    QFormLayout* pForm = MakeForm(pPage);
    m_pLowEdit = MakeEdit(pPage, "lowEdit", QString::number(Defaults.m_nLow));
    m_pHighEdit = MakeEdit(pPage, "highEdit", QString::number(Defaults.m_nHigh));
    m_pSubharmonicBox = new QCheckBox(tr("Su&bharmonics (the mirror image)"), pPage);
    m_pSubharmonicBox->setObjectName(QStringLiteral("subharmonicBox"));
    AddRow(pForm, tr("&Lowest harmonic:"), m_pLowEdit);
    AddRow(pForm, tr("&Highest harmonic:"), m_pHighEdit);
    pForm->addRow(m_pSubharmonicBox);
    return pPage;
}

QWidget* CNewScaleDialog::MakeRank2Page()
{
    const CScaleRecipe Defaults;
    auto* pPage = new QWidget(this);
    QFormLayout* pForm = MakeForm(pPage);
    m_pGeneratorEdit =
        MakeEdit(pPage, "generatorEdit", QString::fromStdString(Defaults.m_strGenerator));
    m_pRank2PeriodEdit =
        MakeEdit(pPage, "rank2PeriodEdit", QString::fromStdString(Defaults.m_strPeriod));
    m_pUpEdit = MakeEdit(pPage, "upEdit", QString::number(Defaults.m_nUp));
    m_pDownEdit = MakeEdit(pPage, "downEdit", QString::number(Defaults.m_nDown));
    m_pMosBox = new QComboBox(pPage);
    m_pMosBox->setObjectName(QStringLiteral("mosBox"));
    m_pMosBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pMosBox->setMinimumContentsLength(8);
    AddRow(pForm, tr("Genera&tor interval:"), m_pGeneratorEdit);
    AddRow(pForm, tr("P&eriod:"), m_pRank2PeriodEdit);
    AddRow(pForm, tr("&Steps up:"), m_pUpEdit);
    AddRow(pForm, tr("Steps d&own:"), m_pDownEdit);
    AddRow(pForm, tr("&MOS sizes:"), m_pMosBox);
    m_pMosBox->setToolTip(tr("Chain sizes whose steps come in two sizes only"));
    return pPage;
}

QWidget* CNewScaleDialog::MakePresetPage()
{
    auto* pPage = new QWidget(this);
    QFormLayout* pForm = MakeForm(pPage);
    m_pPresetBox = new QComboBox(pPage);
    m_pPresetBox->setObjectName(QStringLiteral("presetBox"));
    for (const CTemperamentPreset& Preset : TemperamentPresets())
        m_pPresetBox->addItem(QString::fromUtf8(Preset.m_pszDescription),
                              QString::fromLatin1(Preset.m_pszName));
    m_pPresetBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pPresetBox->setMinimumContentsLength(12);
    AddRow(pForm, tr("&Tuning:"), m_pPresetBox);
    return pPage;
}

// Reads only the current page, then the placement and name. On the first bad field it sets
// strError and pFaulty and returns false. Recipe members of other pages keep their defaults.
bool CNewScaleDialog::ReadFields(CScaleRecipe& Recipe, QString& strError, QWidget*& pFaulty) const
{
    // Shared with the lambda; each successful call leaves its number here, to be copied out at
    // once.
    long long nValue = 0;
    const auto fnWhole = [&](QLineEdit* pEdit, const QString& strField, long long nLow,
                             long long nHigh) -> bool
    {
        if (ReadWhole(pEdit, strField, nLow, nHigh, nValue, strError))
            return true;
        pFaulty = pEdit;
        return false;
    };
    switch (m_pGeneratorBox->currentIndex())
    {
    case PAGE_EQUAL:
        Recipe.m_eGenerator = EGenerator::EQUAL;
        Recipe.m_strStep = EncodeUserText(m_pStepSizeEdit->text().trimmed());
        Recipe.m_strPeriod = EncodeUserText(m_pEqualPeriodEdit->text().trimmed());
        // The step count is read only when the step size is empty; otherwise the step size alone
        // defines the division.
        if (Recipe.m_strStep.empty())
        {
            if (!fnWhole(m_pStepsEdit, tr("Steps"), 1, MAX_PERIOD_DEGREES))
                return false;
            Recipe.m_nSteps = static_cast<int>(nValue);
        }
        break;
    case PAGE_INTERVALS:
        Recipe.m_eGenerator = EGenerator::INTERVALS;
        Recipe.m_strIntervals = EncodeUserText(m_pIntervalsEdit->text());
        break;
    case PAGE_HARMONICS:
        Recipe.m_eGenerator =
            m_pSubharmonicBox->isChecked() ? EGenerator::SUBHARMONICS : EGenerator::HARMONICS;
        if (!fnWhole(m_pLowEdit, tr("Lowest harmonic"), 1, INT32_MAX))
            return false;
        Recipe.m_nLow = nValue;
        // The highest harmonic must be above the lowest and at most MAX_PERIOD_DEGREES above it.
        // Example: lowest 8 allows 9 to 8 + MAX_PERIOD_DEGREES.
        if (!fnWhole(m_pHighEdit, tr("Highest harmonic"), Recipe.m_nLow + 1,
                     Recipe.m_nLow + MAX_PERIOD_DEGREES))
            return false;
        Recipe.m_nHigh = nValue;
        break;
    case PAGE_RANK2:
        Recipe.m_eGenerator = EGenerator::RANK2;
        Recipe.m_strGenerator = EncodeUserText(m_pGeneratorEdit->text().trimmed());
        Recipe.m_strPeriod = EncodeUserText(m_pRank2PeriodEdit->text().trimmed());
        if (!fnWhole(m_pUpEdit, tr("Steps up"), 0, MAX_CHAIN_STEPS))
            return false;
        Recipe.m_nUp = static_cast<int>(nValue);
        if (!fnWhole(m_pDownEdit, tr("Steps down"), 0, MAX_CHAIN_STEPS))
            return false;
        Recipe.m_nDown = static_cast<int>(nValue);
        break;
    default:
        Recipe.m_eGenerator = EGenerator::PRESET;
        Recipe.m_strPreset = m_pPresetBox->currentData().toString().toStdString();
        break;
    }
    // Keys are limited to 0..127, both for degree 0 and for the reference key.
    if (!fnWhole(m_pBaseKeyEdit, tr("Degree 0 on key"), 0, 127))
        return false;
    Recipe.m_nBaseKey = static_cast<int>(nValue);
    double dFreq = 0.0;
    if (m_pReferenceBox->isChecked())
    {
        if (!fnWhole(m_pReferenceKeyEdit, tr("Reference key"), 0, 127))
            return false;
        Recipe.m_nReferenceKey = static_cast<int>(nValue);
    }
    if (!ReadFrequency(m_pFreqEdit, dFreq, strError))
    {
        pFaulty = m_pFreqEdit;
        return false;
    }
    // The one frequency field tunes the reference key when the box is checked, otherwise degree 0.
    if (m_pReferenceBox->isChecked())
        Recipe.m_dReferenceFreq = dFreq;
    else
        Recipe.m_dBaseFreq = dFreq;
    Recipe.m_strName = EncodeUserText(m_pNameEdit->text().trimmed());
    return true;
}

// Guesses the field behind an error from Make by its message, checked per page. Step prefixes are
// tested before period words, so a step message that mentions a period still points at the step
// size. Harmonic errors always point at the lowest harmonic. On the preset page a message with
// "frequency" points at the frequency field, and anything else gives nullptr.
QWidget* CNewScaleDialog::FieldOfError(const std::string& strError) const
{
    switch (m_pGeneratorBox->currentIndex())
    {
    case PAGE_EQUAL:
        if (StartsWith(strError, "Step:") || StartsWith(strError, "A step") ||
            StartsWith(strError, "The step"))
            return m_pStepSizeEdit;
        if (StartsWith(strError, "Period:") || strError.find("period") != std::string::npos)
            return m_pEqualPeriodEdit;
        return m_pStepsEdit;
    case PAGE_INTERVALS:
        return m_pIntervalsEdit;
    case PAGE_HARMONICS:
        return m_pLowEdit;
    case PAGE_RANK2:
        if (StartsWith(strError, "Period:") || strError.find("period") != std::string::npos)
            return m_pRank2PeriodEdit;
        return m_pGeneratorEdit;
    default:
        break;
    }
    if (strError.find("frequency") != std::string::npos)
        return m_pFreqEdit;
    return nullptr;
}

QString CNewScaleDialog::ErrorText() const
{
    return m_strError;
}

void CNewScaleDialog::Update()
{
    CScaleRecipe Recipe;
    QString strError;
    QWidget* pFaulty = nullptr;
    // Reset so that a field error leaves no scale from the previous keystroke.
    m_Made = CMadeScale();
    if (ReadFields(Recipe, strError, pFaulty))
    {
        m_Made = Recipe.Make();
        if (!m_Made.m_bOk)
        {
            strError = DecodeFileText(m_Made.m_strError);
            pFaulty = FieldOfError(m_Made.m_strError);
        }
    }
    // Stored even when reading fails, since UpdateMosSizes works from m_Recipe.
    m_Recipe = Recipe;
    m_strError = strError;
    MarkFaulty(pFaulty);
    m_pErrorLabel->setText(strError);
    m_pErrorLabel->setVisible(!strError.isEmpty());
    m_pNoteLabel->setText(m_Made.m_bOk ? DecodeFileText(m_Made.m_strNote) : QString());
    m_pNoteLabel->setVisible(!m_pNoteLabel->text().isEmpty());
    m_pAddButton->setEnabled(m_Made.m_bOk);
    if (m_Made.m_bOk)
    {
        const QString strName = DecodeFileText(m_Made.m_Dataset.m_strName);
        const QString strMadeName = DecodeFileText(Recipe.MakeName());
        // The placeholder shows the name Make would give; it is set only when it changes.
        if (m_pNameEdit->placeholderText() != strMadeName)
            m_pNameEdit->setPlaceholderText(strMadeName);
        m_pPreview->ShowDataset(&m_Made.m_Dataset, strName);
    }
    else
        m_pPreview->ShowDataset(nullptr, QString());
    // Also runs after a failure; with no rank-2 recipe, the list is empty and the box ends up
    // cleared.
    UpdateMosSizes();
}

void CNewScaleDialog::UpdateMosSizes()
{
    // The items as they should read; the box is refilled only when they
    // differ, so that typing repaints no more than it must.
    std::vector<std::pair<QString, int>> vItems;
    // -1 leaves the box with no current item when the list is empty.
    int nCurrent = -1;
    std::string strWhy;
    const std::optional<CInterval> Generator = CInterval::Parse(m_Recipe.m_strGenerator, strWhy);
    const std::optional<CInterval> Period = CInterval::Parse(m_Recipe.m_strPeriod, strWhy);
    if (m_Recipe.m_eGenerator == EGenerator::RANK2 && Generator && Period)
    {
        // The chain's note count is up + down + 1. Example: 5 up and 1 down give 7 notes.
        const int nNotes = m_Recipe.m_nUp + m_Recipe.m_nDown + 1;
        for (const int nSize : MosSizes(*Generator, *Period, MOS_LIMIT))
        {
            if (nSize == nNotes)
                nCurrent = static_cast<int>(vItems.size());
            vItems.emplace_back(tr("%1 notes").arg(nSize), nSize);
        }
        if (nCurrent < 0)
        {
            // The chain as it stands, first: choosing it changes nothing.
            vItems.insert(vItems.begin(), {tr("%1 notes (no MOS)").arg(nNotes), 0});
            nCurrent = 0;
        }
    }
    // The box's signals stay blocked while it is refilled and its current item set.
    const QSignalBlocker Blocker(m_pMosBox);
    // Compares texts only; the sizes in the item data follow from the texts.
    bool bSame = m_pMosBox->count() == static_cast<int>(vItems.size());
    for (int i = 0; bSame && i < m_pMosBox->count(); ++i)
        bSame = m_pMosBox->itemText(i) == vItems[static_cast<std::size_t>(i)].first;
    if (!bSame)
    {
        m_pMosBox->clear();
        for (const auto& [strText, nSize] : vItems)
            m_pMosBox->addItem(strText, nSize);
    }
    m_pMosBox->setCurrentIndex(nCurrent);
}

void CNewScaleDialog::ChooseChainSize(int nNotes)
{
    // Keeps the typed down count, clamped to 0..nNotes-1, and puts the rest upward. Example: 12
    // notes with 1 down give 10 up. If up would pass MAX_CHAIN_STEPS, the surplus moves to down.
    int nDown = std::max(ReadWholeField<int>(m_pDownEdit->text()).value_or(0), 0);
    nDown = std::min(nDown, nNotes - 1);
    int nUp = nNotes - 1 - nDown;
    if (nUp > MAX_CHAIN_STEPS)
    {
        nUp = MAX_CHAIN_STEPS;
        nDown = nNotes - 1 - nUp;
    }
    {
        // The up field is changed with its signals blocked, so no Update runs with the new up and
        // the old down.
        const QSignalBlocker Blocker(m_pUpEdit);
        m_pUpEdit->setText(QString::number(nUp));
    }
    m_pDownEdit->setText(QString::number(nDown));
    // Runs even when the down text did not change, in which case setText emits no textChanged.
    Update();
}

void CNewScaleDialog::MarkFaulty(QWidget* pField)
{
    // Marking the same field again does nothing, so repeated keystrokes do not touch palettes.
    if (m_pFaultyField == pField)
        return;
    for (QWidget* pWidget : {m_pFaultyField, pField})
    {
        if (pWidget == nullptr)
            continue;
        // A tinted field rather than a style sheet, which would slow the
        // painting of the whole dialog on every keystroke.
        const bool bFaulty = pWidget == pField;
        pWidget->setProperty(FAULTY, bFaulty);
        QPalette Palette = pWidget->palette();
        // An untinted field takes the dialog's own Base colour back.
        Palette.setColor(QPalette::Base, bFaulty ? FAULT_BASE : palette().color(QPalette::Base));
        pWidget->setPalette(Palette);
    }
    m_pFaultyField = pField;
}

void CNewScaleDialog::ToggleReference(bool bReference)
{
    m_pReferenceKeyEdit->setEnabled(bReference);
    // The usual frequency of what the field now tunes: A4 for the reference
    // key, middle C for degree 0; a frequency the user typed stays.
    const QString strBase = QString::number(DEFAULT_PLACEMENT_FREQ, 'g', 10);
    const QString strText = m_pFreqEdit->text().trimmed();
    // Only a frequency still equal to the other mode's default is swapped, so a typed frequency
    // stays.
    if (bReference && strText == strBase)
        m_pFreqEdit->setText(REFERENCE_FREQ);
    else if (!bReference && strText == REFERENCE_FREQ)
        m_pFreqEdit->setText(strBase);
    Update();
}
} // namespace quenbar
