# shellcheck shell=bash
# Helpers for driving the game's real window on a virtual X display, sourced
# by tools/window-round and tools/measure-launch (needs xvfb, xdotool and
# imagemagick). The game runs with VELK_REPORT=1 and tells its moments on
# stderr ("velk: report EVENT AT_MS"); the mouse does the playing.
#
# Positions are given in stage pixels (480 x 800) and turned into window
# pixels the way the game fits its stage: the stage with the letterbox bands
# it placed its edge clips in at start-up, scaled whole into the window and
# centred.

# Wall clock in milliseconds (no fork).
wl_now() {
  local t=${EPOCHREALTIME/[.,]/}
  echo $((t / 1000))
}

wl_die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# wl_start_x W H: a virtual screen of W x H; sets DISPLAY.
wl_start_x() {
  local n
  for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 "${1}x${2}x24" -nolisten tcp >/dev/null 2>&1 &
  WL_XVFB=$!
  export DISPLAY=":$n"
  local _
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
  done
  xdpyinfo >/dev/null 2>&1 || wl_die "the virtual display did not start"
  # Full screen is the window manager's to grant; without one the window
  # keeps its size.
  if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    WL_WM=$!
    sleep 0.5
  else
    echo "(no window manager (openbox) here: full screen cannot be granted)"
  fi
}

wl_cleanup() {
  [ -n "${WL_GAME:-}" ] && kill "$WL_GAME" 2>/dev/null
  [ -n "${WL_WM:-}" ] && kill "$WL_WM" 2>/dev/null
  [ -n "${WL_XVFB:-}" ] && kill "$WL_XVFB" 2>/dev/null
  [ -n "${WL_DATA:-}" ] && rm -rf "$WL_DATA"
  return 0
}

# wl_start_game LOG WxH [velk arguments...]: starts the game with a fresh data
# folder (a copy of WL_SEED_DATA when that is set); WL_T0 is the moment just
# before its exec, WL_GAME its pid.
wl_start_game() {
  local log=$1 size=$2
  shift 2
  [ -n "${WL_DATA:-}" ] && rm -rf "$WL_DATA"
  WL_DATA=$(mktemp -d)
  [ -n "${WL_SEED_DATA:-}" ] && cp -a "$WL_SEED_DATA/." "$WL_DATA/"
  WL_LOG=$log
  WL_W=${size%x*}
  WL_H=${size#*x}
  : >"$log"
  # shellcheck disable=SC2034  # read by the callers
  # WL_PREPARE_DATA, when set, is run on the fresh folder first.
  [ -n "${WL_PREPARE_DATA:-}" ] && "$WL_PREPARE_DATA" "$WL_DATA"
  WL_T0=$(wl_now)
  VELK_REPORT=1 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$WL_BIN" --data-dir "$WL_DATA" --size "$size" "$@" 2>"$log" &
  WL_GAME=$!
  wl_bands "$WL_W" "$WL_H"
  WL_WIN=
}

# The letterbox bands for a screen of W x H, as the game computes them at
# start-up (WL_BX, WL_BY in stage pixels).
wl_bands() {
  read -r WL_BX WL_BY < <(awk -v w="$1" -v h="$2" 'BEGIN {
    sw = w / 480; sh = h / 800
    if (sw < sh) printf "%.4f %.4f\n", 0, (h - sw * 800) / 2 / sw
    else printf "%.4f %.4f\n", (w - sh * 480) / 2 / sh, 0 }')
}

wl_window() {
  if [ -z "$WL_WIN" ]; then
    WL_WIN=$(xdotool search --sync --onlyvisible --name "VELK" 2>/dev/null | head -1)
    [ -n "$WL_WIN" ] || wl_die "no game window"
  fi
  echo "$WL_WIN"
}

# The window's size now: WL_CW x WL_CH.
wl_geometry() {
  # shellcheck disable=SC2034  # the fields getwindowgeometry sets besides the size
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$(wl_window)")"
  WL_CW=$WIDTH
  WL_CH=$HEIGHT
}

# wl_at SX SY: the window pixel of stage point (SX, SY), as "X Y".
wl_at() {
  wl_geometry
  awk -v sx="$1" -v sy="$2" -v w="$WL_CW" -v h="$WL_CH" -v bx="$WL_BX" -v by="$WL_BY" 'BEGIN {
    s = w / (480 + 2 * bx); t = h / (800 + 2 * by); if (t < s) s = t
    printf "%d %d\n", (w - 480 * s) / 2 + sx * s, (h - 800 * s) / 2 + sy * s }'
}

wl_click() {
  local x y
  read -r x y < <(wl_at "$1" "$2")
  xdotool mousemove --window "$(wl_window)" "$x" "$y" click 1
}

# wl_colour SX SY: the colour shown at a stage point, as RRGGBB.
wl_colour() {
  local x y
  read -r x y < <(wl_at "$1" "$2")
  import -window "$(wl_window)" -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr -d '#'
}

wl_shot() {
  import -window "$(wl_window)" "$1" 2>/dev/null || wl_die "cannot take $1"
  echo "  $(basename "$1")"
}

wl_alive() { kill -0 "$WL_GAME" 2>/dev/null; }

# wl_event_after N REGEX: the time of the first report line after line N of
# the log whose event matches REGEX; nothing when there is none yet.
wl_event_after() {
  awk -v n="$1" -v re="^$2\$" 'NR > n && $1 == "velk:" && $2 == "report" && $3 ~ re { print $4; exit }' "$WL_LOG"
}

wl_lines() { wc -l <"$WL_LOG"; }

# wl_wait SECONDS REGEX [AFTER_LINE]: waits for the event; prints its time.
wl_wait() {
  local until=$(($(wl_now) + $1 * 1000)) t
  while :; do
    t=$(wl_event_after "${3:-0}" "$2")
    [ -n "$t" ] && { echo "${t%.*}"; return 0; }
    wl_alive || wl_die "the game ended while waiting for $2 (see $WL_LOG)"
    [ "$(wl_now)" -lt "$until" ] || return 1
    sleep 0.05
  done
}

# The stage's frame rate in the latest fps line.
wl_rate() {
  awk '$1 == "velk:" && $3 ~ /^fps=/ { split(substr($3, 5), a, "/"); r = a[2] } END { print r + 0 }' "$WL_LOG"
}

wl_memory() {
  awk '/^VmRSS|^VmHWM/ { printf "%s %.1f MB  ", $1, $2 / 1024 }' "/proc/$WL_GAME/status"
  echo
}

# --- the panel bar -----------------------------------------------------------

# A slot's centre (it stands on the bottom edge, so moves by the band) and a
# point on its border, which is orange while it takes a tap. The bar shares
# its width among WL_SLOTS slots: 8 on the normal stage, 5 on the secret one.
wl_slot_x() { echo $((480 * (2 * $1 - 1) / (2 * ${WL_SLOTS:-8}))); }
wl_slot_y() { awk -v by="$WL_BY" 'BEGIN { printf "%.2f", 620 + by }'; }

wl_slot_tappable() {
  local c
  c=$(wl_colour "$(($(wl_slot_x "$1") + 28))" "$(awk -v y="$(wl_slot_y)" 'BEGIN { print y + 3 }')")
  [ -n "$c" ] || return 1
  local r=$((16#${c:0:2})) g=$((16#${c:2:2})) b=$((16#${c:4:2}))
  [ "$r" -ge 224 ] && [ "$g" -ge 96 ] && [ "$g" -le 168 ] && [ "$b" -le 64 ]
}

# The how-to panel opens over the bar on the first round: a cream page in
# the middle of the screen, closed with its ✕ (all on the footer, which
# stands on the bottom edge).
wl_cream() {
  local c
  c=$(wl_colour "$1" "$2")
  [ -n "$c" ] && [ $((16#${c:0:2})) -ge 240 ] && [ $((16#${c:2:2})) -ge 236 ] && [ $((16#${c:4:2})) -ge 224 ]
}
wl_how_to_open() {
  local y
  y=$(awk -v by="$WL_BY" 'BEGIN { print 300 + by }')
  wl_cream 100 "$y" && wl_cream 380 "$y"
}
wl_close_how_to() { wl_click 420 "$(awk -v by="$WL_BY" 'BEGIN { print 122 + by }')"; }

# wl_place K: waits until slot K takes a tap and taps it (closing the how-to
# panel if it stands in the way); false when it never takes one.
wl_place() {
  local k=$1 until=$(($(wl_now) + 240000)) tries=0
  until wl_slot_tappable "$k"; do
    wl_alive || wl_die "the game ended while waiting for p$k"
    if wl_how_to_open; then
      [ -n "${WL_HOW_TO_SHOT:-}" ] && wl_shot "$WL_HOW_TO_SHOT" && WL_HOW_TO_SHOT=
      wl_close_how_to
      sleep 0.5
    fi
    [ "$(wl_now)" -lt "$until" ] || return 1
    sleep 0.1
  done
  while [ $tries -lt 3 ]; do
    wl_click "$(wl_slot_x "$k")" "$(wl_slot_y)"
    tries=$((tries + 1))
    local _
    for _ in $(seq 20); do
      wl_slot_tappable "$k" || return 0
      sleep 0.1
    done
  done
  return 1
}

# The footer's skip button (fast-forward while it is on).
wl_skip() { wl_click 144 "$(awk -v by="$WL_BY" 'BEGIN { print 756 + by }')"; }

# Fast-forward: the skip button, when the stage is not already fast-forwarding
# (60, or more with "いつも早送り"; a second press would end the
# fast-forward). WL_LAST_SKIP is the last press.
WL_LAST_SKIP=0
wl_fast_forward() {
  if [ "$(wl_rate)" -lt 60 ] && [ $(($(wl_now) - WL_LAST_SKIP)) -gt 2500 ]; then
    wl_skip
    WL_LAST_SKIP=$(wl_now)
  fi
}
