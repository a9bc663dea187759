#!/usr/bin/env bash
# overlay.sh [--or-copy] <lower> <folder> <layer>: in this mount namespace
# (a sandbox's), shows the folder <lower> at <folder>, which may be <lower>
# itself, with every write going to <layer> (made here; in the sandbox's /tmp
# it lies on disk and goes with the sandbox): the sandbox's Wine prefixes and
# the program folder its tests write into. Where the sandbox may not mount an
# overlay it fails without a change (the caller goes on with the folder
# itself), or with --or-copy makes <folder> a copy of <lower> instead (a
# folder of its own either way; `mountpoint -q <folder>` tells which). A path
# with a comma or colon cannot be a layer.
set -euo pipefail
copy=0
[ "${1:-}" != --or-copy ] || { copy=1 && shift; }
lower=$1 folder=$2 layer=$3
mkdir -p "$layer/upper" "$layer/work" "$folder"
# The overlay's top folder takes the upper layer's owner and mode.
chmod --reference="$lower" "$layer/upper"
options="lowerdir=$lower,upperdir=$layer/upper,workdir=$layer/work"
# userxattr: an overlay mounted in a user namespace keeps its marks in
# user.* attributes (Linux 5.11 and later); plain overlays elsewhere.
if mount -t overlay ledsuite-overlay -o "$options,userxattr" "$folder" 2>/dev/null ||
  mount -t overlay ledsuite-overlay -o "$options" "$folder" 2>/dev/null; then
  exit 0
fi
[ $copy = 1 ] || exit 1
rm -rf "$layer"
if ! cp -a "$lower/." "$folder/"; then
  echo "overlay: cannot copy $lower to $folder" >&2
  exit 1
fi
