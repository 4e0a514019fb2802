#!/usr/bin/env bash
# sign_release.sh KEY.pem BUILD EXECUTABLE: prints the release note that
# zorbitupdate checks ("zorbit.sig", published beside the executable in the
# update folder), signed with the Ed25519 private key KEY.pem (PEM, as
# `openssl genpkey -algorithm ed25519` writes it).
set -euo pipefail
key=$1 build=$2 exe=$3
[[ $build =~ ^[0-9]{1,9}(\.[0-9]{1,9})?$ ]] || { echo "build must be digits with an optional fraction" >&2; exit 1; }
length=$(stat -c %s "$exe")
sha=$(sha256sum "$exe" | cut -d' ' -f1)
values=$(printf 'build=%s\nlength=%s\nsha256=%s\n' "$build" "$length" "$sha")
# Ed25519 signs in one pass, so openssl wants the text as a file, not a pipe.
text=$(mktemp)
trap 'rm -f "$text"' EXIT
printf 'zorbitupdate release\nfile=%s\n%s\n' "$(basename "$exe")" "$values" > "$text"
signature=$(openssl pkeyutl -sign -inkey "$key" -rawin -in "$text" | od -An -v -tx1 | tr -d ' \n')
printf '%s\nsignature=%s\n' "$values" "$signature"
