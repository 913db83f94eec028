#!/usr/bin/env bash
# Builds the picture decoders the program links (libpng, libjpeg-turbo,
# giflib) from Debian's own sources of the installed versions, instrumented
# for the fuzzer. The fuzz targets then reach the decoders' code instead of
# stopping at an uninstrumented library. Like the packages tools/setup.sh
# installs, they are built once per machine: into the user's cache folder
# (build-san/decoders when it cannot be written), under a name made of the
# versions and the flags, and renamed into place only once complete.
# Prints the prefix on success; on any failure says why on stderr, prints
# nothing and the fuzz build uses the system's libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD/build-san/decoders
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
versions=$(dpkg-query -W -f='${Version}' libpng-dev libjpeg62-turbo-dev libgif-dev | tr -c 'A-Za-z0-9.\n' _ | tr -d '\n')
key="$versions-$( (echo "$flags"; clang --version | head -1) | cksum | cut -d' ' -f1)"
cache=${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/setchatik
if mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ]; then
  prefix=$cache/decoders-$key
else
  prefix=$top/prefix-$key
fi
if [ -e "$prefix/.built" ]; then echo "$prefix"; exit 0; fi
building=$(dirname "$prefix")/.decoders-new-$$
trap 'rm -rf "$building"' EXIT
rm -rf "$top"
mkdir -p "$top/apt/lists/partial" "$top/src" "$building/include" "$building/lib"

# Source lines for the suites the machine installs from, read from its own lists.
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    awk '/^URIs:/ { sub(/^URIs: */, ""); uri = $0 }
         /^Suites:/ { sub(/^Suites: */, ""); n = split($0, s, " "); for (i = 1; i <= n; i++) print "deb-src " uri " " s[i] " main" }' "$f"
  done
  grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed 's/^deb /deb-src /' || true
} >"$top/apt/sources.list"
apt_opts=(-o Dir::Etc::SourceList="$top/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$top/apt/lists" -o Debug::NoLocking=1 -qq)
cd "$top/src"
timeout 300 apt-get "${apt_opts[@]}" update >&2
# Only the upstream tarballs are needed; a missing Debian patch file is no reason to stop.
timeout 300 apt-get "${apt_opts[@]}" --download-only source libpng1.6 libjpeg-turbo giflib >&2 || true
for p in libpng1.6 libjpeg-turbo giflib; do
  tarball=$(ls ${p}_*.orig.tar.* 2>/dev/null | head -1)
  [ -n "$tarball" ] || { echo "decoders: no source of $p" >&2; exit 1; }
  mkdir -p "$p" && tar -xf "$tarball" -C "$p" --strip-components=1
done

cd "$top/src/libpng1.6"
cp scripts/pnglibconf.h.prebuilt pnglibconf.h
# The files at once: compiled one by one they left a processor idle.
pids=()
for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do
  clang $flags -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0 -I. -c "$f.c" -o "$f.o" >&2 & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
ar rcs "$building/lib/libpng16.a" ./*.o
cp png.h pngconf.h pnglibconf.h "$building/include/"

cd "$top/src/giflib"
pids=()
for f in dgif_lib egif_lib gifalloc gif_err gif_hash openbsd-reallocarray; do
  clang $flags -I. -c "$f.c" -o "$f.o" >&2 & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
ar rcs "$building/lib/libgif.a" ./*.o
cp gif_lib.h "$building/include/"

cd "$top/src/libjpeg-turbo"
CC=clang cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=$flags" -DENABLE_SHARED=OFF \
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_PREFIX="$building" -DCMAKE_INSTALL_LIBDIR=lib >&2
cmake --build build -j"$(nproc)" --target jpeg-static >&2
cp build/libjpeg.a "$building/lib/"
cp jpeglib.h jmorecfg.h jerror.h build/jconfig.h "$building/include/"

touch "$building/.built"
rm -rf "$prefix"
mv "$building" "$prefix"
echo "$prefix"
