#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need, and the
# German locale a test parses numbers under; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ca-certificates python3 openssl
  libyaml-dev libtomlplusplus-dev nlohmann-json3-dev libfmt-dev
  libcurl4-openssl-dev libcairo2-dev libfreetype-dev libfontconfig-dev libtbb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmimalloc-dev
  qpdf poppler-utils locales acl
  unicode-data clang-format-14
  fonts-noto-cjk
  libgedcom-perl
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal mark is a comma, for the test that number parsing
# does not follow the locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "generating locale de_DE.UTF-8" >&2
  if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    $sudo sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  fi
  $sudo locale-gen
fi
