#pragma once
// The page "Analysis" of the Scale window: the structure of the scale it
// shows. The interval matrix (every degree to every other, exact ratios or
// the nearest simple ratio within a tolerance), the modes with their step
// patterns, the lattice of a just scale as a picture, and the scale compared
// degree by degree with another of the list. Each table copies as
// tab-separated text. The analysis is made on a thread of its own, so that a
// scale of a thousand degrees never holds up the window; it follows the
// window's scale while the page shows, and catches up when it is shown.

#include <list>
#include <memory>

#include <QThreadPool>
#include <QWidget>

#include "scale/Scale.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QPushButton;
class QSplitter;

namespace quenbar
{
class CLatticeView;
class CScaleWindow;
class CTextTableView;

class CAnalysisPanel : public QWidget
{
    Q_OBJECT

public:
    /// The page puts itself among the window's tabs. Scales is the editor's
    /// list, to compare with; it must outlive the panel.
    CAnalysisPanel(CScaleWindow& Window, const std::list<CScaleDataset>& Scales);
    ~CAnalysisPanel() override;
    CAnalysisPanel(const CAnalysisPanel&) = delete;
    CAnalysisPanel& operator=(const CAnalysisPanel&) = delete;

    /// Lists the scales to compare with again and analyses the window's
    /// scale anew (at once while the page shows, else when it is shown).
    void Refresh();
    /// True while an analysis is being made or waits to be shown.
    bool IsBusy() const { return m_bRunning || m_bStale; }

    QLabel* m_pSummary = nullptr;
    QComboBox* m_pCompare = nullptr;
    QDoubleSpinBox* m_pTolerance = nullptr;
    CTextTableView* m_pMatrix = nullptr;
    QLabel* m_pModesSummary = nullptr;
    CTextTableView* m_pModes = nullptr;
    CLatticeView* m_pLattice = nullptr;
    QLabel* m_pComparisonSummary = nullptr;
    CTextTableView* m_pComparison = nullptr;
    QPushButton* m_pCopyMatrix = nullptr;
    QPushButton* m_pCopyModes = nullptr;
    QPushButton* m_pCopyLattice = nullptr;
    QPushButton* m_pCopyComparison = nullptr;

signals:
    /// The page shows the analysis of the window's present scale.
    void AnalysisShown();

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    class CRequest;
    class CResult;

    /// The scale to compare with and the tolerance of simple ratios.
    void MakeChoices();
    /// The tables and the lattice, empty until the first analysis.
    void MakeTables();
    QWidget* MakePart(QLabel* pTitle, QWidget* pContent, QLayout* pChoices, QLabel* pSummary,
                      QPushButton*& pCopy);
    /// The four parts, each with its title and Copy button, in splitters.
    QSplitter* MakeParts();
    void PlaceInScrollArea(QSplitter* pParts);
    void ConnectCopyButtons();
    void FillCompareBox();
    void Analyse();
    void Start(std::unique_ptr<CRequest> pRequest);
    void Finished(const CResult& Result);

    CScaleWindow& m_Window;
    const std::list<CScaleDataset>& m_Scales;
    /// One thread: a newer request waits in m_pPending rather than beside it.
    QThreadPool m_Pool;
    bool m_bRunning = false;
    /// The scale changed while the page was hidden.
    bool m_bStale = false;
    std::unique_ptr<CRequest> m_pPending;
};
} // namespace quenbar
