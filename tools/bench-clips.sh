#!/usr/bin/env bash
# Makes the seek benchmark's clips, each once, with the packaged encoder
# (Debian's ffmpeg, which only the benchmarks use): every clip of the list
# (video_decoder/tests/bench-clips.txt: its header tells the columns) not yet
# in the folder. Without the encoder it says so, and the benchmark leaves
# those clips out.
# Usage: bench-clips.sh <list> <folder>
# Any number of these may run at once, into the same folder: each clip is
# made under a lock of its own (a second waits for the first, then uses its
# clip), into a file of a unique name beside it, renamed into place only
# once whole; a clip that failed is left out with a word, not the run.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
list=$1 folder=$2
mkdir -p "$folder"
if ! command -v ffmpeg >/dev/null; then
  echo "bench: no ffmpeg command (apt-get install ffmpeg): the seek benchmark's clips are not made, and it leaves them out"
  exit 0
fi

# make_clip <file> <seconds> <source> <options...>: the clip made into a file
# of its own, then renamed to its name (the source: `picture`, a clip made
# before, or `padded <clip>`, see the list). Called with the clip's lock held.
make_clip() {
  local file=$1 seconds=$2 source=$3 part
  shift 3
  local input=(-f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=$seconds")
  local from=${source#padded } padded=
  # A run ended by force leaves its part behind: only the lock's holder
  # writes parts of this clip, so any there now is such a leftover.
  rm -f "$folder/.$file.part."*
  if [ "$source" != picture ]; then
    if [ ! -f "$folder/$from" ]; then
      echo "bench: $file is left out: the clip it is copied from ($from) was not made" >&2
      return 0
    fi
    input=(-i "$folder/$from")
  fi
  if [ "$from" != "$source" ]; then
    # Each picture of the MJPEG clip with one byte after its end, as some
    # recorders write their chunks: copied through an MJPEG stream, whose
    # parser gives the byte between two pictures to the one before.
    padded=$(mktemp --suffix=.mjpeg "$folder/.$file.part.XXXXXX")
    if ! ffmpeg -nostdin -v error -y -i "$folder/$from" -c:v copy -f mjpeg - </dev/null \
      | perl -0777 -pe 's/\xff\xd9(?=\xff\xd8)/\xff\xd9\x00/g' >"$padded"; then
      rm -f "$padded"
      echo "bench: $file is left out: its pictures could not be padded" >&2
      return 0
    fi
    input=(-f mjpeg -r 25 -i "$padded")
  fi
  # The part keeps the clip's extension: ffmpeg picks the container by it.
  part=$(mktemp --suffix=".${file##*.}" "$folder/.$file.part.XXXXXX")
  echo "bench: making a seek benchmark's clip ($file, $seconds s) with ffmpeg"
  if ffmpeg -nostdin -v error -y "${input[@]}" "$@" "$part" </dev/null; then
    # mktemp made the part for its owner alone; the clip is read as any file.
    chmod "$(umask -S | tr -d x)" "$part"
    mv -f "$part" "$folder/$file"
  else
    rm -f "$part"
    echo "bench: ffmpeg could not make $file: the benchmark leaves it out" >&2
  fi
  [ -z "$padded" ] || rm -f "$padded"
}

while IFS='|' read -r kind _ file seconds _ source options; do
  case $kind in '' | '#'* | -) continue ;; esac
  [ ! -f "$folder/$file" ] || continue
  # The lock's file stays: removing it would let a third run lock a new
  # file while a second still waits on the old one.
  exec 8>>"$folder/.$file.lock"
  flock 8
  # Another run may have made it while this one waited.
  if [ ! -f "$folder/$file" ]; then
    # shellcheck disable=SC2086 # the options are words
    make_clip "$file" "$seconds" "$source" $options
  fi
  exec 8>&-
done <"$list"
