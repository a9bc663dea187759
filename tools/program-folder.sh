#!/usr/bin/env bash
# program-folder.sh <bin> <folder> <record|-> [copied...]: makes <folder> a
# program folder of its own for the programs of <bin>: copies of the data
# folders named <copied> (those the programs write: their settings, language
# choice, exchange files, single-instance mark; without names, every folder
# of <bin>) beside links to everything else. The programs find their folder
# by their own path, so what a program started from <folder> writes there
# stays in <folder>, and <bin> stays as the build laid it.
#   record "-": <folder> is new and the copies are plain copies (a test's
#   folder, tools/wine-run.sh).
#   record <dir>: <folder> is kept from run to run (the run command's, see
#   run-session.sh) and brought up to date: links to what <bin> gained, none
#   to what it lost, and the copies laid as the build lays the program folder
#   (LayProgramData.cmake, with <dir> as its record): a file the programs
#   changed stays, a file nobody changed follows <bin>.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd) folder=$2 record=$3
shift 3
copied=" $* "
[ $# -gt 0 ] || copied=all
mkdir -p "$folder"
folders=()
for entry in "$bin"/*; do
  name=${entry##*/}
  if [[ $copied == all || $copied == *" $name "* ]] && [ -d "$entry" ]; then
    folders+=("$name")
    [ "$record" != - ] || cp -a "$entry" "$folder/"
  elif [ "$record" = - ]; then
    ln -s "$entry" "$folder/"
  elif [ ! -L "$folder/$name" ] || [ ! "$folder/$name" -ef "$entry" ]; then
    # Made under another name and renamed: a program starting meanwhile never
    # misses the file.
    ln -sfn "$entry" "$folder/.$name.link"
    mv -T "$folder/.$name.link" "$folder/$name"
  fi
done
[ "$record" != - ] || exit 0
# The copies, laid again only when the build wrote into a data folder since
# they were last laid (a file's change time after the mark's).
mark=$record/.laid
if [ ! -e "$mark" ] || { [ ${#folders[@]} -gt 0 ] &&
  [ -n "$(cd "$bin" && find "${folders[@]}" -cnewer "$mark" -print -quit)" ]; }; then
  mkdir -p "$record"
  touch "$mark.new"
  for name in "${folders[@]}"; do
    mkdir -p "$folder/$name"
    cmake -DSOURCE="$bin/$name" -DTARGET="$folder/$name" -DSHIPPED="$record/$name" \
      -P "$(dirname "$here")/cmake/LayProgramData.cmake" >/dev/null
  done
  mv "$mark.new" "$mark"
fi
# Links to what the build no longer lays.
for entry in "$folder"/*; do
  [ ! -L "$entry" ] || [ -e "$entry" ] || rm -f "$entry"
done
