# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by run.sh (the build's and the run's only) and test.sh (the tests' too).

# Building and running the programs.
filtrac_packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libtomlplusplus-dev libcli11-dev qt6-serialport-dev
  fonts-liberation
)

# The tests, the benchmarks and their checks of the installed files and the package.
filtrac_test_packages=(
  libgtest-dev libgmock-dev libpolyclipping-dev
  python3 clang-format fonts-dejavu-core locales xvfb xauth
  librsvg2-bin desktop-file-utils appstream man-db shared-mime-info dpkg-dev
  linuxcnc-uspace
)

# What the scripts that drive a built window under Xvfb need (make-screenshot.sh,
# screenshot-aile.sh, screenshot-machine.sh, try-aile.sh).
filtrac_screenshot_packages=(xvfb xdotool imagemagick fonts-liberation)

# What scripts/try-package.sh needs besides those: the package tools, strace for the files the
# installed editor opens, gio for the file type the desktop gives the sample project.
filtrac_try_package_packages=(dpkg-dev strace libglib2.0-bin)

# What fuzz/fuzz.sh needs besides the build's: Clang and its libFuzzer and sanitizer runtimes.
filtrac_fuzz_packages=(clang libclang-rt-14-dev)

# Installs the given packages, or the build's and the tests' when none is given.
filtrac_install_missing() {
  local missing=()
  [ $# -eq 0 ] && set -- "${filtrac_packages[@]}" "${filtrac_test_packages[@]}"
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into the given folder, with extra CMake arguments after it.
filtrac_build() {
  local dir=$1
  shift
  cmake -S "$filtrac_root" -B "$dir" -DFILTRAC_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
