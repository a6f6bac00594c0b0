#pragma once
// The kind of MIDI tuning message the editor sends, exports and sends live:
// what the user chose last in "Send to MIDI port" (kept in the settings for
// the rest of the run), the words for it in menus and reports, and the plan
// options a list of scales is sent with.

#include <cstddef>
#include <vector>

#include <QString>

#include "mts/CTuningPlan.h"

namespace quenbar
{
/// One kind as the menu offers it.
struct CMessageKindText
{
    mts::EMessageKind m_eKind;
    /// The menu entry, with its mnemonic ("As &single-note changes").
    QString m_strMenu;
    /// In a report: "3 scales, 51 messages sent to … as single-note changes."
    QString m_strReport;
};

/// Every kind, in the order the menu shows them.
const std::vector<CMessageKindText>& MessageKindTexts();
/// The words for eKind in a report.
QString MessageKindReport(mts::EMessageKind eKind);

/// "3 scales, 51 messages sent to synth:in (JACK) as single-note changes."
QString SentReport(std::size_t nScales, std::size_t nMessages, const QString& strPort,
                   mts::EMessageKind eKind);

/// The kind chosen last; bulk tuning dumps until one is chosen.
mts::EMessageKind ChosenMessageKind();
/// Keeps eKind for every later send and export.
void ChooseMessageKind(mts::EMessageKind eKind);

/// The options of a list of nScales sent in eKind: the bulk dump reaches
/// bank 0 only, so a longer list goes as the dumps with bank.
mts::CPlanOptions ListPlanOptions(mts::EMessageKind eKind, std::size_t nScales);
} // namespace quenbar
