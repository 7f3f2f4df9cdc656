#!/usr/bin/env bash
# The text-mode programs start without the graphics library: none of them may need SDL, not
# even through a library it links. Arguments: the programs' paths.
set -euo pipefail
status=0
for program in "$@"; do
  if ldd "$program" | grep -qi 'libSDL'; then
    echo "$program needs SDL:"
    ldd "$program" | grep -i 'libSDL'
    status=1
  fi
done
exit $status
