#!/usr/bin/env bash
# Builds and starts the board editor in the folder of the shipped content
# (default.pix and the sample boards under dat/), installing what it needs
# first. Arguments go to quoboard, e.g. a board name:
# scripts/run-quoboard.sh level1
set -euo pipefail
exec bash "$(dirname "$0")/run-editor.sh" quoboard "$@"
