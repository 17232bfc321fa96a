#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (a floating value
# converted to an integer type it does not fit included) and runs the whole test suite under
# them; exits non-zero on any failure, leak or undefined behaviour.
set -euo pipefail
source "$(dirname "$0")/check-build.sh"

export QT_QPA_PLATFORM=offscreen
cd "$check_build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
