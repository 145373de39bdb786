#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program.
# Idempotent: it installs only what is missing and prints nothing when all is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n libqt6svg6
  qt6-qpa-plugins libgl-dev libxcb1-dev
  fonts-liberation2 fontconfig
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xauth xdotool x11-utils imagemagick librsvg2-bin openbox libx11-dev libxtst-dev
  xclip wmctrl tesseract-ocr tesseract-ocr-deu
  x11-xkb-utils ibus ibus-m17n dbus-daemon dbus-bin at-spi2-core python3-pyatspi orca
  qt6-wayland weston sway jq
  # mutter as a Wayland compositor nested in Xvfb: mesa's software renderer draws its output
  libgl1-mesa-dri dconf-gsettings-backend
  hyperfine valgrind
  # the window managers of the matrix test, and the D-Bus session they want
  xfwm4 metacity marco mate-settings-daemon-common mutter kwin-x11 kwin-style-breeze
  icewm fluxbox fvwm i3-wm dbus-x11
  appstream desktop-file-utils dpkg-dev file
  python3 g++-mingw-w64-x86-64-posix googletest wine64 wine fonts-wine nsis zip unzip
  libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3
  # the web page: its compiler (with binaryen's wasm-dis and wasm-opt and node-acorn, which the
  # build also runs itself), the browser its tests drive, brotli for the benchmark's sizes,
  # WebKitGTK's WebDriver for the benchmark's WebKit figures
  emscripten binaryen node-acorn chromium brotli webkit2gtk-driver
)
# Node and npm as the machine has them: Debian's only where there is no node at all (an image's
# own Node brings its own npm, which Debian's npm package would conflict with).
command -v node >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The web tests' driver, pinned by the committed lock; it drives Debian's chromium and downloads
# no browser of its own.
web_tests="$(dirname "$0")/../tests/web"
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
   [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
