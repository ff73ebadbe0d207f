#!/bin/sh
# Makes the .deb with cpack, unpacks it into a scratch folder as dpkg would install it, and plays
# the demo with the program from there; then installs it with dpkg into a scratch Debian root and
# plays the demo inside that root.
# Usage: package-and-play.sh BUILD VERSION TEMPORARY
set -eu
build="$(cd "$1" && pwd)" version="$2" here="$(cd "$(dirname "$0")" && pwd)"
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

# Installed by dpkg into a scratch Debian root of its own (the machine's essential packages and the
# .deb's dependencies, nothing else), which checks its dependencies there; then its program plays
# the demo inside that root, where neither the build nor the source tree can be seen. Needs root
# and a machine that lets it chroot and mount a /proc in a namespace of its own; elsewhere only
# the unpacked copy above is played.
mkdir -p "$work/probe"
if [ "$(id -u)" -ne 0 ] || ! chroot / true 2> /dev/null \
   || ! unshare --mount --pid --fork --mount-proc="$work/probe" true 2> /dev/null; then
  echo "the install into a scratch root is skipped: it needs root, chroot and unshare --mount-proc"
  exit 0
fi
python3 "$here/scratch-root.py" "$work/scratch" "$deb"
cp "$deb" "$work/scratch/tmp/"
inside() {
  # A /proc of its own, as any container has, in a mount namespace that goes with the command.
  unshare --mount --pid --fork --mount-proc="$work/scratch/proc" \
    chroot "$work/scratch" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp XDG_DATA_HOME=/tmp/data "$@"
}
inside dpkg -i "/tmp/$(basename "$deb")" > dpkg.log 2>&1 || { cat dpkg.log >&2; echo "dpkg cannot install the package" >&2; exit 1; }
[ "$(inside holdpoint --version)" = "holdpoint $version" ] || { echo "wrong version in the scratch root" >&2; exit 1; }
inside holdpoint demo > scratch-demo.log 2>&1 || { cat scratch-demo.log >&2; echo "the demo failed in the scratch root" >&2; exit 1; }
tail -1 scratch-demo.log
echo "$(basename "$deb") installs with dpkg into a scratch root and plays its demo there"
