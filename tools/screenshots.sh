#!/usr/bin/env bash
# The manual's screenshots, taken of the real dravik on a private X server with a window manager,
# so they always show the program as it is: the main window with the example program's text item
# selected and lit in the preview, the Tools menu open, and the screen window.
#   tools/screenshots.sh BUILD_FOLDER OUTPUT_FOLDER
# BUILD_FOLDER holds dravik and language/ (./make.sh screenshots passes build/); the pictures go
# to OUTPUT_FOLDER/<manual language>/. Needs Xvfb, openbox, xdotool, xprop, xwd, xwininfo and netpbm.
#
# Where the system allows a private mount namespace (unshare), the program runs from
# /home/sam/Dravik on a private /home, so the paths in the pictures are a person's, not a
# temporary folder's; elsewhere it runs from a temporary folder.
set -euo pipefail

read -r -a manuals <<<"${DRAVIK_SHOTS_MANUALS:-en:3 zh_CN:1}"

if [ -z "${DRAVIK_SHOTS_PRIVATE:-}" ] && unshare -rm true 2>/dev/null; then
  exec env DRAVIK_SHOTS_PRIVATE=1 unshare -rm "$0" "$@"
fi

build=$(realpath "$1")
out=$(realpath -m "$2")
source_dir=$(realpath "$(dirname "$0")/..")
for tool in Xvfb openbox xdotool xprop xwd xwininfo xwdtopnm pnmpaste pnmtopng; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (./make.sh screenshots installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb="" wm="" editor=""
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

people="$work/home"
if [ -n "${DRAVIK_SHOTS_PRIVATE:-}" ] && mount -t tmpfs tmpfs /home 2>/dev/null; then
  people=/home
fi

# Xvfb picks a free display itself and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/wm"
HOME="$work/wm" XDG_CONFIG_HOME="$work/wm" DBUS_SESSION_BUS_ADDRESS=disabled: openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { echo "screenshots: openbox did not take the screen" >&2; exit 1; }

# Where X has a window on the screen (xdotool's answer is off under a reparenting window manager).
place() {
  xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)/x=\1/p; s/^ *Absolute upper-left Y: *\(-*[0-9]*\)/y=\1/p'
}

# The window, with the menus open over it pasted in: X draws a popup into its own window only, so
# neither the window's picture nor the screen's (without a compositor) shows it.
grab() {
  local window=$1 file=$2 x y wx wy popup
  eval "$(place "$window")"
  wx=$x wy=$y
  xwd -id "$window" -silent | xwdtopnm 2>/dev/null >"$work/shot.pnm"
  for popup in $(xdotool search --onlyvisible --pid "$editor" 2>/dev/null); do
    [ "$popup" = "$window" ] && continue
    xwininfo -id "$popup" | grep -q "Override Redirect State: yes" || continue
    eval "$(place "$popup")"
    xwd -id "$popup" -silent | xwdtopnm 2>/dev/null >"$work/popup.pnm"
    pnmpaste "$work/popup.pnm" $((x - wx)) $((y - wy)) "$work/shot.pnm" >"$work/pasted.pnm" 2>/dev/null &&
      mv "$work/pasted.pnm" "$work/shot.pnm"
  done
  mkdir -p "$(dirname "$file")"
  pnmtopng <"$work/shot.pnm" >"$file.tmp" 2>/dev/null
  mv "$file.tmp" "$file"
  echo "$file"
}

key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.7
}

# The example program for a 16 x 96 red-green sign, in the language of each manual.
for manual in "${manuals[@]}"; do
  name=${manual%%:*}
  language=${manual##*:}
  home="$people/sam/Dravik"
  rm -rf "$people/sam"
  mkdir -p "$home/language" "$home/data" "$home/user" "$work/runtime-$name"
  chmod 700 "$work/runtime-$name"
  cp "$build/dravik" "$home/"
  cp "$build"/language/*.ini "$home/language/"
  cp "$source_dir/examples/data/"* "$home/data/"
  cp -r "$source_dir/examples/pictures" "$home/"
  cp "$source_dir/examples/welcome.xml" "$home/user/welcome.xml"
  printf '[App]\nlanguage=%s\nxmlFileName=%s\nport=21\nhostAddr=1\naddr=1\nyIndex=2\nxIndex=3\nrgb=1\n' \
    "$language" "$home/user/welcome.xml" >"$home/app.ini"

  (cd "$people/sam" && HOME="$people/sam" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime-$name" \
    DBUS_SESSION_BUS_ADDRESS=disabled: LANG=C.UTF-8 exec "$home/dravik" 2>"$work/stderr-$name") &
  editor=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$editor" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "screenshots: no window appeared for $name" >&2; cat "$work/stderr-$name" >&2; exit 1; }
  sleep 2 # the first paint
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$window")"

  # The text item selected from the keyboard, so the preview and the properties show it.
  xdotool mousemove --window "$window" 60 $((HEIGHT - 60)) click 1
  sleep 0.5
  key Home Down
  sleep 1
  grab "$window" "$out/$name/main-window.png"

  # The menus from the first title along the bar: the second is Tools, the third System.
  xdotool mousemove --window "$window" 20 8 click 1
  sleep 0.7
  key Right
  grab "$window" "$out/$name/tool-menu.png"
  key Right Return
  screen=""
  for _ in $(seq 50); do
    for candidate in $(xdotool search --onlyvisible --pid "$editor" 2>/dev/null); do
      [ "$candidate" = "$window" ] && continue
      xwininfo -id "$candidate" | grep -q "Override Redirect State: no" && screen=$candidate
    done
    [ -n "$screen" ] && break
    sleep 0.2
  done
  [ -n "$screen" ] || { echo "screenshots: the screen window did not open for $name" >&2; exit 1; }
  sleep 1.5
  grab "$screen" "$out/$name/screen-window.png"
  key Escape

  # The window may be gone before the keys are released.
  xdotool windowactivate --sync "$window" 2>/dev/null || true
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
  # The window went with the key still down: without its release X would repeat Ctrl+Q into the
  # next editor.
  xdotool keyup q ctrl 2>/dev/null || true
done
