#!/usr/bin/env bash
# Installs what is missing, builds Quenbar and starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default
cmake --build --preset default --target quenbar
exec ./build/default/app/quenbar
