#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds
# there: the desktop entry and the metainfo with the validators that software
# centres use, and the file types of tuning and multiple-scale files, by
# name and by content.
#
#   check-installed.sh BUILD_DIR MIME_PROBE QUENBAR_TOOL SCALA_FILE
set -euo pipefail
build=$1 probe=$2 tool=$3 scala=$4

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >"$root/install.log"
share=$root/usr/share

desktop=$share/applications/quenbar.desktop
metainfo=$share/metainfo/org.quenbar.quenbar.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The entry opens the files it is given, and both file types.
grep -qx 'Exec=quenbar %F' "$desktop" || fail "the entry does not pass files on"
grep -qx 'MimeType=text/x-orvelia-tuning;text/x-orvelia-multiple-scales;' "$desktop" ||
    fail "the entry does not name both file types"
for type in text/x-orvelia-tuning text/x-orvelia-multiple-scales; do
    grep -q "<mediatype>$type</mediatype>" "$metainfo" || fail "metainfo lacks $type"
done
for binary in quenbar quenbar-tool; do
    [[ -x $root/usr/bin/$binary ]] || fail "$binary is not installed"
    grep -q "<binary>$binary</binary>" "$metainfo" || fail "metainfo lacks $binary"
done
# The tool's MIDI plugin, where the installed tool looks for it.
[[ -n $(find "$root/usr" -path '*/quenbar/quenbar-midi.so' -print -quit) ]] ||
    fail "the MIDI plugin of quenbar-tool is not installed"
"$root/usr/bin/quenbar-tool" mts --list-ports >/dev/null 2>"$root/ports.log" ||
    fail "the installed quenbar-tool cannot list MIDI ports: $(cat "$root/ports.log")"

# The file types, from the database built as a package install builds it.
update-mime-database "$share/mime"
files=$root/files
mkdir -p "$files"
"$tool" convert -o "$files/major.tun" "$scala" >/dev/null
"$tool" convert -o "$files/major.msf" "$scala" "$scala" >/dev/null
cp "$files/major.tun" "$files/tuning-without-extension"
cp "$files/major.msf" "$files/list-without-extension"
# A version 1.00 file starts with its whole-cent section.
printf '; an old tuning\r\n[Tuning]\r\nnote 69 = 6900\r\n' >"$files/old-tuning"
printf 'just some words\n' >"$files/notes.txt"

expected=(
    "major.tun text/x-orvelia-tuning"
    "major.msf text/x-orvelia-multiple-scales"
    "tuning-without-extension text/x-orvelia-tuning"
    "list-without-extension text/x-orvelia-multiple-scales"
    "old-tuning text/x-orvelia-tuning"
    "notes.txt text/plain"
)
names=()
for line in "${expected[@]}"; do names+=("$files/${line%% *}"); done
mapfile -t found < <(XDG_DATA_DIRS="$share:/usr/local/share:/usr/share" \
    XDG_DATA_HOME="$root/no-user-data" "$probe" "${names[@]}")
status=0
for i in "${!expected[@]}"; do
    want=${expected[$i]#* }
    if [[ "${found[$i]:-}" != "$want" ]]; then
        echo "FAIL: ${expected[$i]%% *} is '${found[$i]:-}', not $want" >&2
        status=1
    fi
done
exit $status
