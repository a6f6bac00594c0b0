/*
 * Shows the target's current scale as a table of degrees, its base key and frequency and, while
 * one still fits the keys, the recipe it was made from, and turns each edit into a changed dataset
 * handed to the target's Commit. Only ShowScale writes the widgets, always from Target.Current();
 * SetDegree, SetBase and ApplyRecipe never touch the table, they build a new dataset, show a
 * reason in the message line when refused, and commit. m_bFilling keeps the table's own
 * itemChanged signals during a refill from being taken as edits, and m_nNextRow carries the cell
 * to type into across a refill.
 */
#include "app/scalewindow/CDegreeEditor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <QColor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/common/FieldNumbers.h"
#include "app/common/TextBytes.h"
#include "app/scalewindow/IScaleChangeTarget.h"
#include "changescale/KeyRetuning.h"
#include "changescale/ScaleChanges.h"
#include "makescale/CInterval.h"
#include "makescale/CScaleRecipe.h"
#include "makescale/CScaleShape.h"
#include "scale/Scale.h"

namespace quenbar
{
namespace
{
// The C locale keeps a decimal point whatever the user's locale; three places, so 386.3137 shows
// as "386.314".
QString CentsText(double dCents)
{
    return QLocale::c().toString(dCents, 'f', 3);
}

const QColor OUT_OF_ORDER_COLOR(0xb0, 0x00, 0x20);

QString NoteText(int nKey)
{
    return QStringLiteral("%1 (%2)").arg(nKey).arg(QString::fromStdString(NoteName(nKey)));
}

// Up to ten significant digits with no trailing zeros: 440 shows as "440", 261.6255653 keeps all
// its digits.
QString FrequencyText(double dFreq)
{
    return QLocale::c().toString(dFreq, 'g', 10);
}

// The line over the table: how many degrees in what period, and where
// degree 0 sounds.
QString SummaryText(const CScaleShape& Shape)
{
    // The period form needs a periodic shape with at least one degree.
    const int nCount = Shape.GetDegreeCount();
    if (Shape.IsPeriodic() && nCount > 0)
    {
        const CInterval& Period = Shape.m_Scale.GetPeriod();
        return QStringLiteral("%1 degrees in a period of %2 (%3 cents); degree 0 "
                              "on key %4 at %5 Hz.")
            .arg(nCount)
            .arg(QString::fromStdString(Period.ToText()))
            .arg(CentsText(Period.m_dCents))
            .arg(NoteText(Shape.m_Placement.m_nBaseKey))
            .arg(FrequencyText(Shape.m_Placement.m_dBaseFreq));
    }
    // Reached by a shape that is not periodic and also by a periodic one with no degrees.
    return QStringLiteral("The keys repeat by no period: 128 keys, degree 0 on "
                          "key %1 at %2 Hz.")
        .arg(NoteText(Shape.m_Placement.m_nBaseKey))
        .arg(FrequencyText(Shape.m_Placement.m_dBaseFreq));
}

// A row for degree 0 (1/1, not editable) and for each degree up to the
// period.
void FillDegreeTable(QTableWidget& Table, const CScaleShape& Shape)
{
    const int nCount = Shape.GetDegreeCount();
    // Degree 0 plus one row per degree: 12 degrees give 13 rows, the last being degree 12, the
    // period when the shape is periodic.
    Table.setRowCount(nCount + 1);
    double dPreviousCents = 0.0;
    for (int nRow = 0; nRow <= nCount; ++nRow)
    {
        // Row n shows m_vDegrees[n - 1], so row numbers equal degree numbers; row 0 is the fixed
        // unison.
        const CInterval Degree = nRow == 0
                                     ? CInterval::FromRatio(1, 1)
                                     : Shape.m_Scale.m_vDegrees[static_cast<std::size_t>(nRow - 1)];
        QString strDegree = QString::number(nRow);
        if (nRow == nCount && Shape.IsPeriodic())
            strDegree += QStringLiteral(" (period)");
        auto* pDegree = new QTableWidgetItem(strDegree);
        pDegree->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* pInterval = new QTableWidgetItem(QString::fromStdString(Degree.ToText()));
        // Only the interval cells of rows 1 and up take typing; OnItemChanged ignores every other
        // column.
        pInterval->setFlags(nRow == 0
                                ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        auto* pCents = new QTableWidgetItem(CentsText(Degree.m_dCents));
        pCents->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        pCents->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A degree below the one before it may be meant (a scale written out
        // of order), so it is taken, but shown.
        if (nRow >= 2 && Degree.m_dCents < dPreviousCents)
        {
            // Row 1 is never compared with the unison, so only rows from 2 on are marked.
            const QString strWhy = QStringLiteral("Lies below degree %1").arg(nRow - 1);
            pDegree->setText(strDegree + QStringLiteral(" (below %1)").arg(nRow - 1));
            for (QTableWidgetItem* pItem : {pDegree, pInterval, pCents})
            {
                pItem->setForeground(OUT_OF_ORDER_COLOR);
                pItem->setToolTip(strWhy);
            }
        }
        // Taken from every row, marked or not, so each row is compared only with the row just
        // above: for 100, 300, 200, 250 cents row 3 is marked and row 4 is not.
        dPreviousCents = Degree.m_dCents;
        Table.setItem(nRow, CDegreeEditor::COL_DEGREE, pDegree);
        Table.setItem(nRow, CDegreeEditor::COL_INTERVAL, pInterval);
        Table.setItem(nRow, CDegreeEditor::COL_CENTS, pCents);
    }
    // The interval column stretches, so only the other two are fitted to their text.
    Table.resizeColumnToContents(CDegreeEditor::COL_DEGREE);
    Table.resizeColumnToContents(CDegreeEditor::COL_CENTS);
}

// The recipe's lines when the dataset holds one that still describes its
// keys; nothing when the keys were changed since.
std::optional<QString> RecipeText(const CScaleDataset& Dataset)
{
    const std::optional<CScaleRecipe> optRecipe = CScaleRecipe::ReadFrom(Dataset);
    // A recipe that no longer describes the keys is treated as none, and the page hides it.
    if (!optRecipe || !optRecipe->Describes(Dataset))
        return std::nullopt;
    QStringList lstLines;
    for (const std::string& strLine : optRecipe->ToLines())
        lstLines.append(DecodeFileText(strLine));
    return lstLines.join(QLatin1Char('\n'));
}

// The dataset with the keys a recipe makes, everything else kept: name,
// channels, descriptive fields and other programs' lines; the recipe lines
// become the edited recipe's.
CChangeResult MakeFromRecipe(const CScaleDataset& Dataset, const CScaleRecipe& Recipe)
{
    const CMadeScale Made = Recipe.Make();
    if (!Made.m_bOk)
        return CChangeResult::Refused(Made.m_strError);
    // Any key the recipe leaves unheld refuses the whole change, with the recipe's note as the
    // reason.
    if (!Made.m_vnUnheldKeys.empty())
        return CChangeResult::Refused(Made.m_strNote);
    // The made dataset serves only for its key frequencies; RetuneKeys applies them to the shown
    // dataset, which is how its other contents are kept.
    std::vector<std::optional<double>> vNewFreq(NOTE_COUNT);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        vNewFreq[static_cast<std::size_t>(nKey)] = KeyFrequency(Made.m_Dataset, nKey);
    CChangeResult Result = RetuneKeys(Dataset, vNewFreq);
    if (!Result.IsOk())
        return Result;
    // The recipe written carries the dataset's name, whatever name the typed recipe had.
    CScaleRecipe Kept = Recipe;
    Kept.m_strName = Dataset.m_strName;
    Kept.WriteTo(Result.m_Dataset);
    return Result;
}
} // namespace

CDegreeEditor::CDegreeEditor(IScaleChangeTarget& Target, QWidget* pParent)
    : QWidget(pParent), m_Target(Target)
{
    setObjectName(QStringLiteral("degreeEditor"));
    m_pSummary = new QLabel(this);
    m_pSummary->setObjectName(QStringLiteral("degreeSummary"));
    m_pSummary->setWordWrap(true);

    auto* pTableLabel = new QLabel(
        QStringLiteral("&Degrees (type cents 386.3, a ratio 5/4 or steps 4\\12):"), this);
    m_pTable = new QTableWidget(0, COLUMN_COUNT, this);
    m_pTable->setObjectName(QStringLiteral("degreeTable"));
    m_pTable->setHorizontalHeaderLabels(
        {QStringLiteral("Degree"), QStringLiteral("Interval"), QStringLiteral("Cents")});
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setSectionResizeMode(COL_INTERVAL, QHeaderView::Stretch);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed starts editing on the first key typed, without a double-click.
    m_pTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    pTableLabel->setBuddy(m_pTable);
    // Also fires for every item ShowScale places; m_bFilling filters those out.
    connect(m_pTable, &QTableWidget::itemChanged, this, &CDegreeEditor::OnItemChanged);

    m_pBaseKey = new QSpinBox(this);
    m_pBaseKey->setObjectName(QStringLiteral("baseKey"));
    m_pBaseKey->setRange(0, NOTE_COUNT - 1);
    m_pBaseFreq = new QLineEdit(this);
    m_pBaseFreq->setObjectName(QStringLiteral("baseFreq"));
    m_pSetBase = new QPushButton(QStringLiteral("Set &base"), this);
    m_pSetBase->setObjectName(QStringLiteral("setBaseButton"));
    m_pSetBase->setAutoDefault(false);
    connect(m_pSetBase, &QPushButton::clicked, this, [this] { SetBase(); });
    connect(m_pBaseFreq, &QLineEdit::returnPressed, this, [this] { SetBase(); });
    auto* pBaseRow = new QHBoxLayout();
    auto* pKeyLabel = new QLabel(QStringLiteral("Degree 0 on &key:"), this);
    pKeyLabel->setBuddy(m_pBaseKey);
    auto* pFreqLabel = new QLabel(QStringLiteral("at &frequency (Hz):"), this);
    pFreqLabel->setBuddy(m_pBaseFreq);
    pBaseRow->addWidget(pKeyLabel);
    pBaseRow->addWidget(m_pBaseKey);
    pBaseRow->addWidget(pFreqLabel);
    pBaseRow->addWidget(m_pBaseFreq, 1);
    pBaseRow->addWidget(m_pSetBase);

    m_pRecipeBox = new QGroupBox(QStringLiteral("&Recipe the scale was made by"), this);
    m_pRecipeBox->setObjectName(QStringLiteral("recipeBox"));
    m_pRecipe = new QPlainTextEdit(m_pRecipeBox);
    m_pRecipe->setObjectName(QStringLiteral("recipeText"));
    m_pRecipe->setTabChangesFocus(true);
    // About seven text lines high at most, leaving the room to the table.
    m_pRecipe->setMaximumHeight(fontMetrics().height() * 7);
    m_pApplyRecipe = new QPushButton(QStringLiteral("Appl&y recipe"), m_pRecipeBox);
    m_pApplyRecipe->setObjectName(QStringLiteral("applyRecipeButton"));
    m_pApplyRecipe->setAutoDefault(false);
    connect(m_pApplyRecipe, &QPushButton::clicked, this, [this] { ApplyRecipe(); });
    auto* pRecipeLayout = new QHBoxLayout(m_pRecipeBox);
    pRecipeLayout->addWidget(m_pRecipe, 1);
    pRecipeLayout->addWidget(m_pApplyRecipe, 0, Qt::AlignTop);
    // Focus given to the group, as by its mnemonic, lands in the text.
    m_pRecipeBox->setFocusProxy(m_pRecipe);

    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QStringLiteral("degreeMessage"));
    m_pMessage->setWordWrap(true);
    m_pMessage->setStyleSheet(QStringLiteral("color: #b00020"));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pSummary);
    pLayout->addWidget(pTableLabel);
    pLayout->addWidget(m_pTable, 1);
    pLayout->addLayout(pBaseRow);
    pLayout->addWidget(m_pRecipeBox);
    pLayout->addWidget(m_pMessage);
}

QString CDegreeEditor::Message() const
{
    return m_pMessage->text();
}

void CDegreeEditor::ShowMessage(const QString& strMessage)
{
    m_pMessage->setText(strMessage);
}

void CDegreeEditor::ShowScale()
{
    // Set before the rows are cleared and reset on both return paths.
    m_bFilling = true;
    const CScaleDataset* pDataset = m_Target.Current();
    // The cell to type into next survives the refill: the one after a degree
    // just typed, else the one that was current.
    const int nCurrentRow = m_nNextRow >= 0 ? m_nNextRow : m_pTable->currentRow();
    // The carried row is used for this one refill only.
    m_nNextRow = -1;
    m_pTable->setRowCount(0);
    if (pDataset == nullptr)
    {
        m_pSummary->setText(QStringLiteral("No scale selected"));
        m_pRecipeBox->hide();
        m_bFilling = false;
        return;
    }
    const CScaleShape Shape = CScaleShape::FromDataset(*pDataset);
    m_pSummary->setText(SummaryText(Shape));
    FillDegreeTable(*m_pTable, Shape);
    if (nCurrentRow >= 0)
        m_pTable->setCurrentCell(std::min(nCurrentRow, Shape.GetDegreeCount()), COL_INTERVAL);
    m_pBaseKey->setValue(Shape.m_Placement.m_nBaseKey);
    m_pBaseFreq->setText(FrequencyText(Shape.m_Placement.m_dBaseFreq));

    // The recipe box is shown only when RecipeText returns text, and emptied when hidden.
    if (const std::optional<QString> optRecipe = RecipeText(*pDataset))
    {
        m_pRecipe->setPlainText(*optRecipe);
        m_pRecipeBox->show();
    }
    else
    {
        m_pRecipe->clear();
        m_pRecipeBox->hide();
    }
    m_bFilling = false;
}

void CDegreeEditor::OnItemChanged(QTableWidgetItem* pItem)
{
    // Edits made by the refill itself and edits outside the interval column are ignored.
    if (m_bFilling || pItem == nullptr || pItem->column() != COL_INTERVAL)
        return;
    const int nRow = pItem->row();
    const QString strText = pItem->text();
    // As in a spreadsheet: the next degree is the one typed next.
    m_nNextRow = std::min(nRow + 1, m_pTable->rowCount() - 1);
    // Made after the table is done with the edited cell: the change fills the
    // page again from the scale, or from the old scale when it was refused,
    // so the cell never keeps a value the scale lacks.
    QMetaObject::invokeMethod(
        this,
        [this, nRow, strText]
        {
            // Runs from the event loop, after the table has finished with the edited cell. A
            // refill through ShowScale resets m_nNextRow to -1, so a value still 0 or more after
            // success means no refill happened.
            if (!SetDegree(nRow, strText))
            {
                // The faulty degree stays the one to type into.
                m_nNextRow = nRow;
                // The reason is read before the refill and set again after it, so it stays shown
                // beside the restored values.
                const QString strMessage = Message();
                // Puts the scale's own value back into the refused cell.
                ShowScale();
                ShowMessage(strMessage);
            }
            else if (m_nNextRow >= 0)
            {
                // Taken without a change to the scale: nothing filled the page.
                m_pTable->setCurrentCell(m_nNextRow, COL_INTERVAL);
                m_nNextRow = -1;
            }
        },
        Qt::QueuedConnection);
}

bool CDegreeEditor::SetDegree(int nDegree, const QString& strText)
{
    const CScaleDataset* pDataset = m_Target.Current();
    if (pDataset == nullptr)
        return false;
    std::string strError;
    const std::optional<CInterval> optInterval =
        CInterval::Parse(strText.trimmed().toStdString(), strError);
    if (!optInterval)
    {
        ShowMessage(QString::fromStdString(strError));
        return false;
    }
    // A degree the change refuses leaves the scale untouched; nothing is committed.
    const CChangeResult Result = SetScaleDegree(*pDataset, nDegree, *optInterval);
    if (!Result.IsOk())
    {
        ShowMessage(QString::fromStdString(Result.m_strError));
        return false;
    }
    ShowMessage(QString());
    // The verb names the degree, e.g. "Edit degree 3 of" for row 3.
    m_Target.Commit(Result.m_Dataset, "Edit degree " + std::to_string(nDegree) + " of");
    return true;
}

bool CDegreeEditor::SetBase()
{
    const CScaleDataset* pDataset = m_Target.Current();
    if (pDataset == nullptr)
        return false;
    // Text that cannot be read becomes 0 and fails the test below; the negated comparison also
    // turns away NaN.
    const double dFreq = ReadDecimalField(m_pBaseFreq->text()).value_or(0.0);
    if (!(dFreq > 0.0))
    {
        ShowMessage(QStringLiteral("The frequency must be a number of Hz above 0."));
        return false;
    }
    // The key comes from the spin box, already held to 0 to NOTE_COUNT - 1.
    const CChangeResult Result = SetScaleBase(*pDataset, m_pBaseKey->value(), dFreq);
    if (!Result.IsOk())
    {
        ShowMessage(QString::fromStdString(Result.m_strError));
        return false;
    }
    ShowMessage(QString());
    m_Target.Commit(Result.m_Dataset, "Set degree 0 of");
    return true;
}

bool CDegreeEditor::ApplyRecipe()
{
    const CScaleDataset* pDataset = m_Target.Current();
    if (pDataset == nullptr)
        return false;
    std::list<std::string> lstLines;
    for (const QString& strLine : m_pRecipe->toPlainText().split(QLatin1Char('\n')))
    {
        // Blank lines are dropped and each kept line is trimmed and encoded before parsing.
        if (!strLine.trimmed().isEmpty())
            lstLines.push_back(EncodeUserText(strLine.trimmed()));
    }
    // A single bad line refuses the whole recipe.
    const std::optional<CScaleRecipe> optRecipe = CScaleRecipe::FromLines(lstLines);
    if (!optRecipe)
    {
        ShowMessage(QStringLiteral("The recipe has a line that is unknown, repeated or faulty."));
        return false;
    }
    const CChangeResult Result = MakeFromRecipe(*pDataset, *optRecipe);
    if (!Result.IsOk())
    {
        ShowMessage(QString::fromStdString(Result.m_strError));
        return false;
    }
    ShowMessage(QString());
    m_Target.Commit(Result.m_Dataset, "Edit the recipe of");
    return true;
}
} // namespace quenbar
