/*
 * Stands in for the editor's boxes in tests. Each scripted answer is queued in a deque, and each
 * box the editor opens is first recorded in m_vCalls and then takes the front answer through Next.
 * Next checks that the answer was queued for the same kind of box. An empty queue or a kind
 * mismatch adds a gtest failure and answers as if cancelled, so the editor keeps running. Boxes
 * that only show text take an answer only when the front one is a queued throw, so a script never
 * needs entries for them.
 */
#include "CScriptedPrompts.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace quenbar::test
{
namespace
{
// Names a kind of box for failure messages; "?" is returned only for a value outside the listed
// cases.
const char* KindName(EPrompt eKind)
{
    switch (eKind)
    {
    case EPrompt::FileName:
        return "file box";
    case EPrompt::YesNoCancel:
        return "question";
    case EPrompt::Warning:
        return "warning";
    case EPrompt::Information:
        return "message";
    case EPrompt::Text:
        return "text box";
    case EPrompt::About:
        return "About box";
    }
    return "?";
}
} // namespace

void CScriptedPrompts::AnswerFile(const QString& strPath)
{
    // Only m_strValue and m_bCancel are read for a file box; the Cancel answer is filler.
    m_dqAnswers.push_back({EPrompt::FileName, false, false, strPath, EAnswer::Cancel, {}});
}

void CScriptedPrompts::CancelFile()
{
    m_dqAnswers.push_back({EPrompt::FileName, true, false, {}, EAnswer::Cancel, {}});
}

void CScriptedPrompts::Answer(EAnswer eAnswer)
{
    m_dqAnswers.push_back({EPrompt::YesNoCancel, false, false, {}, eAnswer, {}});
}

void CScriptedPrompts::AnswerText(const QString& strText)
{
    m_dqAnswers.push_back({EPrompt::Text, false, false, strText, EAnswer::Cancel, {}});
}

void CScriptedPrompts::CancelText()
{
    m_dqAnswers.push_back({EPrompt::Text, true, false, {}, EAnswer::Cancel, {}});
}

void CScriptedPrompts::ThrowNext(const std::string& strWhat)
{
    // The Warning kind is only filler: Next throws before it compares kinds, so whichever box
    // comes next takes this answer.
    m_dqAnswers.push_back({EPrompt::Warning, false, true, {}, EAnswer::Cancel, strWhat});
}

CScriptedPrompts::CAnswer CScriptedPrompts::Next(EPrompt eKind)
{
    // With nothing scripted the box reports a failure and behaves as cancelled, instead of
    // throwing or reading an empty deque.
    if (m_dqAnswers.empty())
    {
        ADD_FAILURE() << "unexpected " << KindName(eKind) << ": no answer scripted";
        return {eKind, true, false, {}, EAnswer::Cancel, {}};
    }
    CAnswer Answer = m_dqAnswers.front();
    m_dqAnswers.pop_front();
    // The throw check comes before the kind check, which lets one queued throw hit any kind of
    // box.
    if (Answer.m_bThrow)
        throw std::runtime_error(Answer.m_strWhat);
    // The mismatched answer is already popped, so every later box takes the answer after it.
    if (Answer.m_eKind != eKind)
    {
        ADD_FAILURE() << "a " << KindName(eKind) << " came where a " << KindName(Answer.m_eKind)
                      << " was expected";
        return {eKind, true, false, {}, EAnswer::Cancel, {}};
    }
    return Answer;
}

std::optional<QString> CScriptedPrompts::AskFileName(QWidget* pParent, const CFileBox& Box)
{
    // Same as a save box opened with an empty name, which is what m_strInput records.
    return AskSaveFileName(pParent, Box, QString());
}

std::optional<QString> CScriptedPrompts::AskSaveFileName(QWidget* /*pParent*/, const CFileBox& Box,
                                                         const QString& strName)
{
    // The call is recorded before Next, so a box that throws or fails still appears in m_vCalls;
    // m_pBox holds the address of the caller's box.
    m_vCalls.push_back({EPrompt::FileName, {}, strName, &Box, {}});
    const CAnswer Answer = Next(EPrompt::FileName);
    if (Answer.m_bCancel)
        return std::nullopt;
    return Answer.m_strValue;
}

EAnswer CScriptedPrompts::AskYesNoCancel(QWidget* /*pParent*/, const QString& strText)
{
    m_vCalls.push_back({EPrompt::YesNoCancel, strText, {}, nullptr, {}});
    return Next(EPrompt::YesNoCancel).m_eAnswer;
}

void CScriptedPrompts::ShowWarning(QWidget* /*pParent*/, const QString& strText)
{
    m_vCalls.push_back({EPrompt::Warning, strText, {}, nullptr, {}});
    // A warning waits for no answer; it only takes the front answer when that answer is a throw.
    if (!m_dqAnswers.empty() && m_dqAnswers.front().m_bThrow)
        Next(EPrompt::Warning);
}

void CScriptedPrompts::ShowWarningDetails(QWidget* /*pParent*/, const QString& strText,
                                          const QString& strDetails)
{
    m_vCalls.push_back({EPrompt::Warning, strText, {}, nullptr, strDetails});
    if (!m_dqAnswers.empty() && m_dqAnswers.front().m_bThrow)
        Next(EPrompt::Warning);
}

void CScriptedPrompts::ShowInformation(QWidget* /*pParent*/, const QString& strText)
{
    m_vCalls.push_back({EPrompt::Information, strText, {}, nullptr, {}});
    if (!m_dqAnswers.empty() && m_dqAnswers.front().m_bThrow)
        Next(EPrompt::Information);
}

bool CScriptedPrompts::AskText(QWidget* /*pParent*/, const QString& strPrompt, QString& strText)
{
    // m_strInput keeps the text the box opened with, before an answer overwrites strText.
    m_vCalls.push_back({EPrompt::Text, strPrompt, strText, nullptr, {}});
    const CAnswer Answer = Next(EPrompt::Text);
    if (Answer.m_bCancel)
        return false;
    // strText changes only on an accepted answer; after a cancel it still holds the caller's text.
    strText = Answer.m_strValue;
    return true;
}

void CScriptedPrompts::ShowAbout(QWidget* /*pParent*/)
{
    m_vCalls.push_back({EPrompt::About, {}, {}, nullptr, {}});
    if (!m_dqAnswers.empty() && m_dqAnswers.front().m_bThrow)
        Next(EPrompt::About);
}

std::vector<CPromptCall> CScriptedPrompts::CallsOf(EPrompt eKind) const
{
    std::vector<CPromptCall> vCalls;
    // The recorded order is kept, so index 0 is the first box of that kind.
    for (const CPromptCall& Call : m_vCalls)
    {
        if (Call.m_eKind == eKind)
            vCalls.push_back(Call);
    }
    return vCalls;
}

QStringList CScriptedPrompts::Warnings() const
{
    QStringList lstTexts;
    // Warnings from ShowWarningDetails are included, but only their texts, not their details.
    for (const CPromptCall& Call : CallsOf(EPrompt::Warning))
        lstTexts.append(Call.m_strText);
    return lstTexts;
}
} // namespace quenbar::test
