#pragma once
// The four file boxes of the editor with their filters and default extensions.

#include "app/common/IUserPrompts.h"

namespace quenbar
{
const CFileBox& AddScaleFileBox();
const CFileBox& ExportScaleFileBox();
const CFileBox& OpenMsfFileBox();
const CFileBox& SaveMsfFileBox();
} // namespace quenbar
