#!/usr/bin/env bash
# Dravik's one entry point: installs what is missing, builds, runs, tests, benchmarks, fuzzes.
#   ./make.sh build      release build into build/
#   ./make.sh run        build, then start the desktop program
#   ./make.sh package    release build, then the Debian package build/dravik_<version>_<arch>.deb
#   ./make.sh screenshots  the manual's screenshots of the real program under Xvfb (doc/manual/images/)
#   ./make.sh look [DIR]   the test build's windows in four languages, two font sizes and a dark
#                        palette, as PNG files in DIR (default build-asan/look/)
#   ./make.sh test       AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/, all tests
#                        (the package's checks need ./make.sh package first; they skip without it)
#   ./make.sh tsan       ThreadSanitizer build in build-tsan/, the tests of the link's threads
#   ./make.sh bench      benchmarks (release build in build-bench/)
#   ./make.sh fuzz [S]   every fuzz target for S seconds each (default 60), clang build in build-fuzz/
set -euo pipefail
cd "$(dirname "$0")"

JOBS=$(nproc 2>/dev/null || echo 2)

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config dpkg-dev
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libhidapi-dev libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev
  fonts-dejavu-core fonts-liberation2 fonts-noto-core fonts-wqy-microhei)
# The package's checks: lintian, the launcher and metadata validators, the manual pages' renderer.
# dbus-x11 is on every desktop: the tests must hold on a machine that has its D-Bus autolaunch.
# openbox and x11-utils (xprop): the desktop tests also run under a real window manager.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev xvfb xdotool x11-apps x11-utils netpbm openbox
  lintian desktop-file-utils appstream man-db groff-base dbus-x11)
# CPack's Debian generator computes the dependencies with dpkg-shlibdeps and strips with binutils.
PACKAGE_PACKAGES=(dpkg-dev binutils file)
SCREENSHOT_PACKAGES=(xvfb xdotool x11-apps x11-utils netpbm openbox)
# The look check's screenshots: under openbox, with qt6ct giving the font size and a dark palette.
LOOK_PACKAGES=(xvfb xdotool x11-apps x11-utils netpbm openbox qt6ct)
BENCH_PACKAGES=(libbenchmark-dev)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # A desktop's automatic updates may hold the package manager's lock for a while.
  local lock=(-o DPkg::Lock::Timeout=300)
  echo "(should another package manager hold the lock, such as automatic updates, this waits up to 5 minutes for it)"
  $sudo apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# A compiler cache, where one is installed, makes rebuilds of other trees cheap.
LAUNCHER=()
command -v ccache >/dev/null 2>&1 && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${LAUNCHER[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

build_release() {
  ensure_packages "${BUILD_PACKAGES[@]}"
  # Built with Debian's hardening flags, as a package of the distribution would be.
  local cxxflags ldflags
  cxxflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
  ldflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
  configure_and_build build -DCMAKE_BUILD_TYPE=Release -DDRAVIK_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
}

case "${1:-build}" in
  build)
    build_release
    ;;
  run)
    # The editor needs a desktop; say so before building, rather than let Qt abort.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display here (DISPLAY and WAYLAND_DISPLAY are unset): the editor needs a desktop; use the command-line companion instead: ./make.sh build && build/dravikctl --help" >&2
      exit 1
    fi
    build_release
    if [ -x build/dravik ]; then
      exec build/dravik
    fi
    echo "The desktop program is not built yet; here is the command-line companion:"
    exec build/dravikctl --help
    ;;
  package)
    build_release
    ensure_packages "${PACKAGE_PACKAGES[@]}"
    rm -f build/dravik_*.deb
    (cd build && cpack -G DEB >/dev/null)
    ls build/dravik_*.deb
    ;;
  screenshots)
    build_release
    ensure_packages "${SCREENSHOT_PACKAGES[@]}"
    tools/screenshots.sh build doc/manual/images
    ;;
  look)
    ensure_packages "${LOOK_PACKAGES[@]}"
    tools/screenshots build-asan/dravik "${2:-build-asan/look}"
    ;;
  test)
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # DRAVIK_CHECK_BENCH=1 (CI) builds the benchmarks in this tree too, without running them, so an
    # interface change that breaks one is caught.
    bench=OFF
    if [ "${DRAVIK_CHECK_BENCH:-0}" = 1 ]; then
      ensure_packages "${BENCH_PACKAGES[@]}"
      bench=ON
    fi
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DDRAVIK_TESTS=ON -DDRAVIK_BENCH="$bench" \
      -DDRAVIK_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
    ctest --test-dir build-asan --output-on-failure -j "$JOBS"
    ;;
  tsan)
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    cmake -S . -B build-tsan -G Ninja "${LAUNCHER[@]}" -DCMAKE_BUILD_TYPE=Debug -DDRAVIK_TESTS=ON \
      -DDRAVIK_SANITIZE=thread -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
    # The tests that run the link's threads: the link, the command machines and the editor's card
    # tests. The others run under AddressSanitizer only.
    cmake --build build-tsan -j "$JOBS" --target test_link test_commands test_ui
    ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -L "^(link|commands)$"
    ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -L "^ui$" \
      -R "^(MainWindowCard|ScreenParaExchange|StatusFailure)\."
    ;;
  bench)
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DDRAVIK_TESTS=ON -DDRAVIK_BENCH=ON
    # Every benchmark program; Qt's *_autogen folders sit beside them.
    for b in build-bench/bench/bench_*; do
      case "$b" in *_autogen) continue ;; esac
      [ -f "$b" ] && [ -x "$b" ] || continue
      "$b" "${@:2}"
    done
    ;;
  fuzz)
    seconds=${2:-60}
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    CC=clang CXX=clang++ configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDRAVIK_TESTS=OFF -DDRAVIK_FUZZ=ON
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    for f in build-fuzz/fuzz/fuzz_*; do
      [ -f "$f" ] && [ -x "$f" ] || continue
      name=$(basename "$f")
      corpus="build-fuzz/corpus/$name"
      mkdir -p "$corpus"
      seeds=()
      [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds=("fuzz/seeds/${name#fuzz_}")
      echo "== $name for ${seconds}s"
      log="build-fuzz/$name.log"
      if ! "$f" -max_total_time="$seconds" -timeout=10 -artifact_prefix=build-fuzz/ -rss_limit_mb=2048 -print_final_stats=1 \
        "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$name found a fault (crash input and log in build-fuzz/)"
        exit 1
      fi
      grep -E '^stat::number_of_executed_units' "$log" || true
    done
    ;;
  *)
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
