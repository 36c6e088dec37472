#!/usr/bin/env bash
# Installs every Debian package the client, its tests and its tools need.
# Safe to run again: apt-get only adds what is missing.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-webengine-dev
  qt6-l10n-tools libqt6opengl6-dev qt6-image-formats-plugins
  # Qt's GStreamer media backend (libqt6multimedia6) captures from a camera
  # through these plugins (v4l2src, video conversion).
  libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev
  openssl
  microsocks
  # A virtual X display for the tests that run on one, and real input
  # through the X server for them.
  xvfb xauth xdotool
  # Shows tools/run.sh's virtual display on a machine with none.
  x11vnc
  fonts-wqy-microhei fonts-dejavu-core
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi
