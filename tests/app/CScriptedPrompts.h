#pragma once
// Answers the editor's boxes from a script, the way a user would, and records
// every box that was shown.

#include <deque>
#include <string>
#include <vector>

#include "app/common/IUserPrompts.h"

namespace quenbar::test
{
enum class EPrompt
{
    FileName,
    YesNoCancel,
    Warning,
    Information,
    Text,
    About
};

/// One box the editor showed.
struct CPromptCall
{
    EPrompt m_eKind = EPrompt::Warning;
    QString m_strText;  ///< message, question or prompt
    QString m_strInput; ///< text the text box or the file box's name field opened with
    const CFileBox* m_pBox = nullptr;
    QString m_strDetails; ///< what a warning keeps behind "Show Details…"
};

class CScriptedPrompts : public IUserPrompts
{
public:
    // The next answers, in the order the boxes will come.
    void AnswerFile(const QString& strPath);
    void CancelFile();
    void Answer(EAnswer eAnswer);
    void AnswerText(const QString& strText);
    void CancelText();
    /// The next box of any kind throws instead of answering.
    void ThrowNext(const std::string& strWhat);

    std::optional<QString> AskFileName(QWidget* pParent, const CFileBox& Box) override;
    std::optional<QString> AskSaveFileName(QWidget* pParent, const CFileBox& Box,
                                           const QString& strName) override;
    EAnswer AskYesNoCancel(QWidget* pParent, const QString& strText) override;
    void ShowWarning(QWidget* pParent, const QString& strText) override;
    void ShowWarningDetails(QWidget* pParent, const QString& strText,
                            const QString& strDetails) override;
    void ShowInformation(QWidget* pParent, const QString& strText) override;
    bool AskText(QWidget* pParent, const QString& strPrompt, QString& strText) override;
    void ShowAbout(QWidget* pParent) override;

    /// The boxes of one kind, in order.
    std::vector<CPromptCall> CallsOf(EPrompt eKind) const;
    /// The texts of all warnings shown.
    QStringList Warnings() const;
    bool AllAnswersUsed() const { return m_dqAnswers.empty(); }

    std::vector<CPromptCall> m_vCalls;

private:
    struct CAnswer
    {
        EPrompt m_eKind;
        bool m_bCancel = false;
        bool m_bThrow = false;
        QString m_strValue;
        EAnswer m_eAnswer = EAnswer::Cancel;
        std::string m_strWhat;
    };
    /// Takes the next answer, which must be meant for a box of this kind.
    CAnswer Next(EPrompt eKind);
    std::deque<CAnswer> m_dqAnswers;
};
} // namespace quenbar::test
