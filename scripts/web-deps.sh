#!/usr/bin/env bash
# Builds the game's C and C++ libraries for WebAssembly from Debian's own
# source packages (emscripten's ports would download them from elsewhere).
# The result is cached by the compiler's and the sources' versions, so it is
# built once; prints the install prefix on its last line.
#
#   scripts/web-deps.sh            # build what is missing, print the prefix
#
# Cache: $TR_WEB_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/tarmac-run/web-deps.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${TR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarmac-run/web-deps}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
mkdir -p "$cache"

# A private APT configuration: the machine's own sources stay as they are;
# this one only adds Debian's deb-src lines for apt-get source.
apt_dir=$cache/apt
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat >"$apt_dir/sources.list" <<EOF
deb-src http://deb.debian.org/debian $codename main
deb-src http://deb.debian.org/debian $codename-updates main
deb-src http://deb.debian.org/debian-security $codename-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
if ! ls "$apt_dir"/lists/*Sources* >/dev/null 2>&1; then
  echo "web-deps: reading Debian's source lists" >&2
  apt-get "${apt_opts[@]}" update -qq >&2
fi

packages=(libsdl2 bullet sqlite3 freetype harfbuzz libsdl2-ttf fribidi)
key="emcc-$(emcc -dumpversion)"
for p in "${packages[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { echo "web-deps: no source package $p" >&2; exit 1; }
  key="$key $p=$v"
done
key="$key $(sha256sum "$here/web-deps.sh" | cut -c1-12)"
id=$(echo "$key" | sha256sum | cut -c1-16)
prefix=$cache/$id
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building $key" >&2
work=$cache/work-$id
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
for p in "${packages[@]}"; do
  apt-get "${apt_opts[@]}" source -qq "$p" >/dev/null 2>&1 || apt-get "${apt_opts[@]}" source "$p" >&2
done
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
cflags="-O2"
cm=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags")

echo "web-deps: SDL2" >&2
"${cm[@]}" -S "$(srcdir libsdl2)" -B b-sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
cmake --build b-sdl2 -j "$jobs" >/dev/null && cmake --install b-sdl2 >/dev/null

echo "web-deps: Bullet" >&2
"${cm[@]}" -S "$(srcdir bullet)" -B b-bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF >/dev/null
cmake --build b-bullet -j "$jobs" >/dev/null && cmake --install b-bullet >/dev/null

echo "web-deps: FreeType" >&2
"${cm[@]}" -S "$(srcdir freetype)" -B b-freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
cmake --build b-freetype -j "$jobs" >/dev/null && cmake --install b-freetype >/dev/null

# HarfBuzz and SDL2_ttf are one translation unit each.
echo "web-deps: HarfBuzz" >&2
hb=$(srcdir harfbuzz)
em++ $cflags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -I"$prefix/include/freetype2" \
  -c "$hb/src/harfbuzz.cc" -o harfbuzz.o
emar rcs "$prefix/lib/libharfbuzz.a" harfbuzz.o
mkdir -p "$prefix/include/harfbuzz"
cp "$hb"/src/hb*.h "$prefix/include/harfbuzz/"

echo "web-deps: SDL2_ttf" >&2
ttf=$(srcdir libsdl2-ttf)
emcc $cflags -DTTF_USE_HARFBUZZ=1 -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
  -I"$prefix/include/harfbuzz" -c "$ttf/SDL_ttf.c" -o SDL_ttf.o
emar rcs "$prefix/lib/libSDL2_ttf.a" SDL_ttf.o
cp "$ttf/SDL_ttf.h" "$prefix/include/SDL2/"

# FriBidi's tarball carries its generated Unicode tables; only the
# configure-made header is written here (its autotools do not know
# emscripten).
echo "web-deps: FriBidi" >&2
fb=$(srcdir fribidi)
fbv=${fb##*/fribidi-}
IFS=. read -r fb_major fb_minor fb_micro <<<"$fbv"
sed -e "s/@PACKAGE@/fribidi/;s/@PACKAGE_NAME@/GNU FriBidi/;s/@PACKAGE_BUGREPORT@//;s/@FRIBIDI_VERSION@/$fbv/" \
  -e "s/@FRIBIDI_MAJOR_VERSION@/$fb_major/;s/@FRIBIDI_MINOR_VERSION@/$fb_minor/;s/@FRIBIDI_MICRO_VERSION@/$fb_micro/" \
  -e "s/@FRIBIDI_INTERFACE_VERSION@/4/g;s/@SIZEOF_INT@/4/;s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
  -e "s/@configure_input@/written by scripts\/web-deps.sh/" "$fb/lib/fribidi-config.h.in" >"$fb/lib/fribidi-config.h"
mkdir -p fribidi-o
for c in "$fb"/lib/*.c; do
  o=fribidi-o/$(basename "$c" .c).o
  emcc $cflags -DHAVE_STDLIB_H=1 -DHAVE_STRING_H=1 -DHAVE_STRINGIZE=1 -DFRIBIDI_LIB_STATIC -I"$fb/lib" \
    -Wno-enum-conversion -c "$c" -o "$o"
done
emar rcs "$prefix/lib/libfribidi.a" fribidi-o/*.o
mkdir -p "$prefix/include/fribidi"
cp "$fb"/lib/fribidi*.h "$prefix/include/fribidi/"

# SQLite's source tree makes its single-file amalgamation with tclsh.
echo "web-deps: SQLite" >&2
sq=$(srcdir sqlite3)
mkdir -p b-sqlite
(cd b-sqlite && "$sq/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c b-sqlite/sqlite3.c -o sqlite3.o
emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
cp b-sqlite/sqlite3.h "$prefix/include/"

echo "$key" >"$prefix/.done"
rm -rf "$work"
echo "$prefix"
