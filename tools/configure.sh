#!/usr/bin/env bash
# Configures a build tree: tools/configure.sh TREE [cmake options...].
# Ninja when it is installed (it keeps both processors busy to the last
# file), unless the tree was made with another generator, which CMake
# cannot change in place.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$1
shift
generator=()
if [ -f "$tree/CMakeCache.txt" ]; then
  made=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$tree/CMakeCache.txt")
  generator=(-G "$made")
elif command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake "${generator[@]}" -S . -B "$tree" "$@" >/dev/null
