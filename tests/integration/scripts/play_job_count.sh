#!/usr/bin/env bash
# scripts/play builds with the job count a player gives in SL_JOBS, as
# scripts/test does, and with every core when none is given. The script runs
# on a copy of itself, with a stand-in cmake that records how it was called
# and a stand-in game, so nothing is built or started for real.
set -euo pipefail
source_root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/scripts" "$work/bin"
cp "$source_root/scripts/play" "$work/root/scripts/play"
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/root/scripts/setup"
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$CMAKE_CALLS"
if [ "$1" = "--build" ]; then
  mkdir -p "$2/app"
  printf '#!/usr/bin/env bash\nexit 0\n' >"$2/app/stagelight"
  chmod +x "$2/app/stagelight"
fi
STUB
chmod +x "$work/bin/cmake"

fail=0
check() {  # name, expected job count, environment for the run...
  local name="$1" want="$2"
  shift 2
  export CMAKE_CALLS="$work/$name.calls"
  : >"$CMAKE_CALLS"
  env -u SL_JOBS PATH="$work/bin:$PATH" DISPLAY=:0 SL_PLAY_BUILD_DIR="$work/build-$name" "$@" \
    bash "$work/root/scripts/play" >"$work/$name.out" 2>&1 || { echo "$name: scripts/play failed"; cat "$work/$name.out"; fail=1; return; }
  if ! grep -q -- "--build .* -j $want " "$CMAKE_CALLS"; then
    echo "$name: expected a build with -j $want, cmake was called with:"
    cat "$CMAKE_CALLS"
    fail=1
  fi
}
check given 3 SL_JOBS=3
check default "$(nproc)"
exit "$fail"
