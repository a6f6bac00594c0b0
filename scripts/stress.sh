#!/usr/bin/env bash
# Generates the stress files into build/stress/ (not committed) and reads each
# through the library as the editor does: the result (a dataset or a message with
# its line number), what saving it and reading the save back gives, the time of
# each step and the peak memory of the process. Every file must finish within
# the time limit below.
#
#   scripts/stress.sh [--build DIR] [--limit SECONDS] [FILE...]
#
# Default build folder: build/default (configured with the default preset when
# missing). With FILE arguments only those files are read, nothing is generated.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/default
limit=120
files=()
while (($#)); do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    -h | --help) sed -n '2,12p' "$0"; exit 0 ;;
    *) files+=("$1"); shift ;;
    esac
done

if [[ ! -f "$build/build.ninja" && ! -f "$build/Makefile" ]]; then
    cmake --preset default -B "$build"
fi
cmake --build "$build" --target quenbar_stressgen quenbar_stressread

out=build/stress
if ((${#files[@]} == 0)); then
    rm -rf "$out"
    mkdir -p "$out"
    echo "generating into $out"
    "$build/fuzz/quenbar_stressgen" "$out"
    # Smallest first, so that a problem shows before the long runs.
    while IFS= read -r file; do
        files+=("$file")
    done < <(ls -1rS "$out"/*)
fi

status=0
for file in "${files[@]}"; do
    set +e
    timeout "$limit" "$build/fuzz/quenbar_stressread" "$file"
    rc=$?
    set -e
    if ((rc != 0)); then
        echo "$file: FAILED (exit $rc$( ((rc == 124)) && echo ", over $limit s"))"
        status=1
    fi
done
exit $status
