#!/usr/bin/env bash
# Redraws the photograph and the icons into assets/ with the project's own
# generator (tools/assetgen), from a fresh build of the default preset.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target regenerate-assets
git status --short -- assets
