/*
 * Reads the page's fields into a keyboard mapping, lays it on the target's current scale with
 * MapScale and shows the outcome as it is typed: a degree for each key on the strip, how many keys
 * are in the pattern and how many sound, the error text, the Apply button's state and, while the
 * page draws, a preview. Each field change ends in Update. A preset fills the pattern, the degrees
 * it moves and the reference key, with signals blocked so that Update runs only once. Apply
 * commits through the target and keeps the result with the degrees it was made from. While the
 * list still holds that result, mapping it again starts from those source degrees and not from the
 * mapped scale. ShowScale refills the reference frequency only when a scale appears that is
 * neither the one last shown nor the one last mapped.
 */
#include "app/scalewindow/CMappingPage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/common/FieldNumbers.h"
#include "app/scalewindow/CKeyboardStrip.h"
#include "app/scalewindow/IScaleChangeTarget.h"
#include "changescale/MapScale.h"
#include "makescale/CScaleShape.h"
#include "scala/MappingPresets.h"
#include "scale/ExactTuning.h"
#include "scale/KeyFrequency.h"
#include "text/NumberText.h"

namespace quenbar
{
namespace
{
// Indexed by CMappingPage::EPreset.
const char* const PRESET_TITLES[] = {
    "Key for key",
    "White keys (7 notes, black keys silent)",
    "Black keys (5 notes, white keys silent)",
    "Pattern as typed",
};

// Keeps the value within key numbers 0 to NOTE_COUNT - 1, so ReadFields gets only keys that exist.
QSpinBox* MakeKeyBox(QWidget* pParent, const char* pszName, int nValue)
{
    auto* pBox = new QSpinBox(pParent);
    pBox->setObjectName(QString::fromUtf8(pszName));
    pBox->setRange(0, NOTE_COUNT - 1);
    pBox->setValue(nValue);
    return pBox;
}
} // namespace

CMappingPage::CMappingPage(IScaleChangeTarget& Target, QWidget* pParent)
    : QWidget(pParent), m_Target(Target)
{
    setObjectName(QStringLiteral("mappingPage"));
    m_pPreset = new QComboBox(this);
    m_pPreset->setObjectName(QStringLiteral("mappingPreset"));
    // The titles go in in EPreset order, so a combo index is the EPreset value that OnPresetChosen
    // and the other handlers compare with.
    for (const char* pszTitle : PRESET_TITLES)
        m_pPreset->addItem(QString::fromUtf8(pszTitle));
    m_pFirstKey = MakeKeyBox(this, "mappingFirstKey", 0);
    m_pLastKey = MakeKeyBox(this, "mappingLastKey", NOTE_COUNT - 1);
    m_pMiddleKey = MakeKeyBox(this, "mappingMiddleKey", 60);
    m_pReferenceKey = MakeKeyBox(this, "mappingReferenceKey", 60);
    m_pReferenceFreq = new QLineEdit(this);
    m_pReferenceFreq->setObjectName(QStringLiteral("mappingReferenceFreq"));
    m_pOctaveDegree = new QSpinBox(this);
    m_pOctaveDegree->setObjectName(QStringLiteral("mappingOctaveDegree"));
    // At 0 the box shows the special text in place of a number; ReadFields passes the 0 on as it
    // stands.
    m_pOctaveDegree->setRange(0, 9999);
    m_pOctaveDegree->setSpecialValueText(QStringLiteral("the scale's size"));
    m_pPattern = new QLineEdit(this);
    m_pPattern->setObjectName(QStringLiteral("mappingPattern"));
    m_pPattern->setPlaceholderText(QStringLiteral("key for key"));
    m_pPatternSize = new QLabel(this);
    m_pPatternSize->setObjectName(QStringLiteral("mappingPatternSize"));

    m_pStrip = new CKeyboardStrip(this);
    m_pStripArea = new QScrollArea(this);
    m_pStripArea->setObjectName(QStringLiteral("mappingStripArea"));
    m_pStripArea->setWidget(m_pStrip);
    // The strip keeps its own width and scrolls sideways; the fixed height is the strip, the
    // horizontal scroll bar and both frames, so there is nothing to scroll vertically.
    m_pStripArea->setWidgetResizable(false);
    m_pStripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pStripArea->setFixedHeight(m_pStrip->sizeHint().height() +
                                 m_pStripArea->horizontalScrollBar()->sizeHint().height() +
                                 2 * m_pStripArea->frameWidth());

    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QStringLiteral("mappingMessage"));
    m_pMessage->setWordWrap(true);
    m_pMessage->setStyleSheet(QStringLiteral("color: #b00020"));
    m_pApply = new QPushButton(QStringLiteral("&Apply mapping"), this);
    m_pApply->setObjectName(QStringLiteral("applyMappingButton"));
    m_pApply->setAutoDefault(false);

    LayOut();

    connect(m_pPreset, &QComboBox::currentIndexChanged, this, &CMappingPage::OnPresetChosen);
    connect(m_pMiddleKey, &QSpinBox::valueChanged, this, &CMappingPage::OnMiddleKeyChanged);
    connect(m_pReferenceKey, &QSpinBox::valueChanged, this, &CMappingPage::OnReferenceKeyChanged);
    // textEdited fires only on typing, not on setText, so a preset that fills the pattern does not
    // turn itself into a typed pattern.
    connect(m_pPattern, &QLineEdit::textEdited, this, &CMappingPage::OnPatternEdited);
    for (QSpinBox* pBox : {m_pFirstKey, m_pLastKey, m_pOctaveDegree})
        connect(pBox, &QSpinBox::valueChanged, this, &CMappingPage::Update);
    connect(m_pReferenceFreq, &QLineEdit::textChanged, this, &CMappingPage::Update);
    // textChanged also fires on setText; the presets block it and call Update themselves.
    connect(m_pPattern, &QLineEdit::textChanged, this, &CMappingPage::Update);
    connect(m_pApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_pPattern, &QLineEdit::returnPressed, this, [this] { Apply(); });
    connect(m_pReferenceFreq, &QLineEdit::returnPressed, this, [this] { Apply(); });
    // The first addItem already made index 0 current, so setting LINEAR would emit nothing;
    // ChoosePreset calls OnPresetChosen itself to fill the fields.
    ChoosePreset(LINEAR);
}

void CMappingPage::LayOut()
{
    const auto Label = [this](const char* pszText, QWidget* pBuddy)
    {
        auto* pLabel = new QLabel(QString::fromUtf8(pszText), this);
        pLabel->setBuddy(pBuddy);
        return pLabel;
    };
    auto* pGrid = new QGridLayout();
    pGrid->addWidget(Label("Pr&eset:", m_pPreset), 0, 0);
    pGrid->addWidget(m_pPreset, 0, 1, 1, 3);
    pGrid->addWidget(Label("&First key:", m_pFirstKey), 1, 0);
    pGrid->addWidget(m_pFirstKey, 1, 1);
    pGrid->addWidget(Label("Last &key:", m_pLastKey), 1, 2);
    pGrid->addWidget(m_pLastKey, 1, 3);
    pGrid->addWidget(Label("&Degree 0 on key:", m_pMiddleKey), 2, 0);
    pGrid->addWidget(m_pMiddleKey, 2, 1);
    pGrid->addWidget(Label("&Reference key:", m_pReferenceKey), 3, 0);
    pGrid->addWidget(m_pReferenceKey, 3, 1);
    pGrid->addWidget(Label("sounds fre&quency (Hz):", m_pReferenceFreq), 3, 2);
    pGrid->addWidget(m_pReferenceFreq, 3, 3);
    pGrid->addWidget(Label("&Pattern (a degree or x per key):", m_pPattern), 4, 0);
    pGrid->addWidget(m_pPattern, 4, 1, 1, 3);
    pGrid->addWidget(m_pPatternSize, 5, 1, 1, 3);
    pGrid->addWidget(Label("Pattern m&oves by degrees:", m_pOctaveDegree), 6, 0);
    pGrid->addWidget(m_pOctaveDegree, 6, 1);
    pGrid->setColumnStretch(3, 1);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(m_pStripArea);
    pLayout->addWidget(m_pMessage);
    pLayout->addWidget(m_pApply, 0, Qt::AlignLeft);
    pLayout->addStretch(1);
}

void CMappingPage::ChoosePreset(EPreset ePreset)
{
    {
        // Blocked so that OnPresetChosen runs exactly once, whether or not the index changes.
        const QSignalBlocker Block(m_pPreset);
        m_pPreset->setCurrentIndex(ePreset);
    }
    OnPresetChosen();
}

void CMappingPage::OnPresetChosen()
{
    const int nPreset = m_pPreset->currentIndex();
    // A typed pattern keeps the pattern, the degrees it moves and the reference key as they are.
    if (nPreset != TYPED_PATTERN)
    {
        const EMappingPreset eKind = nPreset == WHITE_KEYS   ? EMappingPreset::WHITE_KEYS
                                     : nPreset == BLACK_KEYS ? EMappingPreset::BLACK_KEYS
                                                             : EMappingPreset::LINEAR;
        // The preset is built around the key of degree 0, for example 60 as the box starts.
        const CKeyboardMapping Preset = MakePresetMapping(eKind, m_pMiddleKey->value());
        // The blocks stop each setter from starting Update or FillReferenceFreq; both run once
        // below, after all three fields are set.
        const QSignalBlocker BlockPattern(m_pPattern);
        const QSignalBlocker BlockOctave(m_pOctaveDegree);
        const QSignalBlocker BlockReference(m_pReferenceKey);
        m_pPattern->setText(QString::fromStdString(MappingPatternText(Preset)));
        m_pOctaveDegree->setValue(Preset.m_nFormalOctave);
        // Clamped to the last key, the highest value the box can hold.
        m_pReferenceKey->setValue(std::min(Preset.m_nReferenceNote, NOTE_COUNT - 1));
    }
    // LINEAR has no pattern to edit; ReadFields does not read the field then.
    m_pPattern->setEnabled(nPreset != LINEAR);
    FillReferenceFreq();
    Update();
    // The pattern as it starts, on the key of degree 0, in sight.
    const QRect Middle = m_pStrip->KeyRect(m_pMiddleKey->value());
    // The x margin of a third of the view keeps room on both sides of the key of degree 0 where
    // the strip allows it.
    m_pStripArea->ensureVisible(Middle.center().x(), Middle.center().y(),
                                m_pStripArea->viewport()->width() / 3, 0);
}

void CMappingPage::OnMiddleKeyChanged()
{
    // A preset's reference key goes with the key of degree 0.
    if (m_pPreset->currentIndex() != TYPED_PATTERN)
    {
        // A preset is rebuilt from the new key of degree 0, so its pattern and reference key move
        // with it; a typed pattern only redraws.
        OnPresetChosen();
        return;
    }
    Update();
}

void CMappingPage::OnReferenceKeyChanged()
{
    FillReferenceFreq();
    Update();
}

void CMappingPage::OnPatternEdited()
{
    if (m_pPreset->currentIndex() == TYPED_PATTERN)
        return;
    // Blocked, or OnPresetChosen would write the preset's pattern over the text just typed.
    const QSignalBlocker Block(m_pPreset);
    m_pPreset->setCurrentIndex(TYPED_PATTERN);
}

void CMappingPage::FillReferenceFreq()
{
    const CScaleDataset* pDataset = m_Target.Current();
    const int nKey = m_pReferenceKey->value();
    // StandardPitch stands when there is no scale or when KeyFrequency gives no value for the key.
    double dFreq = StandardPitch(nKey);
    if (pDataset != nullptr)
    {
        if (const std::optional<double> Freq = KeyFrequency(*pDataset, nKey))
            dFreq = *Freq;
    }
    // Blocked so that no Update starts here; each caller runs Update after this.
    const QSignalBlocker Block(m_pReferenceFreq);
    m_pReferenceFreq->setText(QString::fromStdString(FormatGeneral10(dFreq)));
}

void CMappingPage::ShowScale(bool bDraw)
{
    // Not drawing, the page leaves the picture to the page that draws now;
    // the window takes a drawing away as another page shows or it closes.
    m_bDraw = bDraw;
    // Another scale shown: the reference sounds what its key sounds there.
    const CScaleDataset* pDataset = m_Target.Current();
    // True only for a scale that differs from the last one shown and from the last one mapped, so
    // the result of Apply, shown again, keeps the frequency as typed.
    const bool bOther = pDataset != nullptr && !(m_LastShown && *m_LastShown == *pDataset) &&
                        !(m_LastMapped && *m_LastMapped == *pDataset);
    // With no scale, the last shown is forgotten; the next scale counts as another unless it is
    // the last mapped.
    if (pDataset == nullptr)
        m_LastShown.reset();
    else
        m_LastShown = *pDataset;
    if (bOther)
        FillReferenceFreq();
    Update();
}

QString CMappingPage::Message() const
{
    return m_pMessage->text();
}

std::optional<CKeyboardMapping> CMappingPage::ReadFields(std::string& strError) const
{
    CKeyboardMapping Mapping;
    Mapping.m_nFirstNote = m_pFirstKey->value();
    Mapping.m_nLastNote = m_pLastKey->value();
    Mapping.m_nMiddleNote = m_pMiddleKey->value();
    Mapping.m_nReferenceNote = m_pReferenceKey->value();
    Mapping.m_nFormalOctave = m_pOctaveDegree->value();
    // Checked with the other fields; a text that is no number is no frequency.
    Mapping.m_dReferenceFreq = ReadDecimalField(m_pReferenceFreq->text()).value_or(0.0);
    // LINEAR returns without reading the pattern, so text left in the disabled field cannot fail;
    // strError stays untouched.
    if (m_pPreset->currentIndex() == LINEAR)
        return Mapping;
    std::vector<int> vnPattern;
    if (!ParseMappingPattern(m_pPattern->text().toStdString(), vnPattern, strError))
        return std::nullopt;
    // A pattern that parses to no keys is refused here, with an example of a pattern that works.
    if (vnPattern.empty())
    {
        strError = "The pattern is empty: give each of its keys a degree or x, such as "
                   "0 x 1 x 2 3 x 4 x 5 x 6.";
        return std::nullopt;
    }
    SetMappingPattern(Mapping, vnPattern);
    return Mapping;
}

CPeriodicScale CMappingPage::SourceScale(const CScaleDataset& Dataset) const
{
    // While the current scale is still the last result, its source degrees are used, so the
    // mapping is laid on the scale before that mapping and not on top of it.
    if (m_LastMapped && *m_LastMapped == Dataset)
        return m_LastSource;
    return CScaleShape::FromDataset(Dataset).m_Scale;
}

// Refusals come in order: no scale, then the fields, then whatever MapScale gives.
CChangeResult CMappingPage::Work() const
{
    const CScaleDataset* pDataset = m_Target.Current();
    if (pDataset == nullptr)
        return CChangeResult::Refused("No scale selected.");
    std::string strError;
    const std::optional<CKeyboardMapping> Mapping = ReadFields(strError);
    if (!Mapping)
        return CChangeResult::Refused(strError);
    return MapScale(*pDataset, SourceScale(*pDataset), *Mapping);
}

void CMappingPage::Update()
{
    const CScaleDataset* pDataset = m_Target.Current();
    std::string strError;
    const std::optional<CKeyboardMapping> Mapping = ReadFields(strError);
    const CPeriodicScale Scale = pDataset != nullptr ? SourceScale(*pDataset) : CPeriodicScale();
    const int nDegrees = Scale.GetDegreeCount();

    // The strip shows the degree within a period that each key plays.
    std::vector<std::optional<int>> vDegrees(static_cast<std::size_t>(NOTE_COUNT));
    int nSounding = 0;
    // With no mapping or no degrees the strip gets every key empty and nSounding stays 0.
    if (Mapping && nDegrees > 0)
    {
        for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        {
            const std::optional<std::int64_t> Degree = MappedDegree(*Mapping, nKey, nDegrees);
            // A key with no degree stays empty on the strip and is not counted as sounding.
            if (!Degree)
                continue;
            // Wrapped into 0 to nDegrees - 1, negative degrees included: with 7 degrees, -1 gives
            // ((-1 % 7) + 7) % 7 = 6 and 15 gives 1.
            vDegrees[static_cast<std::size_t>(nKey)] =
                static_cast<int>(((*Degree % nDegrees) + nDegrees) % nDegrees);
            ++nSounding;
        }
    }
    m_pStrip->SetDegrees(vDegrees);
    if (m_pPreset->currentIndex() == LINEAR)
        m_pPatternSize->setText(QStringLiteral("Every key plays the next degree."));
    else if (Mapping)
        m_pPatternSize->setText(QStringLiteral("%1 keys in the pattern; %2 of the 128 keys play.")
                                    .arg(Mapping->m_nMapSize)
                                    .arg(nSounding));
    else
        m_pPatternSize->clear();

    // With no scale there is nothing to map: no message, no Apply and, while drawing, the preview
    // is taken away.
    if (pDataset == nullptr)
    {
        m_pMessage->clear();
        m_pApply->setEnabled(false);
        if (m_bDraw)
            m_Target.Preview(nullptr);
        return;
    }
    // A field error is shown the same way as a refusal of MapScale.
    const CChangeResult Result =
        Mapping ? MapScale(*pDataset, Scale, *Mapping) : CChangeResult::Refused(strError);
    m_pMessage->setText(QString::fromStdString(Result.m_strError));
    // A mapping that yields the current scale unchanged cannot be applied.
    m_pApply->setEnabled(Result.IsOk() && !(Result.m_Dataset == *pDataset));
    if (m_bDraw)
        m_Target.Preview(Result.IsOk() ? &Result.m_Dataset : nullptr);
}

bool CMappingPage::Apply()
{
    const CScaleDataset* pDataset = m_Target.Current();
    // Work takes the same path as Update, so Apply refuses exactly what Update shows as an error.
    const CChangeResult Result = Work();
    if (pDataset == nullptr || !Result.IsOk())
    {
        m_pMessage->setText(QString::fromStdString(Result.m_strError));
        return false;
    }
    // Taken before Commit, while pDataset is still the scale before the change.
    const CPeriodicScale Source = SourceScale(*pDataset);
    m_Target.Commit(Result.m_Dataset, "Map keys of");
    // Mapped again, the scale keeps the degrees it had before this mapping.
    const CScaleDataset* pNow = m_Target.Current();
    // Remembered only when the list holds exactly the result, as SourceScale and ShowScale compare
    // with it.
    if (pNow != nullptr && *pNow == Result.m_Dataset)
    {
        m_LastMapped = Result.m_Dataset;
        m_LastSource = Source;
    }
    // Redrawn against the new scale; the button is now off, as the mapping would change nothing.
    Update();
    return true;
}
} // namespace quenbar
