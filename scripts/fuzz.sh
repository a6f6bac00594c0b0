#!/usr/bin/env bash
# Runs libFuzzer targets of the fuzz preset over their seeds and regression
# inputs with AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh [--build DIR] [--time SECONDS] [--runs N] [--jobs N] [TARGET...]
#
# Defaults: build/fuzz (the fuzz preset, configured and built when missing),
# 600 seconds or 5,000,000 executions per target, whichever comes first, one job,
# every target. New inputs go to build/fuzz-work/TARGET; findings to
# fuzz/artifacts/TARGET/ (not committed: move each into fuzz/regressions/TARGET/
# once it is fixed).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
seconds=600
runs=5000000
jobs=1
targets=()
while (($#)); do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --time) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h | --help) sed -n '2,12p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
    esac
done

if [[ ! -d "$build" ]]; then
    cmake --preset fuzz -B "$build"
fi
if ((${#targets[@]} == 0)); then
    cmake --build "$build" -j "$jobs" --target quenbar_fuzz_all
    for binary in "$build"/fuzz/quenbar_fuzz_*; do
        targets+=("${binary##*/quenbar_fuzz_}")
    done
else
    cmake --build "$build" -j "$jobs" --target "${targets[@]/#/quenbar_fuzz_}"
fi

# Seeds that a target shares with another (as fuzz/CMakeLists.txt lists them).
extra_seeds() {
    case "$1" in
    collection_stream | dataset_roundtrip) echo fuzz/corpus/dataset_stream ;;
    formula_roundtrip) echo fuzz/corpus/formula_parse ;;
    escape_roundtrip) echo fuzz/corpus/unescape_string ;;
    esac
}
dictionary() {
    case "$1" in
    dataset_stream | collection_stream | dataset_roundtrip) echo -dict=fuzz/dict/tunfile.dict ;;
    formula_parse | formula_roundtrip) echo -dict=fuzz/dict/formula.dict ;;
    channel_text) echo -dict=fuzz/dict/channels.dict ;;
    midi_file) echo -dict=fuzz/dict/midi.dict ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    work=build/fuzz-work/$target
    artifacts=fuzz/artifacts/$target
    mkdir -p "$work" "$artifacts"
    seeds=(fuzz/corpus/"$target" $(extra_seeds "$target"))
    [[ -d fuzz/regressions/$target ]] && seeds+=(fuzz/regressions/"$target")
    echo "=== $target: up to $seconds s or $runs executions"
    set +e
    # shellcheck disable=SC2046
    "$build/fuzz/quenbar_fuzz_$target" "$work" "${seeds[@]}" $(dictionary "$target") \
        -timeout=1 -rss_limit_mb=2048 -max_total_time="$seconds" -runs="$runs" \
        -artifact_prefix="$artifacts/" -print_final_stats=1 2>&1 |
        tee "$work.log" |
        grep -E '^(#[0-9]+ +(INITED|DONE)|stat::|==[0-9]+==ERROR|SUMMARY|property broken|Done )'
    rc=${PIPESTATUS[0]}
    set -e
    if ((rc != 0)); then
        echo "=== $target: FINDING (exit $rc), see $work.log and $artifacts/"
        status=1
    fi
done
exit $status
