#!/usr/bin/env bash
# Installs what building and running need, builds the program and starts it in demo/, a
# working directory of its own that holds the samples (see prepare_demo.sh). Arguments go to
# the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build -DQV_TESTS=OFF -DQV_BENCH=OFF -DQV_WERROR=OFF
bash scripts/prepare_demo.sh demo
cd demo
exec ../build/quorvantixel "$@"
