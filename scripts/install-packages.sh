#!/usr/bin/env bash
# Installs the named Debian packages that are missing (with sudo when not
# root): scripts/install-packages.sh PACKAGE...
# npm counts as there when the command is: a Node.js from another source
# (NodeSource's, say) carries its own npm, and Debian's npm package then
# conflicts with it.
set -euo pipefail
missing=()
for p in "$@"; do
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
