#!/usr/bin/env bash
# After the test command has built its trees: the run command (tools/run.sh
# --no-start, for the release and the debug build) must find each tree as it
# is. Its configure step changes no setting of the tree and its build
# compiles and links nothing, so that it starts the program at once. Fails
# with what changed.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
. "$here/wine-env.sh"
status=0
for type in release debug; do
  if [ $type = release ]; then flag=(); else flag=(--debug); fi
  dir=$root/build/$type$LEDSUITE_BUILD_SUFFIX
  [ -f "$dir/CMakeCache.txt" ] || continue
  work=$(mktemp -d)
  cp "$dir/CMakeCache.txt" "$work/cache"
  # A user's choices in the program folder (the language, the hardware
  # settings) are changed here as the programs change them: the run command's
  # build must keep them.
  changed=(Lang/SoftConf.ini Config/Chip.ini)
  for file in "${changed[@]}"; do
    mkdir -p "$work/orig/$(dirname "$file")" "$work/changed/$(dirname "$file")"
    cp -p "$dir/bin/$file" "$work/orig/$file"
    { cat "$work/orig/$file"; printf ';\0u\0s\0e\0r\0\r\0\n\0'; } >"$work/changed/$file"
    cp "$work/changed/$file" "$dir/bin/$file"
  done
  touch "$work/stamp"
  if ! bash "$here/run.sh" "${flag[@]}" --no-start >"$work/out" 2>&1; then
    cat "$work/out"
    echo "check-trees: the run command failed on ${dir#"$root"/}" >&2
    status=1
  elif ! cmp -s "$work/cache" "$dir/CMakeCache.txt"; then
    diff "$work/cache" "$dir/CMakeCache.txt" | head -n 20
    echo "check-trees: the run command changed the settings of ${dir#"$root"/}" >&2
    status=1
  else
    made=$(find "$dir" -newer "$work/stamp" -type f \( -name '*.obj' -o -name '*.o' -o -name '*.exe' -o -name '*.dll' -o -name '*.a' \) | head -n 10 || true)
    if [ -n "$made" ]; then
      grep -v 'so far$' "$work/out" | tail -n 5
      echo "$made"
      echo "check-trees: the run command compiled or linked in ${dir#"$root"/} after the test command" >&2
      status=1
    else
      echo "test: the run command finds ${dir#"$root"/} as the test command left it ($(grep -o '[0-9]* files compiled' "$work/out"))"
    fi
  fi
  for file in "${changed[@]}"; do
    if ! cmp -s "$work/changed/$file" "$dir/bin/$file"; then
      echo "check-trees: the run command's build undid a change of ${dir#"$root"/}/bin/$file" >&2
      status=1
    fi
    cp -p "$work/orig/$file" "$dir/bin/$file"
  done
  rm -rf "$work"
done
exit $status
