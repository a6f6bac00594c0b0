/*
 * The Analysis tab of the scale window: a scrollable page with an interval matrix and its
 * tolerance, the modes, a lattice, and a degree-by-degree comparison with another scale of the
 * list, each with a Copy button. Each change of the shown dataset, the compared scale or the
 * tolerance goes through Analyse, which copies the inputs into a CRequest. Start runs the analysis
 * on a one-thread pool that also turns every table into text. The result returns to Finished
 * through a queued call, and Finished fills the views. At most one run is in flight; while the
 * page is hidden the work waits, marked by m_bStale, until showEvent.
 */
#include "app/scalewindow/CAnalysisPanel.h"

#include <utility>

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "analysis/AnalysedScale.h"
#include "analysis/CIntervalMatrix.h"
#include "analysis/CScaleComparison.h"
#include "analysis/CScaleLattice.h"
#include "analysis/CScaleModes.h"
#include "app/common/TextBytes.h"
#include "app/scalewindow/CLatticeView.h"
#include "app/scalewindow/CScaleWindow.h"
#include "app/scalewindow/CTextTableView.h"

namespace quenbar
{
namespace
{
const QString NO_SCALE = QStringLiteral("No scale selected");
const QString NO_COMPARISON = QStringLiteral("Choose a scale of the list to compare with.");
const QString NOTHING_CHOSEN = QStringLiteral("None");

QString Text(const std::string& strText)
{
    return QString::fromStdString(strText);
}

// The decoded name, or a number counted from 1 when it decodes to nothing: index 2 gives "Scale
// 3". The compare box numbers its items the same way.
QString NameOf(const CScaleDataset& Dataset, int nIndex)
{
    const QString strName = DecodeFileText(Dataset.m_strName);
    return strName.isEmpty() ? QStringLiteral("Scale %1").arg(nIndex + 1) : strName;
}

// Columns come from m_nDegrees and rows from m_vvRows: 7 degrees give columns +1 to +6, and the
// rows are labelled from 0.
CTextTable MatrixTable(const CIntervalMatrix& Matrix)
{
    CTextTable Table;
    Table.m_strCorner = QStringLiteral("Degree");
    for (int nSteps = 1; nSteps < Matrix.m_nDegrees; ++nSteps)
        Table.m_lstColumns << QStringLiteral("+%1").arg(nSteps);
    for (int nFrom = 0; nFrom < static_cast<int>(Matrix.m_vvRows.size()); ++nFrom)
    {
        Table.m_lstRows << QString::number(nFrom);
        QStringList lstCells;
        for (const CMatrixEntry& Entry : Matrix.m_vvRows[static_cast<std::size_t>(nFrom)])
            lstCells << Text(Entry.ToText());
        Table.m_vCells.push_back(std::move(lstCells));
    }
    return Table;
}

CTextTable ModesTable(const CScaleModes& Modes)
{
    CTextTable Table;
    Table.m_strCorner = QStringLiteral("Mode on degree");
    // The Pattern column exists only when the modes have a pattern, and each row then starts with
    // its pattern so that cells stay under their columns.
    const bool bPattern = !Modes.m_strPattern.empty();
    if (bPattern)
        Table.m_lstColumns << QStringLiteral("Pattern");
    for (std::size_t i = 1; i <= Modes.m_vSteps.size(); ++i)
        Table.m_lstColumns << QString::number(i);
    for (const CScaleMode& Mode : Modes.m_vModes)
    {
        Table.m_lstRows << QString::number(Mode.m_nDegree);
        QStringList lstCells;
        if (bPattern)
            lstCells << Text(Mode.m_strPattern);
        for (const CInterval& Degree : Mode.m_vDegrees)
            lstCells << Text(DegreeText(Degree));
        Table.m_vCells.push_back(std::move(lstCells));
    }
    return Table;
}

// "LLsLLLs: 5L 2s (L 193.157, s 117.108 cents)", "12 equal steps of
// 100.000 cents".
QString ModesSummary(const CScaleModes& Modes)
{
    // A note from the modes replaces the whole summary.
    if (!Modes.m_strNote.empty())
        return Text(Modes.m_strNote);
    const std::size_t nSizes = Modes.m_vdStepSizes.size();
    // A single step size reads as "<signature> of <cents> cents".
    if (nSizes == 1)
        return QStringLiteral("%1 of %2 cents")
            .arg(Text(Modes.m_strSignature), Text(CentsText(Modes.m_vdStepSizes[0])));
    // Without a pattern, the signature alone is returned.
    QString strText = Text(Modes.m_strSignature);
    if (!Modes.m_strPattern.empty())
    {
        static const char* const TWO[] = {"L", "s"};
        static const char* const THREE[] = {"L", "M", "s"};
        // Two sizes are lettered L and s, any other count L, M and s, in the order of
        // m_vdStepSizes.
        const char* const* ppszLetters = nSizes == 2 ? TWO : THREE;
        QStringList lstSizes;
        for (std::size_t i = 0; i < nSizes; ++i)
            lstSizes << QStringLiteral("%1 %2").arg(QLatin1String(ppszLetters[i]),
                                                    Text(CentsText(Modes.m_vdStepSizes[i])));
        strText = QStringLiteral("Step pattern %1: %2 (%3 cents)")
                      .arg(Text(Modes.m_strPattern), strText, lstSizes.join(QStringLiteral(", ")));
    }
    return strText;
}

CTextTable ComparisonTable(const CScaleComparison& Comparison, const QString& strFirst,
                           const QString& strSecond)
{
    CTextTable Table;
    Table.m_strCorner = QStringLiteral("Degree");
    Table.m_lstColumns << strFirst << strSecond << QStringLiteral("Apart");
    // A missing value shows as "-"; only the Apart column carries a sign.
    const auto Cents = [](const std::optional<double>& optCents, bool bSigned)
    {
        if (!optCents)
            return QStringLiteral("-");
        return Text(bSigned ? SignedCentsText(*optCents) : CentsText(*optCents));
    };
    for (const CComparedDegree& Degree : Comparison.m_vDegrees)
    {
        Table.m_lstRows << QString::number(Degree.m_nDegree);
        Table.m_vCells.push_back(QStringList{Cents(Degree.m_dFirst, false),
                                             Cents(Degree.m_dSecond, false),
                                             Cents(Degree.m_dApart, true)});
    }
    return Table;
}
} // namespace

// What the thread is given: copies, so that the list may change meanwhile.
class CAnalysisPanel::CRequest
{
public:
    // Left empty when no scale is shown or no other scale is chosen.
    std::optional<CScaleDataset> m_optScale;
    std::optional<CScaleDataset> m_optOther;
    QString m_strName;
    QString m_strOtherName;
    double m_dTolerance = DEFAULT_MATRIX_TOLERANCE_CENTS;
};

// What it gives back: the tables as texts, all made on the thread.
class CAnalysisPanel::CResult
{
public:
    QString m_strSummary;
    CTextTable m_Matrix;
    QString m_strModesSummary;
    CTextTable m_Modes;
    CScaleLattice m_Lattice;
    QString m_strComparisonSummary;
    CTextTable m_Comparison;
};

namespace
{
// The summary line: name, degrees, period, and why a table stays empty.
QString ScaleSummary(const QString& strName, const CPeriodicScale& Scale,
                     const CIntervalMatrix& Matrix)
{
    const int nDegrees = Scale.GetDegreeCount();
    // With no degrees there is no period to name, so the summary stops there.
    if (nDegrees == 0)
        return strName + QStringLiteral(": no degrees");
    // One degree gives "degree", any other count "degrees".
    QString strText = QStringLiteral("%1: %2 degree%3, period %4")
                          .arg(strName)
                          .arg(nDegrees)
                          .arg(nDegrees == 1 ? QString() : QStringLiteral("s"))
                          .arg(Text(DegreeText(Scale.GetPeriod())));
    // The matrix note is appended, telling why its table stays empty.
    if (!Matrix.m_strNote.empty())
        strText += QStringLiteral(". ") + Text(Matrix.m_strNote);
    return strText;
}
} // namespace

CAnalysisPanel::CAnalysisPanel(CScaleWindow& Window, const std::list<CScaleDataset>& Scales)
    : QWidget(Window.m_pTabs), m_Window(Window), m_Scales(Scales)
{
    setObjectName(QStringLiteral("analysisPanel"));
    // One thread means analyses never overlap; together with m_bRunning this keeps a single run in
    // flight.
    m_Pool.setMaxThreadCount(1);

    // The order matters: MakeParts places the widgets the first two calls create and creates the
    // Copy buttons that ConnectCopyButtons connects.
    MakeChoices();
    MakeTables();
    PlaceInScrollArea(MakeParts());
    ConnectCopyButtons();
    // activated fires only on a choice by the user, so refilling the box in FillCompareBox starts
    // no analysis; Refresh calls Analyse itself.
    connect(m_pCompare, &QComboBox::activated, this, &CAnalysisPanel::Analyse);
    connect(m_pTolerance, &QDoubleSpinBox::valueChanged, this, &CAnalysisPanel::Analyse);
    connect(&Window, &CScaleWindow::DatasetShown, this, &CAnalysisPanel::Refresh);

    Window.m_pTabs->addTab(this, QStringLiteral("&Analysis"));
    // While the tab is still hidden this only marks the page stale.
    Refresh();
}

void CAnalysisPanel::MakeChoices()
{
    m_pSummary = new QLabel(this);
    m_pSummary->setObjectName(QStringLiteral("analysisSummary"));
    m_pSummary->setWordWrap(true);
    m_pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pCompare = new QComboBox(this);
    m_pCompare->setObjectName(QStringLiteral("compareBox"));
    m_pCompare->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pCompare->setMinimumContentsLength(12);
    m_pCompare->setToolTip(QStringLiteral("Another scale of the list, compared degree by degree"));
    m_pTolerance = new QDoubleSpinBox(this);
    m_pTolerance->setObjectName(QStringLiteral("toleranceBox"));
    // Tolerance from 0.1 to 50 cents in steps of 0.5, shown with one decimal.
    m_pTolerance->setRange(0.1, 50.0);
    m_pTolerance->setDecimals(1);
    m_pTolerance->setSingleStep(0.5);
    m_pTolerance->setValue(DEFAULT_MATRIX_TOLERANCE_CENTS);
    m_pTolerance->setSuffix(QStringLiteral(" cents"));
    m_pTolerance->setToolTip(
        QStringLiteral("How far a tempered interval may lie from the simple ratio named for it"));
}

void CAnalysisPanel::MakeTables()
{
    m_pMatrix = new CTextTableView(this);
    m_pMatrix->setObjectName(QStringLiteral("intervalMatrix"));
    m_pMatrix->setAccessibleName(QStringLiteral("Interval matrix"));
    m_pModesSummary = new QLabel(this);
    m_pModesSummary->setObjectName(QStringLiteral("modesSummary"));
    m_pModes = new CTextTableView(this);
    m_pModes->setObjectName(QStringLiteral("modesTable"));
    m_pModes->setAccessibleName(QStringLiteral("Modes"));
    m_pLattice = new CLatticeView(this);
    m_pComparisonSummary = new QLabel(this);
    m_pComparisonSummary->setObjectName(QStringLiteral("comparisonSummary"));
    m_pComparison = new CTextTableView(this);
    m_pComparison->setObjectName(QStringLiteral("comparisonTable"));
    m_pComparison->setAccessibleName(QStringLiteral("Degree by degree"));
}

// A part of the page: its title (leading to the table), the choices that
// change it and a Copy button in one row, a line of summary where there is
// one, then the table or picture. Titles and summaries wrap.
QWidget* CAnalysisPanel::MakePart(QLabel* pTitle, QWidget* pContent, QLayout* pChoices,
                                  QLabel* pSummary, QPushButton*& pCopy)
{
    auto* pPart = new QWidget(this);
    QFont Bold = pTitle->font();
    Bold.setBold(true);
    pTitle->setFont(Bold);
    pTitle->setWordWrap(true);
    // pCopy is a reference, so the caller's member points at the new button.
    pCopy = new QPushButton(QStringLiteral("Copy"), pPart);
    pCopy->setAutoDefault(false);
    pCopy->setToolTip(QStringLiteral("Copy the whole table as tab-separated text"));
    auto* pHead = new QHBoxLayout;
    // The title takes the spare width only when there are no choices; otherwise the choices do.
    pHead->addWidget(pTitle, pChoices == nullptr ? 1 : 0);
    if (pChoices != nullptr)
        pHead->addLayout(pChoices, 1);
    pHead->addWidget(pCopy);
    auto* pLayout = new QVBoxLayout(pPart);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addLayout(pHead);
    if (pSummary != nullptr)
    {
        pSummary->setWordWrap(true);
        pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pLayout->addWidget(pSummary);
    }
    pLayout->addWidget(pContent, 1);
    return pPart;
}

// The matrix over the modes on the left, the lattice over the comparison on
// the right.
QSplitter* CAnalysisPanel::MakeParts()
{
    // The buddy lets the title's & shortcut move focus to its table or choice; the lattice title
    // has none.
    const auto Title = [this](const QString& strText, QWidget* pBuddy)
    {
        auto* pTitle = new QLabel(strText, this);
        pTitle->setBuddy(pBuddy);
        return pTitle;
    };
    auto* pToleranceRow = new QHBoxLayout;
    pToleranceRow->addSpacing(12);
    pToleranceRow->addWidget(Title(QStringLiteral("Simple ratios wi&thin:"), m_pTolerance));
    pToleranceRow->addWidget(m_pTolerance);
    pToleranceRow->addStretch(1);
    auto* pLeft = new QSplitter(Qt::Vertical, this);
    QLabel* pMatrixTitle = Title(QStringLiteral("Interval mat&rix"), m_pMatrix);
    pMatrixTitle->setToolTip(QStringLiteral("A row for each degree, a column for each number of "
                                            "degrees up from it"));
    pLeft->addWidget(MakePart(pMatrixTitle, m_pMatrix, pToleranceRow, nullptr, m_pCopyMatrix));
    pLeft->addWidget(MakePart(Title(QStringLiteral("M&odes"), m_pModes), m_pModes, nullptr,
                              m_pModesSummary, m_pCopyModes));

    auto* pRight = new QSplitter(Qt::Vertical, this);
    pRight->addWidget(MakePart(Title(QStringLiteral("Lattice of 3, 5 and 7"), nullptr), m_pLattice,
                               nullptr, nullptr, m_pCopyLattice));
    // The scale compared degree by degree: the choice of the other scale is
    // the part's title.
    auto* pCompareRow = new QHBoxLayout;
    pCompareRow->addWidget(m_pCompare, 1);
    pRight->addWidget(MakePart(Title(QStringLiteral("Compare &with:"), m_pCompare), m_pComparison,
                               pCompareRow, m_pComparisonSummary, m_pCopyComparison));
    // Stretch factors share out later growth; the setSizes calls below set the first shares, e.g.
    // 3 to 2 across the page.
    pRight->setStretchFactor(0, 3);
    pRight->setStretchFactor(1, 2);

    auto* pSplitter = new QSplitter(Qt::Horizontal, this);
    pSplitter->addWidget(pLeft);
    pSplitter->addWidget(pRight);
    for (QSplitter* pPart : {pLeft, pRight, pSplitter})
        pPart->setChildrenCollapsible(false);
    pSplitter->setStretchFactor(0, 3);
    pSplitter->setStretchFactor(1, 2);
    // Shares of the room; the splitters keep them as the window is sized.
    pLeft->setSizes({1, 1});
    pRight->setSizes({5, 4});
    pSplitter->setSizes({3, 2});
    return pSplitter;
}

// In a window smaller than the page needs, the page scrolls: it never makes
// the window larger than the keys beside it do.
void CAnalysisPanel::PlaceInScrollArea(QSplitter* pParts)
{
    auto* pContent = new QWidget;
    auto* pContentLayout = new QVBoxLayout(pContent);
    pContentLayout->addWidget(m_pSummary);
    pContentLayout->addWidget(pParts, 1);
    auto* pScroll = new QScrollArea(this);
    pScroll->setObjectName(QStringLiteral("analysisScroll"));
    pScroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's size and scrolls only when the viewport is smaller than
    // the content's minimum.
    pScroll->setWidgetResizable(true);
    pScroll->setWidget(pContent);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pScroll);
}

void CAnalysisPanel::ConnectCopyButtons()
{
    m_pCopyLattice->setToolTip(
        QStringLiteral("Copy each degree's place and the lines between them as "
                       "tab-separated text"));
    // Each matrix, modes or comparison button copies the text of its table view; the lattice is
    // copied from its own model instead.
    const auto CopyOnClick = [this](QPushButton* pCopy, CTextTableView* pTable)
    {
        connect(pCopy, &QPushButton::clicked, this,
                [pTable]
                {
                    if (QClipboard* pClipboard = QGuiApplication::clipboard())
                        pClipboard->setText(pTable->ToText());
                });
    };
    CopyOnClick(m_pCopyMatrix, m_pMatrix);
    CopyOnClick(m_pCopyModes, m_pModes);
    CopyOnClick(m_pCopyComparison, m_pComparison);
    connect(m_pCopyLattice, &QPushButton::clicked, this,
            [this]
            {
                if (QClipboard* pClipboard = QGuiApplication::clipboard())
                    pClipboard->setText(Text(m_pLattice->Lattice().ToText()));
            });
}

CAnalysisPanel::~CAnalysisPanel()
{
    // The thread hands its result to this object: it ends first.
    m_Pool.waitForDone();
}

void CAnalysisPanel::FillCompareBox()
{
    // Kept before clearing, since clearing resets the current index.
    const int nChosen = m_pCompare->currentIndex();
    QStringList lstItems{NOTHING_CHOSEN};
    int nIndex = 0;
    for (const CScaleDataset& Dataset : m_Scales)
    {
        lstItems << QStringLiteral("%1: %2").arg(nIndex + 1).arg(NameOf(Dataset, nIndex));
        ++nIndex;
    }
    QStringList lstOld;
    for (int i = 0; i < m_pCompare->count(); ++i)
        lstOld << m_pCompare->itemText(i);
    // An unchanged list returns here, leaving the choice as it is.
    if (lstOld == lstItems)
        return;
    // The same place in the list stays chosen, as long as the list has it.
    m_pCompare->clear();
    m_pCompare->addItems(lstItems);
    // The old place stays chosen while it exists, else "None": with place 3 chosen and the list
    // shrunk to two scales (count 3), place 0 is chosen. An empty box (index -1) also ends at 0.
    m_pCompare->setCurrentIndex(nChosen > 0 && nChosen < m_pCompare->count() ? nChosen : 0);
}

void CAnalysisPanel::Refresh()
{
    // The box is filled first because Analyse reads its current index.
    FillCompareBox();
    Analyse();
}

void CAnalysisPanel::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // Only a change skipped while hidden is analysed on showing.
    if (m_bStale)
        Analyse();
}

void CAnalysisPanel::Analyse()
{
    // A hidden page does no work; showEvent analyses it later.
    if (!isVisible())
    {
        m_bStale = true;
        return;
    }
    m_bStale = false;
    auto pRequest = std::make_unique<CRequest>();
    // The dataset is copied, so the worker never reads the window's data.
    if (const CScaleDataset* pDataset = m_Window.Dataset())
    {
        pRequest->m_optScale = *pDataset;
        pRequest->m_strName = DecodeFileText(pDataset->m_strName);
        if (pRequest->m_strName.isEmpty())
            pRequest->m_strName = QStringLiteral("This scale");
    }
    // Item 0 is "None", so the box index minus one is the position in the list, and -1 means no
    // comparison. std::next walks the list to that position.
    const int nOther = m_pCompare->currentIndex() - 1;
    if (nOther >= 0 && nOther < static_cast<int>(m_Scales.size()))
    {
        const CScaleDataset& Other = *std::next(m_Scales.begin(), nOther);
        pRequest->m_optOther = Other;
        pRequest->m_strOtherName = NameOf(Other, nOther);
    }
    pRequest->m_dTolerance = m_pTolerance->value();
    // A newer request replaces any that is already waiting.
    if (m_bRunning)
    {
        // Only the newest request counts; the one running is thrown away.
        m_pPending = std::move(pRequest);
        return;
    }
    Start(std::move(pRequest));
}

void CAnalysisPanel::Start(std::unique_ptr<CRequest> pRequest)
{
    // Set before the task starts, so an Analyse call meanwhile is held in m_pPending.
    m_bRunning = true;
    // The request moves into a shared_ptr because the task is a copyable function, which a
    // captured unique_ptr would not be.
    m_Pool.start(
        [this, Request = std::shared_ptr<CRequest>(std::move(pRequest))]
        {
            // Shared so that the queued call below can hold the result after this task returns.
            auto pResult = std::make_shared<CResult>();
            CResult& Result = *pResult;
            if (!Request->m_optScale)
            {
                Result.m_strSummary = NO_SCALE;
            }
            else
            {
                // Both scales are analysed here on the worker thread; no widget is touched until
                // Finished.
                const CPeriodicScale Scale = AnalysedScale(*Request->m_optScale);
                const CIntervalMatrix Matrix = CIntervalMatrix::Make(Scale, Request->m_dTolerance);
                const CScaleModes Modes = CScaleModes::Make(Scale);
                Result.m_strSummary = ScaleSummary(Request->m_strName, Scale, Matrix);
                Result.m_Matrix = MatrixTable(Matrix);
                Result.m_strModesSummary = ModesSummary(Modes);
                Result.m_Modes = ModesTable(Modes);
                Result.m_Lattice = CScaleLattice::Make(Scale);
                if (Request->m_optOther)
                {
                    const CScaleComparison Comparison =
                        CScaleComparison::Make(Scale, AnalysedScale(*Request->m_optOther));
                    Result.m_Comparison =
                        ComparisonTable(Comparison, Request->m_strName, Request->m_strOtherName);
                    Result.m_strComparisonSummary =
                        QStringLiteral("Largest difference %1 cents, mean %2 cents")
                            .arg(Text(CentsText(Comparison.m_dLargestApart)),
                                 Text(CentsText(Comparison.m_dMeanApart)));
                }
                else
                {
                    Result.m_strComparisonSummary = NO_COMPARISON;
                }
            }
            // The queued call with this as context runs Finished on the panel's own thread, where
            // the views may be changed.
            QMetaObject::invokeMethod(
                this, [this, pResult] { Finished(*pResult); }, Qt::QueuedConnection);
        });
}

void CAnalysisPanel::Finished(const CResult& Result)
{
    // A waiting request makes this result stale: it is dropped and the newer one started, and the
    // views keep their earlier content until that run finishes.
    m_bRunning = false;
    if (m_pPending)
    {
        Start(std::move(m_pPending));
        return;
    }
    m_pSummary->setText(Result.m_strSummary);
    m_pMatrix->SetTable(Result.m_Matrix);
    m_pModesSummary->setText(Result.m_strModesSummary);
    m_pModes->SetTable(Result.m_Modes);
    m_pLattice->SetLattice(Result.m_Lattice, NO_SCALE);
    m_pComparisonSummary->setText(Result.m_strComparisonSummary);
    m_pComparison->SetTable(Result.m_Comparison);
    // The table buttons are enabled on every result; the lattice button only when the lattice has
    // points.
    for (QPushButton* pCopy : {m_pCopyMatrix, m_pCopyModes, m_pCopyComparison})
        pCopy->setEnabled(true);
    m_pCopyLattice->setEnabled(!Result.m_Lattice.m_vPoints.empty());
    // Emitted once all views show the new result.
    emit AnalysisShown();
}
} // namespace quenbar
