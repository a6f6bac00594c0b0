// The editor's list with 10,000 scales: reading it all again, moving the
// last scale with Ctrl+Down, renaming one scale, and opening a 10,000-scale
// multiple-scale file until the list shows it, beside the core reading that
// file alone. Each case reports the time per scale. Then the scale window on
// that list: opening it with F3 and following the selection, each until it
// has been painted. Last, one field of "New scale" changed until its table
// and picture show the new scale.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "VariedDatasets.h"
#include "app/assembly/EditorAssembly.h"
#include "app/common/IUserPrompts.h"
#include "app/listwindow/CMainDialog.h"
#include "app/listwindow/CScaleListBox.h"
#include "app/newscale/CNewScaleDialog.h"
#include "app/newscale/CScalePreview.h"
#include "app/scaleviews/CNoteTableModel.h"
#include "app/scalewindow/CScaleWindow.h"
#include "document/CEditScaleCommand.h"
#include "document/CReplaceListCommand.h"

namespace
{
namespace fs = std::filesystem;
using quenbar::CMainDialog;
using quenbar::EAnswer;
using quenbar::FORMAT_VERSION_0;
using quenbar::FORMAT_VERSION_2;

constexpr int SCALE_COUNT = 10000;

// Answers every box at once: the file box with the prepared file, the
// question with Yes.
class CInstantPrompts : public quenbar::IUserPrompts
{
public:
    std::optional<QString> AskFileName(QWidget*, const quenbar::CFileBox&) override
    {
        return m_strPath;
    }
    std::optional<QString> AskSaveFileName(QWidget*, const quenbar::CFileBox&,
                                           const QString&) override
    {
        return m_strPath;
    }
    EAnswer AskYesNoCancel(QWidget*, const QString&) override { return EAnswer::Yes; }
    void ShowWarning(QWidget*, const QString& strText) override
    {
        qFatal("unexpected message: %s", qPrintable(strText));
    }
    void ShowWarningDetails(QWidget*, const QString& strText, const QString&) override
    {
        qFatal("unexpected message: %s", qPrintable(strText));
    }
    bool AskText(QWidget*, const QString&, QString&) override { return false; }
    void ShowAbout(QWidget*) override {}

    QString m_strPath;
};

struct SFixture
{
    SFixture()
        : Folder(fs::temp_directory_path() / ("quenbar-gui-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(Folder);
        const std::string strPath = (Folder / "many.msf").string();
        quenbar::CScaleCollection Collection = quenbar::bench::MakeVariedCollection(SCALE_COUNT);
        if (!Collection.WriteToFile(strPath, FORMAT_VERSION_0, FORMAT_VERSION_2))
            qFatal("cannot write %s", strPath.c_str());
        Prompts.m_strPath = QString::fromStdString(strPath);
        pDialog = quenbar::AssembleEditor(Prompts);
        quenbar::CReplaceListCommand Fill(std::move(Collection.m_lstDatasets), "Fill");
        pDialog->Document().Apply(Fill);
        pDialog->show();
        pDialog->RefreshList();
        QApplication::processEvents();
    }
    ~SFixture()
    {
        pDialog.reset();
        fs::remove_all(Folder);
    }

    fs::path Folder;
    CInstantPrompts Prompts;
    std::unique_ptr<CMainDialog> pDialog;
};

// The fixture's windows must go while the QApplication still lives, so main
// releases it before returning instead of leaving it to static destruction.
std::unique_ptr<SFixture>& FixtureSlot()
{
    static std::unique_ptr<SFixture> s_pFixture;
    return s_pFixture;
}

SFixture& Fixture()
{
    std::unique_ptr<SFixture>& pFixture = FixtureSlot();
    if (!pFixture)
        pFixture = std::make_unique<SFixture>();
    return *pFixture;
}

void ReportPerScale(benchmark::State& State)
{
    State.counters["per_scale"] = benchmark::Counter(
        SCALE_COUNT, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Rebuilding the list and letting it lay out and paint.
void BM_RefreshList(benchmark::State& State)
{
    CMainDialog& Dialog = *Fixture().pDialog;
    for (auto _ : State)
    {
        Dialog.RefreshList();
        QApplication::processEvents();
    }
    if (Dialog.m_list->count() != SCALE_COUNT)
        State.SkipWithError("the list lost scales");
    ReportPerScale(State);
}
BENCHMARK(BM_RefreshList)->Unit(benchmark::kMillisecond);

// Ctrl+Down on the line before the last: the walk to the selected scale, the
// move and the rebuilt list.
void BM_CtrlDownAtTheEnd(benchmark::State& State)
{
    CMainDialog& Dialog = *Fixture().pDialog;
    for (auto _ : State)
    {
        State.PauseTiming();
        Dialog.m_list->SetCurSel(SCALE_COUNT - 2);
        QApplication::processEvents();
        State.ResumeTiming();
        QTest::keyClick(Dialog.m_list, Qt::Key_Down, Qt::ControlModifier);
        QApplication::processEvents();
    }
    if (Dialog.m_list->GetCurSel() != SCALE_COUNT - 1)
        State.SkipWithError("the scale did not move");
    ReportPerScale(State);
}
BENCHMARK(BM_CtrlDownAtTheEnd)->Unit(benchmark::kMillisecond);

// A new name for the scale in the middle of the list and back, each until
// the list has been painted: the list follows the one changed line.
void BM_RenameOneScale(benchmark::State& State)
{
    CMainDialog& Dialog = *Fixture().pDialog;
    const int nIndex = SCALE_COUNT / 2;
    const std::string strName = Dialog.Document().GetDataset(nIndex)->m_strName;
    bool bRenamed = false;
    for (auto _ : State)
    {
        bRenamed = !bRenamed;
        Dialog.Execute(std::make_unique<quenbar::CEditScaleCommand>(
            Dialog.Document(), nIndex, bRenamed ? strName + " renamed" : strName,
            std::list<quenbar::CChannelRange>{}));
        QApplication::processEvents();
    }
    if (Dialog.m_list->count() != SCALE_COUNT)
        State.SkipWithError("the list lost scales");
    ReportPerScale(State);
}
BENCHMARK(BM_RenameOneScale)->Unit(benchmark::kMillisecond);

// Open MSF-file into a full list (answered Yes: replace) until the list is
// laid out and painted.
void BM_OpenMsfFile(benchmark::State& State)
{
    CMainDialog& Dialog = *Fixture().pDialog;
    const auto nBytes = static_cast<int64_t>(fs::file_size(Fixture().Folder / "many.msf"));
    for (auto _ : State)
    {
        Dialog.OnOpenMsfFile();
        QApplication::processEvents();
    }
    if (Dialog.m_list->count() != SCALE_COUNT)
        State.SkipWithError("the file did not open");
    State.SetBytesProcessed(State.iterations() * nBytes);
    ReportPerScale(State);
}
BENCHMARK(BM_OpenMsfFile)->Unit(benchmark::kMillisecond);

// The core's share of BM_OpenMsfFile: the same file read into a collection
// that then replaces the previous one, without the list.
void BM_ReadMsfFileCoreOnly(benchmark::State& State)
{
    const std::string strPath = (Fixture().Folder / "many.msf").string();
    quenbar::CScaleCollection Held;
    for (auto _ : State)
    {
        quenbar::CScaleCollection Read;
        if (Read.ReadFromFile(strPath) != SCALE_COUNT)
            State.SkipWithError("the file did not read");
        Held.m_lstDatasets.clear();
        Held.m_lstDatasets.splice(Held.m_lstDatasets.end(), Read.m_lstDatasets);
    }
    ReportPerScale(State);
}
BENCHMARK(BM_ReadMsfFileCoreOnly)->Unit(benchmark::kMillisecond);

// F3 in the list with the window closed, until the window shows the scale
// and has been painted.
void BM_ScaleWindowOpen(benchmark::State& State)
{
    CMainDialog& Dialog = *Fixture().pDialog;
    Dialog.m_list->SetCurSel(SCALE_COUNT / 2);
    for (auto _ : State)
    {
        State.PauseTiming();
        if (FindScaleWindow(Dialog) != nullptr)
            FindScaleWindow(Dialog)->hide();
        QApplication::processEvents();
        State.ResumeTiming();
        QTest::keyClick(Dialog.m_list, Qt::Key_F3);
        QApplication::processEvents();
    }
    if (FindScaleWindow(Dialog) == nullptr || !FindScaleWindow(Dialog)->isVisible() ||
        FindScaleWindow(Dialog)->Dataset() == nullptr)
        State.SkipWithError("the scale window did not open on a scale");
}
BENCHMARK(BM_ScaleWindowOpen)->Unit(benchmark::kMillisecond);

// Down and Up in the list in turn while the window is open: each key brings
// another scale into the window.
void BM_ScaleWindowFollowsSelection(benchmark::State& State)
{
    CMainDialog& Dialog = *Fixture().pDialog;
    Dialog.m_list->SetCurSel(SCALE_COUNT / 2);
    Dialog.OnShowScale();
    QApplication::processEvents();
    bool bDown = true;
    const std::string strBefore = FindScaleWindow(Dialog)->Dataset()->m_strName;
    for (auto _ : State)
    {
        QTest::keyClick(Dialog.m_list, bDown ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
        bDown = !bDown;
    }
    if (!bDown && FindScaleWindow(Dialog)->Dataset()->m_strName == strBefore)
        State.SkipWithError("the scale window did not follow the selection");
    FindScaleWindow(Dialog)->hide();
}
BENCHMARK(BM_ScaleWindowFollowsSelection)->Unit(benchmark::kMillisecond);

// The generator of a rank-2 chain of 12 notes typed anew in "New scale", a
// meantone fifth and a Pythagorean one in turn: the scale is made, placed,
// and shown in the note table and the picture, which are painted.
void NewScaleFieldChange(benchmark::State& State, bool bPaint)
{
    quenbar::CNewScaleDialog Dialog;
    Dialog.m_pGeneratorBox->setCurrentIndex(quenbar::CNewScaleDialog::PAGE_RANK2);
    Dialog.m_pUpEdit->setText(QStringLiteral("8"));
    Dialog.m_pDownEdit->setText(QStringLiteral("3"));
    Dialog.show();
    QApplication::processEvents();
    bool bMeantone = true;
    for (auto _ : State)
    {
        Dialog.m_pGeneratorEdit->setText(bMeantone ? QStringLiteral("696.578")
                                                   : QStringLiteral("3/2"));
        if (bPaint)
            QApplication::processEvents();
        bMeantone = !bMeantone;
    }
    const auto& vRows = Dialog.m_pPreview->m_pTableModel->Table().Rows();
    if (!Dialog.IsValid() || vRows.size() != 128)
        State.SkipWithError("the new scale is not shown");
}
void BM_NewScaleFieldChange(benchmark::State& State)
{
    NewScaleFieldChange(State, true);
}
BENCHMARK(BM_NewScaleFieldChange)->Unit(benchmark::kMillisecond);
// The same without painting: making the scale and handing it to the table,
// the picture and the player.
void BM_NewScaleFieldChangeUnpainted(benchmark::State& State)
{
    NewScaleFieldChange(State, false);
}
BENCHMARK(BM_NewScaleFieldChangeUnpainted)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FixtureSlot().reset();
    return 0;
}
