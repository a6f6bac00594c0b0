#pragma once
// The JSON form of "dump --json": one object per input file with its datasets.
// Every number reads back to the same double; texts are UTF-8 (DecodeText).

#include <nlohmann/json.hpp>

#include "CToolInput.h"

namespace quenbar::tool
{
/// {"name", "id", ..., "loop_size"}: every field of one dataset.
nlohmann::ordered_json DatasetToJson(const CScaleDataset& Dataset);
/// {"file", "ok", "error", "scales"}: an input file as read.
nlohmann::ordered_json InputToJson(const CToolInput& Input);
} // namespace quenbar::tool
