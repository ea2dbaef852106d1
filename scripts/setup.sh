#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (when missing) and configures build/ with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libsqlite3-dev libxxhash-dev libssl-dev zlib1g-dev libgtest-dev libgmock-dev libcli11-dev
          qt6-base-dev qt6-svg-dev libgl-dev clang-format clang-tidy xvfb xauth xdotool fonts-dejavu-core adwaita-icon-theme
          python3 time tzdata libnotify-dev dbus-daemon
          desktop-file-utils appstream man-db groff-base systemd dpkg-dev file lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
