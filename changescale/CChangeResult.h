#pragma once
// What a change to a scale gives back: the changed dataset, or the sentence
// that says why the change cannot be made (the dataset is then unusable).

#include <string>

#include "scale/CScaleDataset.h"

namespace quenbar
{
class CChangeResult
{
public:
    CChangeResult() = default;
    virtual ~CChangeResult() = default;
    CChangeResult(const CChangeResult&) = default;
    CChangeResult& operator=(const CChangeResult&) = default;

    static CChangeResult Done(CScaleDataset Dataset)
    {
        CChangeResult Result;
        Result.m_bOk = true;
        Result.m_Dataset = std::move(Dataset);
        return Result;
    }
    static CChangeResult Refused(std::string strError)
    {
        CChangeResult Result;
        Result.m_strError = std::move(strError);
        return Result;
    }

    bool IsOk() const { return m_bOk; }

    bool m_bOk = false;
    CScaleDataset m_Dataset;
    /// Empty when the change was made.
    std::string m_strError;
};
} // namespace quenbar
