#pragma once
// Where the editors of "Change scale" take the scale from and put the changed
// one: each change becomes one step on the list's undo stack, and a change
// not yet made can be drawn over the scale's picture.

#include <string>

namespace quenbar
{
class CScaleDataset;

class IScaleChangeTarget
{
public:
    IScaleChangeTarget() = default;
    virtual ~IScaleChangeTarget() = default;
    IScaleChangeTarget(const IScaleChangeTarget&) = delete;
    IScaleChangeTarget& operator=(const IScaleChangeTarget&) = delete;

    /// The scale the changes start from; nullptr when none is shown.
    virtual const CScaleDataset* Current() const = 0;
    /// Puts Changed in place of the current scale as one step that undo takes
    /// back, named strVerb and the scale's name (Transpose "Meantone");
    /// nothing when Changed is the current scale.
    virtual void Commit(const CScaleDataset& Changed, const std::string& strVerb) = 0;
    /// Draws Changed over the scale's picture; nullptr takes the drawing away.
    virtual void Preview(const CScaleDataset* pChanged) = 0;
};
} // namespace quenbar
