# Sourced right after `set -euo pipefail` by the scripts of the test and run
# commands: a command that fails and so ends the script is named, with its
# script and line, even where the command itself says nothing (a cp, a
# mount, a comparison), so that a run's output says which step failed.
set -E
# shellcheck disable=SC2154 # set by bash
trap 'echo "${BASH_SOURCE[0]##*/}: failed at line $LINENO (status $?): $BASH_COMMAND" >&2' ERR
