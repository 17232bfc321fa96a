#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the viewer need; quick when all are there.
# With --checks also the compiler and runtimes of the sanitizer and fuzzing builds.
set -euo pipefail

packages=(
  g++ cmake ninja-build
  qt6-base-dev
  fonts-liberation2 fontconfig
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth procps
  poppler-utils
)
if [ "${1:-}" = "--checks" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
