#!/usr/bin/env bash
# Fails when code outside platform/ includes SDL or POSIX headers, or the C++ library's file,
# file system and clock headers: only the platform layer may know the suite runs on Linux.
# The calls themselves are stopped by the build (cmake/HostCallCheck.cmake), which reads the
# compiled code and so sees them however they are spelt; a header is caught here, before
# anything from it is used. Tests, benchmarks and the fuzz targets (which set up their input
# on the host as tests do) are exempt.
set -u
root="${1:?source root}"
cd "$root" || exit 2
files=$(git ls-files '*.cpp' '*.h' '*.hpp' 2>/dev/null || find . \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -not -path './build*' | sed 's|^\./||')
bad=0
for f in $files; do
  case "$f" in
    platform/*|tests/*|*/tests/*|bench/*|fuzz/*|*_test.cpp|*_tests.cpp) continue ;;
  esac
  hits=$(grep -nE '#include *<(SDL[^>]*|unistd\.h|fcntl\.h|termios\.h|dirent\.h|sys/[^>]*|spawn\.h|signal\.h|csignal|fstream|filesystem|ctime|time\.h|chrono)>' "$f")
  if [ -n "$hits" ]; then
    echo "$f reaches the host outside platform/:"
    echo "$hits" | sed 's/^/    /'
    bad=1
  fi
done
[ $bad -eq 0 ] && echo "platform boundary: clean"
exit $bad
