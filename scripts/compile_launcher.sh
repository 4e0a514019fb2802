#!/usr/bin/env bash
# compile_launcher.sh CCACHE COMPILER ARGS...: the build's compiler launcher.
# Runs the compile through ccache. When the compile writes a precompiled
# header, it also writes "<header>.sum" beside it, which ccache hashes instead
# of the header itself (CCACHE_PCH_EXTSUM, set by build.sh).
#
# Why: clang's precompiled header records the absolute paths of the clone it
# was built in, so every object built on it would miss the cache in a clone
# in another folder. The checksum covers what decides the header's contents
# without those folders: the compiler's version, its arguments and every
# header it read, each named relative to CCACHE_BASEDIR and hashed by
# content. An edited header, flag or compiler gives a new checksum.
set -u
export LC_ALL=C
ccache=$1; shift

# ccache makes the paths of the options it knows relative, but hashes what
# follows -Xclang as it stands; clang's precompiled header is named there
# (-Xclang -include-pch -Xclang /clone/build/...). Such paths inside the
# working folder are passed relative to it, so they read the same in every
# clone. Not when the header itself is made (-emit-pch): clang's header
# names the files it was made from by absolute path and fails to load where
# they are missing, so a header made in one clone must never be taken from
# the cache for another; its absolute paths keep it apart.
emit=0
for a in "$@"; do [ "$a" = -emit-pch ] && emit=1; done
args=() out= dep= header=0 prev=
for a in "$@"; do
  case $prev in
    -o) out=$a ;;
    -MF) dep=$a ;;
    -Xclang) [ "$emit" = 0 ] && [[ $a == "$PWD"/* ]] && a=${a#"$PWD"/} ;;
  esac
  [ "$prev" = -x ] && [ "$a" = c++-header ] && header=1
  args+=("$a")
  prev=$a
done
set -- "${args[@]}"

if [ "$header" = 0 ] || [ -z "$out" ]; then
  exec "$ccache" "$@"
fi

# A failed compile must not leave an old checksum beside a new header.
rm -f "$out.sum"
"$ccache" "$@" || exit
# Without the list of headers read, no honest checksum can be written: then
# ccache hashes the header itself, which is correct, only slower to reuse.
[ -n "$dep" ] && [ -f "$dep" ] || exit 0

base=${CCACHE_BASEDIR:-}
base=${base%/}
{
  "$1" --version
  for a in "$@"; do
    [ -n "$base" ] && a=${a//"$base"/}
    printf '%s\n' "$a"
  done
  # The dependency file lists "target: header header \" over many lines,
  # relative or absolute as the compiler or ccache wrote it.
  tr -s ' \\' '\n\n' <"$dep" | sed -e '1d' -e '/^$/d' |
    xargs -r -d '\n' realpath -s -m | sort -u |
    xargs -r -d '\n' sha256sum | sed -e "s|  ${base:-//}/|  |"
} | sha256sum >"$out.sum.tmp" && mv -f "$out.sum.tmp" "$out.sum"
exit 0
