#include "app/midimenu/CMidiTuningMenu.h"

#include <iterator>

#include <QFile>
#include <QMenu>

#include "app/common/IUserPrompts.h"
#include "app/common/TextBytes.h"
#include "document/CScaleDocument.h"
#include "midi/CMidiOutput.h"
#include "mts/CTuningPlan.h"
#include "mts/MidiFiles.h"

namespace quenbar
{
namespace
{
const QString EXPORT_LIST_QUESTION =
    QStringLiteral("Export every scale of the list with the channel selects?\r\n\r\n"
                   "No exports only the selected scale.");
const QString EXPORT_FAILED = QStringLiteral("The MIDI tuning could not be written:\r\n\r\n");
const QString SEND_FAILED = QStringLiteral("The MIDI tuning could not be sent:\r\n\r\n");
const QString NOTES_HEAD = QStringLiteral("The MIDI tuning is out, with these notes:\r\n\r\n");

const CFileBox& MidiTuningFileBox()
{
    static const CFileBox Box{true,
                              QStringLiteral("syx"),
                              {QStringLiteral("MIDI system-exclusive files (*.syx)"),
                               QStringLiteral("Standard MIDI files (*.mid)")},
                              {QStringLiteral("*.syx"), QStringLiteral("*.mid")}};
    return Box;
}

// The bulk dump reaches bank 0 only; a longer list needs the dumps with bank.
mts::CPlanOptions OptionsFor(std::size_t nScales)
{
    mts::CPlanOptions Options;
    Options.m_eKind = nScales > 128 ? mts::EMessageKind::BANK : mts::EMessageKind::BULK;
    return Options;
}

QString NotesText(const mts::CTuningPlan& Plan)
{
    QString strText = NOTES_HEAD;
    for (const std::string& strNote : Plan.m_vstrNotes)
        strText += DecodeFileText(strNote) + QStringLiteral("\r\n");
    return strText;
}
} // namespace

CMidiTuningMenu::CMidiTuningMenu(QWidget& Window, const CScaleDocument& Document,
                                 std::function<int()> fnSelected, IUserPrompts& Prompts)
    : QObject(&Window), m_Window(Window), m_Document(Document), m_fnSelected(std::move(fnSelected)),
      m_Prompts(Prompts)
{
}

void CMidiTuningMenu::AddTo(QMenu* pMenu)
{
    m_pPortMenu = pMenu->addMenu(QStringLiteral("Send to &MIDI port"));
    m_pPortMenu->setObjectName(QStringLiteral("midiPortMenu"));
    // Ports come and go: they are looked up each time the submenu opens.
    connect(m_pPortMenu, &QMenu::aboutToShow, this,
            [this]
            {
                midi::CMidiOutput Output("Quenbar");
                FillPorts(Output.ListPorts());
            });
    QAction* pExport = pMenu->addAction(QStringLiteral("E&xport MIDI tuning…"));
    pExport->setObjectName(QStringLiteral("exportMidiTuningAction"));
    connect(pExport, &QAction::triggered, this, [this] { OnExportMidiTuning(); });
}

void CMidiTuningMenu::FillPorts(const std::vector<midi::CMidiPortInfo>& vPorts)
{
    m_pPortMenu->clear();
    if (vPorts.empty())
    {
        m_pPortMenu->addAction(QStringLiteral("No MIDI output ports"))->setEnabled(false);
        return;
    }
    for (const midi::CMidiPortInfo& Port : vPorts)
    {
        QAction* pAction = m_pPortMenu->addAction(DecodeFileText(Port.DisplayName()));
        connect(pAction, &QAction::triggered, this, [this, Port] { OnSendToPort(Port); });
    }
}

void CMidiTuningMenu::OnExportMidiTuning()
{
    const std::list<CScaleDataset>& lstScales = m_Document.GetDatasets();
    if (lstScales.empty())
        return;
    const int nSelected = m_fnSelected();
    bool bList = true;
    if (lstScales.size() > 1 && nSelected >= 0)
    {
        const EAnswer eAnswer = m_Prompts.AskYesNoCancel(&m_Window, EXPORT_LIST_QUESTION);
        if (eAnswer == EAnswer::Cancel)
            return;
        bList = eAnswer == EAnswer::Yes;
    }
    const std::optional<QString> optPath = m_Prompts.AskFileName(&m_Window, MidiTuningFileBox());
    if (!optPath)
        return;

    const mts::CPlanOptions Options = OptionsFor(lstScales.size());
    const mts::CTuningPlan Plan =
        bList ? mts::CTuningPlan::ForList(lstScales, Options)
              : mts::CTuningPlan::ForScale(lstScales, static_cast<std::size_t>(nSelected), Options);
    std::string strError = Plan.m_strError;
    if (Plan.m_bOk)
    {
        const bool bMidiFile = optPath->endsWith(QStringLiteral(".mid"), Qt::CaseInsensitive);
        const mts::CByteBuffer Bytes = bMidiFile ? mts::MidiFileBytes(Plan.AllMessages())
                                                 : mts::SysexFileBytes(Plan.m_lstSysex);
        if (mts::SaveBytesToFile(QFile::encodeName(*optPath).toStdString(), Bytes, strError))
        {
            if (!Plan.m_vstrNotes.empty())
                m_Prompts.ShowWarning(&m_Window, NotesText(Plan));
            return;
        }
    }
    m_Prompts.ShowWarning(&m_Window, EXPORT_FAILED + DecodeFileText(strError));
}

void CMidiTuningMenu::OnSendToPort(const midi::CMidiPortInfo& Port)
{
    const std::list<CScaleDataset>& lstScales = m_Document.GetDatasets();
    const mts::CTuningPlan Plan =
        mts::CTuningPlan::ForList(lstScales, OptionsFor(lstScales.size()));
    std::string strError = Plan.m_strError;
    if (Plan.m_bOk)
    {
        midi::CMidiOutput Output("Quenbar");
        if (Output.Open(Port, strError) && Output.Send(Plan.AllMessages(), strError))
        {
            if (!Plan.m_vstrNotes.empty())
                m_Prompts.ShowWarning(&m_Window, NotesText(Plan));
            return;
        }
    }
    m_Prompts.ShowWarning(&m_Window, SEND_FAILED + DecodeFileText(strError));
}
} // namespace quenbar
