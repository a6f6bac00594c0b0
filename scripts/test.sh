#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

# Every C++ file of the tree as .clang-format lays it out.
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer,
# the replay of every fuzz corpus and regression input included. The options
# are exported before the build, because gtest_discover_tests runs the test
# programs while building.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
