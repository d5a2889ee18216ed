#!/usr/bin/env bash
# Installs the Debian packages given as arguments that are not installed yet.
# A name ending in ":i386" adds the i386 architecture first (wine32 needs it).
# Nothing is done, and nothing is downloaded, when all are present.
set -euo pipefail

missing=()
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo env DEBIAN_FRONTEND=noninteractive "$@"
    else
        echo "install-packages: need root to install: ${missing[*]}" >&2
        exit 1
    fi
}

export DEBIAN_FRONTEND=noninteractive
for package in "${missing[@]}"; do
    if [[ "$package" == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        run_as_root dpkg --add-architecture i386
        break
    fi
done
echo "install-packages: installing ${missing[*]}" >&2
run_as_root apt-get update -q
run_as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
