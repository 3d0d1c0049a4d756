#!/usr/bin/env bash
# The game in a real X window: starts a private Xvfb, runs stagelight in it
# with the in-process game server and the login form, types a name into the
# test login form and clicks the login button with xdotool (at the points the
# layout puts them, scaled to the window), then checks that the game got to
# ProcedureMainGame and logged the login.
#
#   login_in_window.sh STAGELIGHT LOGIN_LAYOUT_JSON
#
# Exit 77 (skipped) when Xvfb, xdotool or python3 is missing.
set -uo pipefail

game="${1:?usage: login_in_window.sh STAGELIGHT LOGIN_LAYOUT_JSON}"
layout="${2:?usage: login_in_window.sh STAGELIGHT LOGIN_LAYOUT_JSON}"
name="tester-xvfb-$$"
frames=1500

for tool in Xvfb xdotool python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done
[ -x "$game" ] || { echo "FAIL: no game at $game"; exit 1; }

tmp="$(mktemp -d "${TMPDIR:-/tmp}/sl_window.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
  local rc=$?
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ]; then
    echo "--- game output ---"; cat "$tmp/game.out" 2>/dev/null
    echo "--- last lines of current.log ---"; tail -n 25 "$tmp/data/current.log" 2>/dev/null
  fi
  rm -rf "$tmp"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*"
  exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds="$1"
  shift
  local tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# A display of its own: Xvfb picks a free number and writes it to fd 3 once
# it accepts clients.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp -noreset 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 10 test -s "$tmp/display" || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$tmp/display" | tr -dc 0-9)"
echo "Xvfb on $DISPLAY"

# Where the name field and the login button are on the 720 x 1280 logical
# screen (y down), read from the layout so the test follows it when edited.
points="$(python3 - "$layout" <<'PY'
import json, sys
root = json.load(open(sys.argv[1], encoding="utf-8"))
def find(node, path):
    for part in path.split("/"):
        node = next(c for c in node.get("children", []) if c["name"] == part)
    return node
W, H = 720, 1280
for path in ("TrParent/IpUsername", "TrParent/BtnLogin"):
    r = find(root, path)["rect"]
    amin, amax = r.get("anchorMin", [0.5, 0.5]), r.get("anchorMax", [0.5, 0.5])
    if amin != amax:
        sys.exit(path + ": stretched anchors are not handled here")
    pos, size, pivot = r.get("anchoredPosition", [0, 0]), r.get("sizeDelta", [0, 0]), r.get("pivot", [0.5, 0.5])
    # TrParent fills the screen; y up from the bottom, as the layout has it.
    cx = amin[0] * W + pos[0] + (0.5 - pivot[0]) * size[0]
    cy = amin[1] * H + pos[1] + (0.5 - pivot[1]) * size[1]
    print(int(round(cx)), int(round(H - cy)))
PY
)" || fail "cannot read $layout"
read -r field_x field_y button_x button_y <<<"$(echo $points)"
echo "layout: name field at ($field_x,$field_y), login button at ($button_x,$button_y) of 720x1280"

mkdir -p "$tmp/data"
# A real X display brings the system's GL and D-Bus libraries, which keep
# allocations for the life of the process; in a sanitizer build they would
# be reported as leaks of the game. The game's own leaks are checked by the
# other tests, which use no display.
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$game" --frames "$frames" --data-dir "$tmp/data" --login form >"$tmp/game.out" 2>&1 &
game_pid=$!

# Searched by class: this xdotool's --name does not match the Chinese title.
find_window() {
  wid="$(xdotool search --onlyvisible --class stagelight 2>/dev/null | head -n 1)"
  [ -n "$wid" ]
}
wait_for 20 find_window || fail "the game's window did not show"
title="$(xdotool getwindowname "$wid" 2>/dev/null)"
echo "window $wid: $title"
[ "$title" = "星光之路" ] || fail "the window is called '$title', not 星光之路"

# The form is up once the start-up waits at the login; give it time to fade in.
login_waits() { grep -q "ProcedureLogin: waiting for the login reply" "$tmp/data/current.log" 2>/dev/null; }
wait_for 30 login_waits || fail "the start-up never reached the login"
sleep 1.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended early"

# The 720 x 1280 screen is scaled to fit the window, letterboxed.
eval "$(xdotool getwindowgeometry --shell "$wid")"
read -r fx fy bx by <<<"$(awk -v w="$WIDTH" -v h="$HEIGHT" -v fx="$field_x" -v fy="$field_y" \
  -v bx="$button_x" -v by="$button_y" 'BEGIN {
    s = w / 720; if (h / 1280 < s) s = h / 1280
    ox = (w - 720 * s) / 2; oy = (h - 1280 * s) / 2
    printf "%d %d %d %d\n", ox + fx * s, oy + fy * s, ox + bx * s, oy + by * s }')"
echo "window ${WIDTH}x${HEIGHT}: clicking the field at ($fx,$fy), the button at ($bx,$by)"

xdotool mousemove --window "$wid" "$fx" "$fy" click 1 || fail "xdotool could not click"
sleep 0.3
xdotool type --delay 40 "$name" || fail "xdotool could not type"
sleep 0.3
xdotool mousemove --window "$wid" "$bx" "$by" click 1 || fail "xdotool could not click"

logged_in() { grep -q "登录成功" "$tmp/data/current.log" 2>/dev/null; }
wait_for 20 logged_in || fail "no login after the click (see the log)"

# The game ends by itself after its frames. The main screen draws its
# pictures, which on a software GL under the sanitizers runs well below 60
# frames a second: the frames, not the clock, end the run.
wait_for 70 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "the game did not stop after $frames frames"
wait "$game_pid"
rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
final="$(grep '^stagelight: stopped after' "$tmp/game.out" | tail -n 1)"
echo "$final"
case "$final" in
  *"start-up is at ProcedureMainGame"*) ;;
  *) fail "the game did not reach ProcedureMainGame" ;;
esac
grep -q "gameserver: login of account" "$tmp/data/current.log" || fail "current.log shows no login at the server"
# The name typed is the one kept for the next login.
grep -a -q -- "$name" "$tmp/data/playerdata.db" || fail "the typed name $name was not kept"
echo "PASS: logged in as $name through the window"
