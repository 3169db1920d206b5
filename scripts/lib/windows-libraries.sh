#!/usr/bin/env bash
# Builds the libraries of the `windows` preset from Debian's source packages with MinGW-w64, and prints the folder
# that holds them. The result is cached outside the checkout, so only the first call takes minutes. Needs no root.
set -euo pipefail

# Raise this after changing a recipe, so that every cache is built anew.
readonly revision=1
readonly cache=${TESSOLAR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessolar}
readonly prefix=$cache/windows-libraries-$revision
readonly work=$prefix.work
readonly host=x86_64-w64-mingw32
readonly jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# apt with lists and sources of our own: the machine may have no deb-src line, and we may not be root.
private_apt() {
    apt-get -o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=- \
        -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache" \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

# Source packages come from the mirror that the machine takes its binary packages from.
fetch_source_index() {
    local suite mirror
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' \
        'Created-By: Packages' "Release: $suite" 'Component: main' | sed -n 1p)
    [[ -n $mirror ]] || { echo "apt knows no mirror for $suite." && return 1; }
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
        >"$work/apt/sources.list"
    private_apt update --error-on=any
}

# Unpacks a source package and changes into its folder.
enter_source() {
    rm -rf "${work:?}/$1"
    mkdir "$work/$1"
    cd "$work/$1"
    private_apt source --only-source "$1"
    cd ./*/
}

cmake_install() {
    cmake -S . -B out -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$host-gcc-posix" -DCMAKE_CXX_COMPILER="$host-g++-posix" \
        -DCMAKE_RC_COMPILER="$host-windres" -DCMAKE_FIND_ROOT_PATH="/usr/$host" \
        -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "$@"
    cmake --build out -j "$jobs" --target install
}

build_openssl() {
    enter_source openssl
    CC=gcc-posix ./Configure mingw64 no-shared no-tests no-module no-legacy no-engine \
        --cross-compile-prefix="$host-" --prefix="$prefix" --libdir=lib
    make -j "$jobs" build_libs
    make install_dev
}

build_curl() {
    enter_source curl
    cmake_install -DHTTP_ONLY=ON -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF \
        -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=ON -DCURL_ZLIB=OFF -DENABLE_UNICODE=ON \
        -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF
}

build_pcre2() {
    enter_source pcre2
    cmake_install -DPCRE2_BUILD_TESTS=OFF -DPCRE2_BUILD_PCRE2GREP=OFF
}

build_libunistring() {
    enter_source libunistring
    ./configure --host="$host" CC="$host-gcc-posix" --prefix="$prefix" --disable-shared
    # Debian's patches touch the Automake inputs, and the generators that would then run are not needed.
    make -C lib -j "$jobs" ACLOCAL=: AUTOCONF=: AUTOMAKE=: AUTOHEADER=:
    make -C lib install ACLOCAL=: AUTOCONF=: AUTOMAKE=: AUTOHEADER=:
    # A cross build cannot try out <stdint.h>, and so installs a substitute whose macros break std::uint8_t.
    echo '#include <stdint.h>' >"$prefix/include/unistring/stdint.h"
}

build_googletest() {
    enter_source googletest
    cmake_install
}

# Split into header and library as Debian ships it, so that tests include the same thing on both systems.
build_httplib() {
    enter_source cpp-httplib
    python3 ./split.py --out out
    "$host-g++-posix" -std=c++17 -O1 -DCPPHTTPLIB_OPENSSL_SUPPORT -I "$prefix/include" -c out/httplib.cc -o httplib.o
    "$host-ar" rcs "$prefix/lib/libcpp-httplib.a" httplib.o
    cp out/httplib.h "$prefix/include"
}

# The header-only libraries are the machine's own. Naming /usr/include itself would bring in Linux's C library.
build_headers() {
    local name
    for name in fmt asio asio.hpp nlohmann; do
        [[ -e /usr/include/$name ]] || { echo "/usr/include/$name is not installed." && return 1; }
        ln -sfn "/usr/include/$name" "$prefix/include/$name"
    done
}

# Runs a function with its output in a log, of which only the end is shown, and only when it fails.
logged() {
    local log=$work/$1.log
    ("$1") >"$log" 2>&1 &
    wait $! || { tail -n 40 "$log" && echo "$1 failed; the whole output is in $log" && return 1; } >&2
}

# Builds the named libraries in turn, skipping those that an interrupted call has finished.
build() {
    local name
    for name in "$@"; do
        [[ -e $work/$name.done ]] && continue
        echo "Building $name for Windows" >&2
        logged "build_$name"
        touch "$work/$name.done"
    done
}

# Configuring uses one core for a long time, so three queues run side by side.
build_all() {
    local queues=() queue failed=0
    mkdir -p "$work" "$prefix/include" "$prefix/lib"
    logged fetch_source_index
    build openssl httplib & queues+=($!)
    build libunistring headers & queues+=($!)
    build curl pcre2 googletest & queues+=($!)
    for queue in "${queues[@]}"; do wait "$queue" || failed=1; done
    return $failed
}

mkdir -p "$cache"
exec {lock}>"$prefix.lock"
flock "$lock"
if [[ ! -e $prefix/complete ]]; then
    build_all
    touch "$prefix/complete"
    rm -rf "$work"
fi
echo "$prefix"
