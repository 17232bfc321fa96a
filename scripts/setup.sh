#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the viewer need; quick when all are there.
# With --tests also the fonts the tests are run over (fonts without Latin letters, bitmap, Type 1
# and OpenType fonts, symbol fonts); with --checks those and the compiler and runtimes of the
# sanitizer and fuzzing builds.
set -euo pipefail

packages=(
  g++ cmake ninja-build
  qt6-base-dev
  fonts-liberation2 fontconfig
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth procps
  poppler-utils
)
test_fonts=(
  fonts-droid-fallback fonts-urw-base35 fonts-terminus-otb fonts-cantarell fonts-inter
  fonts-linuxlibertine fonts-ebgaramond fonts-stix
)
case "${1:-}" in
  --tests) packages+=("${test_fonts[@]}") ;;
  --checks) packages+=("${test_fonts[@]}" clang libclang-rt-14-dev) ;;
  "") ;;
  *) echo "setup: unknown option $1" >&2; exit 2 ;;
esac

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
