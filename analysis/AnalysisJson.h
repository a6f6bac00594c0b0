#pragma once
// The analyses as JSON, for scripts that read quenbar-tool's output: cents as
// numbers, ratios as "a/b" texts, absent values left out.

#include <nlohmann/json.hpp>

namespace quenbar
{
class CInterval;
class CIntervalMatrix;
class CScaleComparison;
class CScaleLattice;
class CScaleModes;

/// {"cents": 386.31, "ratio": "5/4"}, the ratio only when exact.
nlohmann::ordered_json IntervalToJson(const CInterval& Interval);
/// {"degrees": N, "tolerance": 5, "rows": [[{"cents", "ratio" | "nearest",
/// "error"}, ...], ...]} or {"note": "..."}.
nlohmann::ordered_json MatrixToJson(const CIntervalMatrix& Matrix);
/// {"steps": [...], "step_sizes": [...], "pattern", "signature", "modes":
/// [{"degree", "pattern", "degrees": [...]}]} or {"note": "..."}.
nlohmann::ordered_json ModesToJson(const CScaleModes& Modes);
/// {"primes": [...], "points": [{"degree", "ratio", "exponents": {"3", "5",
/// "7"}, "factors": {"11": 1}}], "edges": [{"from", "to", "step"}]} or
/// {"note": "..."}.
nlohmann::ordered_json LatticeToJson(const CScaleLattice& Lattice);
/// {"degrees": [{"degree", "first", "second", "apart"}], "largest", "mean"}.
nlohmann::ordered_json ComparisonToJson(const CScaleComparison& Comparison);
} // namespace quenbar
