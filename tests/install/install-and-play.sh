#!/bin/sh
# Installs the build into a fresh prefix and plays the installed program there: its version, its
# content installed whole, its demo, and then a demo list changed in the installed content only,
# which shows that the program plays what was installed with it and not the source tree.
# Usage: install-and-play.sh BUILD SOURCE VERSION TEMPORARY
set -eu
build="$(cd "$1" && pwd)" source="$(cd "$2" && pwd)" version="$3"
mkdir -p "$4"
work="$(cd "$(mktemp -d "$4/install-XXXXXX")" && pwd)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
program="$work/prefix/bin/holdpoint"
content="$work/prefix/share/holdpoint/content"
for file in share/applications/holdpoint.desktop share/icons/hicolor/scalable/apps/holdpoint.svg \
            share/icons/hicolor/512x512/apps/holdpoint.png share/doc/holdpoint/README.md; do
  [ -f "$work/prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
diff -r "$source/content" "$content" || { echo "the installed content differs from the bundled one" >&2; exit 1; }

[ "$("$program" --version)" = "holdpoint $version" ] || { echo "holdpoint --version says '$("$program" --version)'" >&2; exit 1; }

cd "$work"
# Whatever the program writes stays in the work folder.
export TMPDIR="$work" XDG_DATA_HOME="$work/data"
expect_demo() {
  "$program" demo > demo.log 2>&1 || { cat demo.log >&2; echo "the installed demo failed" >&2; exit 1; }
  grep -qx "demo: $1 of $1 playthroughs passed" demo.log || { tail -5 demo.log >&2; echo "expected $1 playthroughs" >&2; exit 1; }
}
expect_demo "$(grep -c '^[^#[:space:]]' "$source/content/playthroughs/demo.txt")"
echo "boot-to-menu.play" > "$content/playthroughs/demo.txt"
expect_demo 1
echo "installed holdpoint $version into $work/prefix and played its demo"
