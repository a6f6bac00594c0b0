#pragma once
// "Lay across channels": copies of one scale for channels A to B, each shifted
// from a center channel by an interval or by degrees of the scale, or the
// block form for many-key controllers (channel c plays W keys of one long
// keyboard from (c - A) * W on). Faults and keys that cannot be given their
// pitch are named in the dialog; its owner adds the copies.

#include <QDialog>

#include "makescale/ChannelLayout.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quenbar
{
class CChannelLayoutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CChannelLayoutDialog(QWidget* pParent = nullptr);
    CChannelLayoutDialog(const CChannelLayoutDialog&) = delete;
    CChannelLayoutDialog& operator=(const CChannelLayoutDialog&) = delete;

    /// The scale to lay out; the fields stay as they were, but for a degree
    /// step not typed by the user, which becomes the scale's degrees per period.
    void SetBase(const CScaleDataset& Base);
    const CScaleDataset& Base() const { return m_Base; }
    /// Whether the fields make copies ("Add" is enabled).
    bool IsValid() const { return m_Result.m_bOk; }
    /// The copies, or m_bOk false with the reason.
    const CChannelLayoutResult& Result() const { return m_Result; }
    QString ErrorText() const { return m_strError; }
    /// Reads the fields and lays the scale out.
    void Update();

    QLabel* m_pBaseLabel = nullptr;
    QLineEdit* m_pFirstEdit = nullptr;
    QLineEdit* m_pLastEdit = nullptr;
    QLineEdit* m_pCenterEdit = nullptr;
    QRadioButton* m_pIntervalRadio = nullptr;
    QLineEdit* m_pIntervalEdit = nullptr;
    QRadioButton* m_pDegreesRadio = nullptr;
    QLineEdit* m_pDegreesEdit = nullptr;
    QRadioButton* m_pBlockRadio = nullptr;
    QLineEdit* m_pBlockEdit = nullptr;
    QLabel* m_pSummaryLabel = nullptr;
    QLabel* m_pErrorLabel = nullptr;
    QPushButton* m_pAddButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;

private:
    /// The layout from the fields; false with a sentence naming the field.
    bool ReadFields(CChannelLayout& Layout, QString& strError) const;

    CScaleDataset m_Base;
    /// The degree step last offered, which follows the scale while untouched.
    int m_nDegreesShown = 12;
    CChannelLayoutResult m_Result;
    QString m_strError;
};
} // namespace quenbar
