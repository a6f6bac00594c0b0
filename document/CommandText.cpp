/*
 * Joins a verb and a scale's decoded name in quotes into a command text.
 */
#include "document/CommandText.h"

#include "scale/CScaleDataset.h"
#include "text/Text.h"

namespace quenbar
{
std::string NamedCommandText(const std::string& strVerb, const CScaleDataset& Dataset)
{
    return strVerb + " \"" + DecodeText(Dataset.m_strName) + "\"";
}
} // namespace quenbar
