#!/usr/bin/env bash
# Builds the Debian package of the build, checks what it holds and what it
# depends on, unpacks it into a temporary root and runs the programs there.
#
#   check-package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    exit 1
fi
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single package in $out" >&2; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
dpkg-deb -c "$deb" >"$out/contents"
for path in \
    ./usr/bin/quenbar \
    ./usr/bin/quenbar-tool \
    ./usr/share/applications/quenbar.desktop \
    ./usr/share/metainfo/org.quenbar.quenbar.metainfo.xml \
    ./usr/share/mime/packages/quenbar.xml \
    ./usr/share/icons/hicolor/16x16/apps/quenbar.png \
    ./usr/share/icons/hicolor/48x48/apps/quenbar.png \
    ./usr/share/icons/hicolor/256x256/apps/quenbar.png \
    ./usr/share/icons/hicolor/scalable/apps/quenbar.svg; do
    grep -q " $path\$" "$out/contents" || fail "the package lacks $path"
done

[[ $(dpkg-deb -f "$deb" Package) == quenbar ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version"
# The libraries the programs link against, found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6core6 'libstdc\+\+6' libc6; do
    grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$out/root"
grep -Eq " \./usr/lib/([^/]+/)?quenbar/quenbar-midi\.so\$" "$out/contents" ||
    fail "the package lacks the MIDI plugin of quenbar-tool"
tool_version=$("$out/root/usr/bin/quenbar-tool" --version)
[[ $tool_version == "quenbar-tool $version" ]] || fail "quenbar-tool says '$tool_version'"
editor_version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$out/root/usr/bin/quenbar" --version)
[[ $editor_version == "quenbar $version" ]] || fail "quenbar says '$editor_version'"
"$out/root/usr/bin/quenbar-tool" mts --list-ports >/dev/null 2>"$out/ports.log" ||
    fail "the unpacked quenbar-tool cannot list MIDI ports: $(cat "$out/ports.log")"
echo "$tool_version and $editor_version run from the unpacked package"
