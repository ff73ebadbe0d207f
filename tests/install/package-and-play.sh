#!/bin/sh
# Makes the .deb with cpack, unpacks it into a scratch root as dpkg would install it, and plays
# the demo with the program from there.
# Usage: package-and-play.sh BUILD VERSION TEMPORARY
set -eu
build="$(cd "$1" && pwd)" version="$2"
mkdir -p "$3"
work="$(cd "$(mktemp -d "$3/package-XXXXXX")" && pwd)"
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/package" > "$work/cpack.log" || { cat "$work/cpack.log" >&2; exit 1; }
deb="$(ls "$work"/package/holdpoint_"$version"_*.deb)"
dpkg-deb --field "$deb" Depends | grep -q libsdl2 || { echo "the package does not depend on SDL2" >&2; exit 1; }
dpkg-deb --extract "$deb" "$work/root"
for file in usr/bin/holdpoint usr/share/holdpoint/content/build.json usr/share/applications/holdpoint.desktop \
            usr/share/icons/hicolor/512x512/apps/holdpoint.png; do
  [ -f "$work/root/$file" ] || { echo "not in the package: $file" >&2; exit 1; }
done

cd "$work"
export TMPDIR="$work" XDG_DATA_HOME="$work/data"
[ "$(root/usr/bin/holdpoint --version)" = "holdpoint $version" ] || { echo "wrong version" >&2; exit 1; }
root/usr/bin/holdpoint demo > demo.log 2>&1 || { cat demo.log >&2; echo "the packaged demo failed" >&2; exit 1; }
tail -1 demo.log
echo "$(basename "$deb") unpacks and plays its demo"
