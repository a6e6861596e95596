#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ca-certificates python3 openssl
  libyaml-dev libtomlplusplus-dev nlohmann-json3-dev libfmt-dev
  libcurl4-openssl-dev libcairo2-dev libfreetype-dev libfontconfig-dev libtbb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmimalloc-dev
  qpdf poppler-utils
  unicode-data clang-format-14
  fonts-noto-cjk
  libgedcom-perl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
