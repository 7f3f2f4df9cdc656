#!/usr/bin/env bash
# expect_host_call_check.sh SOURCE_DIR WORK_DIR GENERATOR CXX violations|lookalikes
#
# Builds host_call_sample with the suite's host call check. The violations must stop the build,
# each call named; the lookalikes must build.
set -u
source_dir="$1" work="$2" generator="$3" cxx="$4" sample="$5"
rm -rf "$work"
cmake -S "$source_dir/tests/house_rules/host_call_sample" -B "$work" -G "$generator" \
  -DCMAKE_CXX_COMPILER="$cxx" -DQUILLDEX_SOURCE_DIR="$source_dir" -DSAMPLE="$sample" \
  >"$work.configure.log" 2>&1 || { cat "$work.configure.log"; exit 2; }
output=$(cmake --build "$work" 2>&1)
built=$?
if [ "$sample" = lookalikes ]; then
  [ $built -eq 0 ] && { echo "lookalikes build"; exit 0; }
  echo "$output"
  echo "the lookalikes did not build"
  exit 1
fi
[ $built -ne 0 ] || { echo "$output"; echo "a library calling the host built"; exit 1; }
missing=0
expect() {
  grep -qF "calls the host: $1" <<<"$output" || { echo "not named: $1"; missing=1; }
}
for call in fopen getenv system time open popen remove rename exit 'std::cout'; do
  expect "$call (use"
done
expect 'std::filesystem::'
expect 'std::basic_ifstream<'
expect 'std::chrono::_V2::system_clock::now()'
[ $missing -eq 0 ] && echo "every host call stopped the build" || echo "$output"
exit $missing
