#!/usr/bin/env bash
# Builds build-san: the core library, its tests and the libFuzzer targets in
# one tree, with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# so the code is compiled once for both. -O1 keeps the sanitized tests fast
# and the reports exact. Without clang the tests are built with g++ and the
# fuzz targets are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
mkdir -p build-san
if ! command -v clang++ >/dev/null; then
  echo "== clang++ is not installed: the sanitized tests are built with g++, without the fuzz targets"
  bash tools/configure.sh build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
    -DNG_SANITIZE=ON -DNG_FUZZ=OFF -DNG_GUI=OFF -DNG_BENCH=OFF -DNG_PCH=OFF
  cmake --build build-san -j"$jobs" >/dev/null
  exit 0
fi
# The picture decoders instrumented as the program's own code is, so the
# picture target explores them; failing that, the system's libraries.
if prefix=$(bash tools/decoders.sh 2>build-san/decoders.log); then
  decoders=(-DPNG_LIBRARY_RELEASE="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"
    -DJPEG_LIBRARY_RELEASE="$prefix/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$prefix/include"
    -DGIF_LIBRARY="$prefix/lib/libgif.a" -DGIF_INCLUDE_DIR="$prefix/include")
else
  echo "== the picture decoders are not instrumented (see build-san/decoders.log)"
  decoders=(-UPNG_LIBRARY_RELEASE -UPNG_PNG_INCLUDE_DIR -UJPEG_LIBRARY_RELEASE -UJPEG_INCLUDE_DIR -UGIF_LIBRARY -UGIF_INCLUDE_DIR)
fi
CC=clang CXX=clang++ bash tools/configure.sh build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DNG_SANITIZE=ON -DNG_FUZZ=ON -DNG_GUI=OFF -DNG_BENCH=OFF "${decoders[@]}"
cmake --build build-san -j"$jobs" >/dev/null
