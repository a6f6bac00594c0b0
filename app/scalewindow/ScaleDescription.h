#pragma once
// The description of a scale as the scale window shows it: every descriptive
// text the file set, the MIDI channels, the format it was read as and will be
// written as, the key and frequency of degree 0 and the loop size, texts
// decoded as the list decodes them.

#include <vector>

#include <QString>

namespace quenbar
{
class CScaleDataset;

struct CDescriptionField
{
    QString m_strLabel;
    QString m_strValue; ///< may hold line feeds
};

/// The fields in the order shown; descriptive texts only when set.
std::vector<CDescriptionField> DescribeScale(const CScaleDataset& Dataset);
/// The fields as rich text: a two-column table, every text escaped.
QString DescriptionHtml(const std::vector<CDescriptionField>& vFields);
} // namespace quenbar
