#!/usr/bin/env bash
# Checks the seek benchmark's list of clips (video_decoder/tests/bench-clips.txt)
# and its clip maker (bench-clips.sh):
# - every video decoder of the project's FFmpeg (tools/deps/build-deps.sh)
#   has a clip in the list, or a line saying why not, and the list names no
#   other decoder;
# - three clip makers at once into the same folder (as three benchmark
#   commands at once do) all succeed, and leave each clip made once, whole,
#   and no part of one (a part that a run ended by force left is removed),
#   each clip readable as any file the user makes.
# The second needs Debian's ffmpeg; without it the check says so and skips it.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
list=$root/video_decoder/tests/bench-clips.txt
failed=0
fail() {
  echo "check-bench-clips: $*" >&2
  failed=1
}

decoders=$(sed -n 's/.*--enable-decoder=\([^ ]*\).*/\1/p' "$here/deps/build-deps.sh" | tr ',' ' ')
[ -n "$decoders" ] || fail "no --enable-decoder list in tools/deps/build-deps.sh"
listed=" "
while IFS='|' read -r kind names file seconds past source options; do
  case $kind in '' | '#'*) continue ;; esac
  if [ "$kind" = - ]; then
    [ -n "$file" ] || fail "the line for $names does not say why it has no clip"
  else
    case $seconds$past in *[!0-9]* | '') fail "$kind: seconds and pictures past a key are numbers" ;; esac
    [ -n "$file" ] && [ -n "$source" ] && [ -n "$options" ] || fail "$kind: a column is missing"
  fi
  listed+="$names "
done <"$list"
for decoder in $decoders; do
  case $listed in *" $decoder "*) ;; *) fail "FFmpeg's decoder $decoder has no clip in bench-clips.txt, nor a line saying why" ;; esac
done
for name in $listed; do
  case " $decoders " in *" $name "*) ;; *) fail "bench-clips.txt names $name, which the project's FFmpeg does not decode" ;; esac
done

if ! command -v ffmpeg >/dev/null; then
  echo "check-bench-clips: no ffmpeg command (apt-get install ffmpeg): the check of clip makers side by side is skipped"
  exit $failed
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Two short clips in the list's form, the second copied from the first.
cat >"$work/list.txt" <<'EOF'
H.264 in MP4|h264|short.mp4|2|25|picture|-c:v libx264 -preset ultrafast -g 25 -bf 2 -pix_fmt yuv420p
H.264 in MPEG-TS|h264|short.ts|2|25|short.mp4|-c:v copy -f mpegts
EOF
mkdir "$work/clips"
: >"$work/clips/.short.mp4.part.left"
pids=()
for i in 1 2 3; do
  bash "$here/bench-clips.sh" "$work/list.txt" "$work/clips" >"$work/out$i" 2>&1 &
  pids+=($!)
done
for i in 1 2 3; do
  wait "${pids[i - 1]}" || fail "clip maker $i of 3 at once failed: $(tail -n3 "$work/out$i")"
  if grep -v '^bench: making' "$work/out$i" | grep -q .; then
    fail "clip maker $i of 3 at once said: $(cat "$work/out$i")"
  fi
done
made=$(cat "$work"/out? | grep -c '^bench: making' || true)
[ "$made" = 2 ] || fail "the two clips were made $made times by three makers at once"
for clip in short.mp4 short.ts; do
  pictures=$(ffmpeg -nostdin -v error -i "$work/clips/$clip" -map 0:v -f framemd5 - 2>&1 | grep -vc '^#' || true)
  [ "$pictures" = 50 ] || fail "$clip decodes to $pictures pictures, not 50"
  mode=$(stat -c %a "$work/clips/$clip")
  [ "$mode" = "$(printf %o $((0666 & ~$(umask))))" ] || fail "$clip has mode $mode, not that of a file made under umask $(umask)"
done
leftovers=$(find "$work/clips" -name '*.part*')
[ -z "$leftovers" ] || fail "parts left behind: $leftovers"
[ $failed = 1 ] || echo "check-bench-clips: the list names every decoder; three clip makers at once made each clip once"
exit $failed
