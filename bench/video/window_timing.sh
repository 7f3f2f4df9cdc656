#!/usr/bin/env bash
# The window's start, DOS hand-off and memory beside a trivial SDL program (first_frame), run
# by hand, never by the tests:
#   bench/video/window_timing.sh [BUILD_DIR] [-n ROUNDS]
# BUILD_DIR defaults to build-release (./test makes it), else build; first_frame is built there
# if missing. With DISPLAY set the windows open there; without, on a private Xvfb with openbox,
# as a user's desktop would have a window manager, on a 1280 x 1024 screen (XVFB_SCREEN=800x600
# gives one where qdmain's window, too, is 640 x 480). The environment is passed on as it is,
# so SDL_RENDER_DRIVER, SDL_AUDIODRIVER and the like can be set to compare.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build=""
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  build="$1"
  shift
fi
if [ -z "$build" ]; then
  build="$root/build-release"
  [ -d "$build" ] || build="$root/build"
fi
cmake --build "$build" --target first_frame qdmain quilldex command >/dev/null

servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "no DISPLAY and no Xvfb (apt-get install xvfb)" >&2; exit 1; }
  exec {display_pipe}<> <(:)
  Xvfb -displayfd "$display_pipe" -screen 0 "${XVFB_SCREEN:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
  servers+=($!)
  read -r -t 30 number <&"$display_pipe" || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$number"
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    servers+=($!)
    # The manager has taken the screen once it names itself on the root window.
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  else
    echo "(no openbox: windows without a window manager)" >&2
  fi
  echo "Xvfb on $DISPLAY$(command -v openbox >/dev/null && echo ' with openbox')"
fi
python3 "$root/bench/video/window_timing.py" --build "$build" "$@"
