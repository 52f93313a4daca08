# Shared by scripts/play and scripts/test: where the build lives and how it is made.
# shellcheck shell=bash
ZORVI_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

zorvi_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  echo "$n"
}

# zorvi_build PRESET: configure (once) and build the preset.
zorvi_build() {
  local preset=$1
  cd "$ZORVI_ROOT" || exit 1
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null || { echo "zorvi: configuring the build failed" >&2; exit 1; }
  fi
  cmake --build --preset "$preset" -j "$(zorvi_jobs)" || { echo "zorvi: the build failed" >&2; exit 1; }
}
