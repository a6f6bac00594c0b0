#pragma once
// Moves one scale to another line by relinking it; nothing is copied.

#include "document/CDocumentCommand.h"

namespace quenbar
{
class CMoveScaleCommand : public CDocumentCommand
{
public:
    CMoveScaleCommand(const CScaleDocument& Document, int nFrom, int nTo);

    void Apply(CScaleDocument& Document) override;
    void Revert(CScaleDocument& Document) override;

private:
    int m_nFrom = 0;
    int m_nTo = 0;
};
} // namespace quenbar
