# Sourced by the scripts that build and run Windows programs: one quiet Wine
# prefix per machine, kept outside the checkout, which the tests' sessions see
# through overlays of their own and nobody writes once it is made; and the run
# command's prefix, a copy of it that the run command's programs write
# (LEDSUITE_RUN_PREFIX, LEDSUITE_RUN_WINEPREFIX names another; see
# run-session.sh).
#
# The suite is 32-bit Windows (what users get), and it is built, run and
# tested as such on every machine. Where this kernel starts 32-bit programs,
# 32-bit Wine runs natively (LEDSUITE_RUN32=native). Some virtual machines run
# a kernel that refuses 32-bit code: there Wine's 32-bit programs run under
# qemu's user-mode emulator inside the sandbox's own namespaces
# (LEDSUITE_RUN32=emulated, see sandbox.sh); set it by hand to try that path
# anywhere. Emulated timings are no speed figures, so on such a machine the
# benchmarks run a 64-bit build under 64-bit Wine (LEDSUITE_ARCH=x86_64, which
# bench.sh chooses there; it can be set for any script).
export LEDSUITE_CACHE=${LEDSUITE_CACHE:-$HOME/.cache/ledsuite}
. "$(dirname "${BASH_SOURCE[0]}")/ccache-env.sh"
if [ -z "${LEDSUITE_RUN32:-}" ]; then
  # The 32-bit loader comes with Debian's wine32 (tools/setup.sh installs it).
  if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then LEDSUITE_RUN32=native; else LEDSUITE_RUN32=emulated; fi
  LEDSUITE_RUN32_WHY=found
else
  LEDSUITE_RUN32_WHY=${LEDSUITE_RUN32_WHY:-set}
fi
case $LEDSUITE_RUN32 in native | emulated) ;; *) echo "LEDSUITE_RUN32 is native or emulated" >&2; exit 2 ;; esac
export LEDSUITE_RUN32 LEDSUITE_RUN32_WHY
export LEDSUITE_ARCH=${LEDSUITE_ARCH:-i686}
export LEDSUITE_QEMU_I386=${LEDSUITE_QEMU_I386:-$LEDSUITE_CACHE/qemu-user/root/usr/bin/qemu-i386}
# One factor for every time limit of the tests (ctest's limits and the test
# support's waits): emulated 32-bit code runs about 4 times slower.
if [ "$LEDSUITE_RUN32" = emulated ] && [ "$LEDSUITE_ARCH" = i686 ]; then
  export LEDSUITE_TIME_FACTOR=${LEDSUITE_TIME_FACTOR:-4}
else
  export LEDSUITE_TIME_FACTOR=${LEDSUITE_TIME_FACTOR:-1}
fi

# ledsuite_say_how <tool>: one line on how this run starts the Windows programs.
ledsuite_say_how() {
  local how
  if [ "$LEDSUITE_ARCH" = x86_64 ]; then
    how="the 64-bit build under 64-bit Wine (LEDSUITE_ARCH=x86_64)"
  elif [ "$LEDSUITE_RUN32" = native ]; then
    how="the 32-bit build under 32-bit Wine, natively (this kernel starts /lib/ld-linux.so.2)"
  else
    how="the 32-bit build under 32-bit Wine, emulated by $("$LEDSUITE_QEMU_I386" --version 2>/dev/null | head -n 1 | sed 's/ (.*//') in the sandbox's own namespaces"
    if [ "$LEDSUITE_RUN32_WHY" = found ]; then
      how+=" (this kernel refuses 32-bit code: /lib/ld-linux.so.2 does not start)"
    else
      how+=" (LEDSUITE_RUN32=emulated was set)"
    fi
    how+="; time limits x$LEDSUITE_TIME_FACTOR"
  fi
  echo "$1: runs $how"
}
# ledsuite_userns_refused: nothing where this user may make the user
# namespaces the sandbox is made of (and, where 32-bit code is emulated,
# mount a binfmt_misc of its own in one); else what the machine refuses and
# what would allow it, so that a script can say so before a step fails on it.
ledsuite_userns_refused() {
  local why
  if ! why=$(unshare --user --map-root-user true 2>&1); then
    echo -n "this machine does not let $(id -un) make a user namespace (${why#unshare: }): allow them"
    echo -n " (sysctl user.max_user_namespaces above 0, and kernel.unprivileged_userns_clone=1"
    echo -n " and kernel.apparmor_restrict_unprivileged_userns=0 where the kernel has those)"
    if [ "$(id -u)" != 0 ]; then echo ", or run as root"; else echo; fi
  elif [ "$LEDSUITE_RUN32" = emulated ] && [ "$LEDSUITE_ARCH" = i686 ] \
    && ! why=$(unshare --user --map-root-user --mount sh -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' 2>&1); then
    echo "this kernel ($(uname -r)) gives a user namespace no binfmt_misc of its own (${why#mount: }), which the emulator of 32-bit code needs: Linux 6.7 or later does"
  fi
}
# The status of a sandbox whose Wine sessions could not be made (no test
# ran; see sandbox-sessions.sh), which the test command reports as a broken
# test environment; the run command ends with it when its session cannot be
# made (run-session.sh).
export LEDSUITE_BROKEN_SESSION_STATUS=90
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ "$LEDSUITE_ARCH" = x86_64 ]; then
  # Build trees of this architecture get the suffix, so both kinds can live side by side.
  export LEDSUITE_BUILD_SUFFIX=-x86_64
  export WINEARCH=win64
  export WINEPREFIX=${LEDSUITE_WINEPREFIX:-$LEDSUITE_CACHE/wine-prefix-x86_64}
  export LEDSUITE_RUN_PREFIX=${LEDSUITE_RUN_WINEPREFIX:-$LEDSUITE_CACHE/run-prefix-x86_64}
  # Debian's "wine" always starts the 32-bit loader when it is installed,
  # which cannot run here: "wine" in our scripts is the 64-bit loader.
  if [ ! -x "$LEDSUITE_CACHE/wine64-bin/wine" ]; then
    # Made under another name and renamed: a script beside this one never
    # runs a half-written copy.
    mkdir -p "$LEDSUITE_CACHE/wine64-bin"
    ledsuite_wine64=$(mktemp "$LEDSUITE_CACHE/wine64-bin/wine.XXXXXX")
    printf '#!/bin/sh\nexec /usr/lib/wine/wine64 "$@"\n' >"$ledsuite_wine64"
    chmod +x "$ledsuite_wine64"
    mv "$ledsuite_wine64" "$LEDSUITE_CACHE/wine64-bin/wine"
    unset ledsuite_wine64
  fi
  case ":$PATH:" in *":$LEDSUITE_CACHE/wine64-bin:"*) ;; *) export PATH="$LEDSUITE_CACHE/wine64-bin:$PATH" ;; esac
else
  export LEDSUITE_BUILD_SUFFIX=
  export WINEARCH=win32
  export WINEPREFIX=${LEDSUITE_WINEPREFIX:-$LEDSUITE_CACHE/wine-prefix}
  export LEDSUITE_RUN_PREFIX=${LEDSUITE_RUN_WINEPREFIX:-$LEDSUITE_CACHE/run-prefix}
fi
