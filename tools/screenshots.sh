#!/usr/bin/env bash
# The manual's screenshots, taken of the real dravik on a private X server, so they always show
# the program as it is.
#   tools/screenshots.sh BUILD_FOLDER OUTPUT_FOLDER
# BUILD_FOLDER holds dravik and language/ (./make.sh screenshots passes build/); the pictures go
# to OUTPUT_FOLDER/<manual language>/. Needs Xvfb, xdotool, xwd, xwininfo and netpbm.
set -euo pipefail

build=$(realpath "$1")
out=$(realpath -m "$2")
source_dir=$(realpath "$(dirname "$0")/..")
# The window is found by its title, which carries the version this build was made with.
version=$("$build/dravikctl" --version)
title="Dravik V${version#dravikctl }"

work=$(mktemp -d)
xvfb=""
editor=""
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The window, with the popups (menus) open over it pasted in: X draws a popup into its own window
# only, so a grab of the screen would show it black.
grab() {
  local window=$1 file=$2 main id geometry
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local wx=$X wy=$Y
  main=$(printf '0x%x' "$window")
  xwd -id "$window" -silent | xwdtopnm 2>/dev/null >"$work/shot.pnm"
  while read -r id geometry; do
    [ "$id" = "$main" ] && continue
    local px=${geometry#*+}
    local py=${px#*+}
    px=${px%%+*}
    xwd -id "$id" -silent | xwdtopnm 2>/dev/null >"$work/popup.pnm"
    pnmpaste "$work/popup.pnm" $((px - wx)) $((py - wy)) "$work/shot.pnm" >"$work/pasted.pnm"
    mv "$work/pasted.pnm" "$work/shot.pnm"
  done < <(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "dravik": ("dravik" "dravik") *\([0-9]*x[0-9]*+[0-9]*+[0-9]*\).*/\1 \2/p')
  mkdir -p "$(dirname "$file")"
  pnmtopng <"$work/shot.pnm" >"$file.tmp" 2>/dev/null
  mv "$file.tmp" "$file"
}

# The example program for a 16 x 96 red-green sign, in the language of each manual.
for manual in en:3 zh_CN:1; do
  name=${manual%%:*}
  language=${manual##*:}
  home="$work/$name"
  mkdir -p "$home/language" "$home/data" "$home/user" "$home/runtime"
  chmod 700 "$home/runtime"
  cp "$build/dravik" "$home/"
  cp "$build"/language/*.ini "$home/language/"
  cp "$source_dir/examples/data/"* "$home/data/"
  cp -r "$source_dir/examples/pictures" "$home/"
  cp "$source_dir/examples/welcome.xml" "$home/"
  printf '[App]\nlanguage=%s\nxmlFileName=%s\nport=21\nhostAddr=1\naddr=1\nyIndex=2\nxIndex=3\nrgb=1\n' \
    "$language" "$home/welcome.xml" >"$home/app.ini"

  QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8 "$home/dravik" 2>/dev/null &
  editor=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -n1)
  [ -n "$window" ] || { echo "screenshots: no window appeared for $name" >&2; exit 1; }
  sleep 2 # the first paint and the status line's file name
  # The first item selected, so the preview and the properties show it.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" 120 131 click 1
  sleep 1
  grab "$window" "$out/$name/main-window.png"

  # A click on the menu bar's second title, as keys reach no window without a window manager.
  xdotool mousemove --window "$window" 62 10 click 1
  sleep 2
  grab "$window" "$out/$name/tool-menu.png"
  xdotool key Escape

  # The window may be gone before the keys are released.
  xdotool key --window "$window" ctrl+q 2>/dev/null || true
  for _ in $(seq 300); do
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$editor" 2>/dev/null; then
    echo "screenshots: dravik did not close for $name" >&2
    exit 1
  fi
  wait "$editor" || true
  editor=""
  echo "$out/$name/main-window.png $out/$name/tool-menu.png"
done
