#pragma once
// Runs a program in a fresh process, as a user starting it from a shell
// would, for the benchmarks that time whole processes.

#include <string>
#include <vector>

namespace quenbar::bench
{
/// Starts vstrArgs[0] with the rest as its arguments and its output to
/// /dev/null, and waits for it; false when it could not start or did not exit
/// with status 0.
bool SpawnQuietly(const std::vector<std::string>& vstrArgs);
} // namespace quenbar::bench
