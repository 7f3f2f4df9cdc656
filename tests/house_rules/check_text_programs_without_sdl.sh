#!/usr/bin/env bash
# The text-mode programs start without the graphics library: none of them may need SDL, not
# even through a library it links. The database program loads SDL only when it opens a window:
# started headless up to its first screen it maps neither the window module nor SDL, and asked
# for a window (with no display to open one on) it maps both, which shows that the loader's
# log below sees a library loaded at run time.
# Arguments: the text programs' paths, then --qdmain and qdmain's path.
set -euo pipefail
status=0
qdmain=""
while [ $# -gt 0 ]; do
  if [ "$1" = --qdmain ]; then
    qdmain="$(realpath "$2")"
    shift 2
    continue
  fi
  if ldd "$1" | grep -qi 'libSDL'; then
    echo "$1 needs SDL:"
    ldd "$1" | grep -i 'libSDL'
    status=1
  fi
  shift
done
[ -n "$qdmain" ] || exit $status

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/d"
: >"$work/script"
# qdmain from the launcher on D:\TEST, with the dynamic loader's log of every library it maps
# (LD_DEBUG=files, written to log.<pid>); the exit code. The arguments go to env first.
run_qdmain() {
  local log="$1"
  shift
  (cd "$work/d" && env -u QUILLDEX_LAUNCHER -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" \
    QUILLDEX_HOME="$work/home" QUILLDEX_DRIVE_D="$work/d" QUILLDEX_CLOCK=1995-12-21T14:30:25 \
    QUILLDEX_SCRIPT_FD=3 LD_DEBUG=files LD_DEBUG_OUTPUT="$work/$log" \
    "$qdmain" 'D:\TEST' L@1995122114302500 3<"$work/script" </dev/null >"$work/$log.out" 2>&1) ||
    return $?
}
maps() {
  cat "$work/$1".* 2>/dev/null | grep -E "file=[^ ]*$2" || true
}

code=0
run_qdmain headless QUILLDEX_VIDEO=headless || code=$?
if [ $code -ne 86 ]; then
  echo "qdmain started headless did not reach its first screen (exit $code):"
  cat "$work/headless.out"
  status=1
elif [ -z "$(maps headless libc.so)" ]; then
  echo "the dynamic loader wrote no log of qdmain's start (LD_DEBUG=files)"
  status=1
elif [ -n "$(maps headless 'libSDL|quilldex-sdl')" ]; then
  echo "qdmain started headless loads SDL:"
  maps headless 'libSDL|quilldex-sdl'
  status=1
fi

code=0
run_qdmain window -u QUILLDEX_VIDEO || code=$?
if [ $code -ne 1 ]; then
  echo "qdmain without a display did not end as graphics that cannot be started (exit $code):"
  cat "$work/window.out"
  status=1
elif [ -z "$(maps window quilldex-sdl.so)" ] || [ -z "$(maps window libSDL2)" ]; then
  echo "qdmain asked for a window did not load the window module and SDL:"
  cat "$work/window.out"
  status=1
fi
exit $status
