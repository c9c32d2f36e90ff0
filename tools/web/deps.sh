#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from Debian's source packages: zlib,
# libpng, FreeType, SDL2 (its browser back end), SDL2_image (PNG), SDL2_ttf, Box2D and OpenSSL's
# libcrypto (no assembly, no threads). They go into a cache folder named by the sources'
# versions, outside the checkout, so a later build on the same machine reuses them. Prints the
# folder (the CMake prefix) on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
jobs=${TOVARA_WEB_JOBS:-4}
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf box2d openssl)
versions=""
for p in "${packages[@]}"; do
  v=$(apt-cache showsrc "$p" | awk '/^Version:/ { print $2 }' | sort -V | tail -1)
  [[ -n "$v" ]] || { echo "deps: no source package $p (run tools/web/setup.sh)" >&2; exit 1; }
  versions+="$p=$v "
done
emver=$(dpkg-query -W -f='${Version}' emscripten)
key=$(printf '%s emscripten=%s recipe=%s' "$versions" "$emver" "$(sha1sum <"$here/deps.sh")" | sha1sum | cut -c1-12)
prefix="$web_cache_root/deps-$key"
if [[ -f "$prefix/.complete" ]]; then
  echo "deps: reusing $prefix" >&2
  echo "$prefix"
  exit 0
fi
echo "deps: building into $prefix ($versions)" >&2
start=$(date +%s)
work="$web_cache_root/src-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
for p in "${packages[@]}"; do
  mkdir "$p"
  (cd "$p" && apt-get source -qq --download-only "$p" >/dev/null 2>&1 && dpkg-source -x --no-check ./*.dsc src >/dev/null)
done
log="$work/build.log"
step() { echo "deps: $1" >&2; }
cmake_dep() { # name source-dir cmake-args...
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$work/build-$name" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$name" >>"$log" 2>&1
}
fail() { echo "deps: building $1 failed; the end of $log:" >&2; tail -30 "$log" >&2; exit 1; }

step zlib
(cd "$work/zlib/src" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" >>"$log" 2>&1 &&
  emmake make -j "$jobs" libz.a >>"$log" 2>&1 && emmake make install >>"$log" 2>&1) || fail zlib
step libpng
cmake_dep png "$work/libpng1.6/src" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" || fail libpng
step freetype
cmake_dep freetype "$work/freetype/src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  || fail freetype
step SDL2
cmake_dep sdl2 "$work/libsdl2/src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF || fail SDL2
step SDL2_image
cmake_dep sdl2image "$work/libsdl2-image/src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" || fail SDL2_image
step SDL2_ttf
cmake_dep sdl2ttf "$work/libsdl2-ttf/src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" || fail SDL2_ttf
step Box2D
cmake_dep box2d "$work/box2d/src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF || fail Box2D
step "OpenSSL (libcrypto)"
(
  cd "$work/openssl/src" &&
  # A 32-bit generic target: no assembly, no threads, no shared objects or loadable modules (the
  # legacy provider, which has single DES, is then built into libcrypto).
  emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-module no-engine no-tests \
    no-sock no-ui-console no-afalgeng no-async no-secure-memory \
    --prefix="$prefix" --libdir=lib --openssldir="$prefix/ssl" CC=emcc AR=emar RANLIB=emranlib \
    CFLAGS="-O2" >>"$log" 2>&1 &&
    emmake make CROSS_COMPILE= -j "$jobs" build_libs >>"$log" 2>&1 &&
    emmake make CROSS_COMPILE= install_dev >>"$log" 2>&1
) || fail OpenSSL
step "nlohmann-json (headers)"
cp -r /usr/include/nlohmann "$prefix/include/"
touch "$prefix/.complete"
rm -rf "$work"
echo "deps: built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
