#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quenbar need.
# This list is the one place that names them; packages already present are skipped.
set -euo pipefail

PACKAGES=(
    # build, and the layout check of the test command
    build-essential cmake ninja-build pkg-config clang-format
    # core tests and benchmarks
    googletest libgtest-dev libbenchmark-dev locales-all
    # fuzzing and sanitizers with clang
    clang libclang-rt-14-dev
    # the editor, its scale picture and its package
    qt6-base-dev qt6-svg-dev libxkbcommon-dev dpkg-dev file
    # desktop entry and metainfo checks
    desktop-file-utils appstream
    # sound and MIDI: libraries, and the JACK server and synthesizer the tests drive
    librtaudio-dev librtmidi-dev libjack-jackd2-dev libreaderwriterqueue-dev
    jackd2 sox fluidsynth timgm6mb-soundfont
    # an independent decoder of the MIDI files the tests write, and the check
    # of function lengths
    python3 python3-mido
    # the command-line companion
    nlohmann-json3-dev libcli11-dev
    # an X server of the tests' own that types real keys (held keys repeat there)
    xvfb libxtst-dev
)
# Real-window checks (scripts/gui-tour.sh) need these as well; of them the tests need only xvfb.
GUI_TOUR_PACKAGES=(xvfb xdotool imagemagick openbox wmctrl x11-utils)

want=("${PACKAGES[@]}")
if [[ "${1:-}" == "--gui-tour" ]]; then
    want+=("${GUI_TOUR_PACKAGES[@]}")
fi

missing=()
for pkg in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
