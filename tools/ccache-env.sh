# Sourced by wine-env.sh: how ccache shares compiled files between checkouts.
# ccache keys compiled files by their paths relative to the checkout
# (CCACHE_BASEDIR), so a fresh clone in another folder (CI's) reuses what an
# earlier build compiled. It keeps each file's dependency list with the entry,
# and makes that list's paths relative to the checkout too, except a path with
# a space (seen with ccache 4.7; the other characters make-style dependency
# files escape, #, $, a colon and a backslash, are treated alike to be safe):
# such a path stays absolute, and a later checkout that reuses the entry is
# told that its objects depend on the first checkout's files. Once that
# folder is gone, Ninja compiles those objects again at every build. A
# checkout whose path has such a character therefore keeps its entries to
# itself.
ledsuite_ccache_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case $ledsuite_ccache_root in
  *[[:space:]\#\$:\\]*) export CCACHE_BASEDIR= ;;
  *) export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ledsuite_ccache_root} ;;
esac
unset ledsuite_ccache_root
export CCACHE_NOHASHDIR=true
# Entries made before that rule may name a checkout in a folder with a space:
# a namespace of this rule's own leaves them unused.
export CCACHE_NAMESPACE=ledsuite-relative-deps
