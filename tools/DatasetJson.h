#pragma once
// The JSON form of "dump --json": one object per input file with its datasets.
// Every number reads back to the same double; texts are UTF-8 (DecodeText).

#include <nlohmann/json.hpp>

#include <string>

#include "scalefile/CScaleFileReadResult.h"

namespace quenbar::tool
{
/// {"name", "id", ..., "loop_size"}: every field of one dataset.
nlohmann::ordered_json DatasetToJson(const CScaleDataset& Dataset);
/// {"file", "ok", "error", "scales"}: the input file strPath as read.
nlohmann::ordered_json InputToJson(const std::string& strPath, const CScaleFileReadResult& Read);
} // namespace quenbar::tool
