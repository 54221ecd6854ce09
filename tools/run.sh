#!/usr/bin/env bash
# Installs what building and running the program needs and is missing
# (tools/packages.d/run.txt: no test or packaging tool), builds the program
# alone with the release preset (no tests) and opens its window.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/install-deps.sh run
cmake --preset release
cmake --build --preset release --target ZentaphylFront
exec build/release/shell/ZentaphylFront "$@"
