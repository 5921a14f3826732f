#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, as a user would, and checks what a host and a
# technician get there: the SONAME, the command printing the sample with no environment set, and
# examples/embed.c built as C through pkg-config and through find_package, run against it.
#   install_test.sh BUILD_DIR SOURCE_DIR CMAKE CC [SANITIZER_FLAGS]
set -euo pipefail
build=$1 source=$2 cmake=$3 cc=$4 sanitize=${5:-}
prefix=$(mktemp -d /tmp/kdsprint-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix/usr" >/dev/null
libdir=$(dirname "$(find "$prefix/usr" -name libkdsprint.so.0 | head -1)")
[ -n "$libdir" ] || fail "no libkdsprint.so.0 installed"
for f in bin/kdsprint include/kdsprint.h include/dtblib.h share/man/man1/kdsprint.1.gz; do
    [ -e "$prefix/usr/$f" ] || fail "$f is not installed"
done
for f in libkdsprint.so libkdsprint.so.0.1.0 libdtblib.so liblangtab.so pkgconfig/kdsprint.pc \
         cmake/kdsprint/kdsprintConfig.cmake cmake/kdsprint/kdsprintConfigVersion.cmake; do
    [ -e "$libdir/$f" ] || fail "$libdir/$f is not installed"
done
objdump -p "$libdir/libkdsprint.so.0.1.0" | grep -q 'SONAME *libkdsprint\.so\.0$' || fail "SONAME is not libkdsprint.so.0"
# The stand-ins are real files under the unversioned sonames the library imports.
for f in libdtblib.so liblangtab.so; do
    if [ ! -f "$libdir/$f" ] || [ -L "$libdir/$f" ]; then fail "$f is not a real file"; fi
done

# The installed command finds its libraries by itself (the sanitizer runtime needs no path either).
env -i ASAN_OPTIONS="${ASAN_OPTIONS:-}" "$prefix/usr/bin/kdsprint" print --codepage "$source/examples/sample.kds" \
    -o "$prefix/printout.txt" || fail "the installed kdsprint does not print the sample"
cmp "$prefix/printout.txt" "$source/tests/golden/sample.txt" || fail "the installed kdsprint prints other bytes"

run_embed() {  # $1 the program, $2 what built it
    mkdir -p "$prefix/out-$2"
    "$1" "$source/examples/sample.kds" "$source/examples/sample-changed.kds" "$prefix/out-$2" \
        || fail "embed built through $2 failed"
}

# pkg-config: the compile and link line of the README.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
read -r -a pc_flags <<<"$(pkg-config --cflags --libs kdsprint)"
# shellcheck disable=SC2086 # the sanitizer flags are words
"$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror $sanitize "$source/examples/embed.c" "${pc_flags[@]}" \
    -Wl,-rpath,"$(pkg-config --variable=libdir kdsprint)" -o "$prefix/embed-pc"
run_embed "$prefix/embed-pc" pkg-config

# find_package(kdsprint CONFIG), as examples/CMakeLists.txt does.
"$cmake" -S "$source/examples" -B "$prefix/build-embed" -DCMAKE_PREFIX_PATH="$prefix/usr" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="-Wall -Wextra -Wpedantic -Werror $sanitize" >/dev/null
"$cmake" --build "$prefix/build-embed" >/dev/null
run_embed "$prefix/build-embed/embed" find_package
echo "installed tree in order: pkg-config and find_package builds of embed.c pass"
