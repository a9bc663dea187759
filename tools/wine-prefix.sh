#!/usr/bin/env bash
# Makes the Wine prefix ($WINEPREFIX: the one of wine-env.sh, or the one that
# LEDSUITE_WINEPREFIX names) ready, each step once: crash dialog off,
# unmanaged windows, Wine's fonts copied in (Debian leaves them out of new
# prefixes, and caption buttons then draw as letters), the Chinese fonts.
# A prefix that lacks a step is made ready under another name (a copy, or a
# new prefix) and then takes its place: running tests see the prefix through
# overlays whose lower layer must not change under them, and nobody ever sees
# a half-made one. Set-ups running at the same moment take turns (a lock
# beside the prefix); the later finds the steps done.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/fail-step.sh"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
. "$here/progress.sh"
prefix=$WINEPREFIX
steps=(.ledsuite-ready-2 .ledsuite-fonts-1 .ledsuite-fonts-2)
ready() {
  local step
  for step in "${steps[@]}"; do [ -f "$prefix/$step" ] || return 1; done
}
ready && exit 0
mkdir -p "$(dirname "$prefix")"
exec 9>>"$prefix.lock"
flock 9
ready && exit 0
# What a set-up that was killed meanwhile left.
rm -rf "$prefix".new.*
work=$(mktemp -d "$prefix.new.XXXXXX")
chmod 755 "$work"
export WINEPREFIX=$work
# Wine's processes must not hold the lock: the fd is closed for each.
quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

if [ ! -f "$prefix/.ledsuite-ready-2" ]; then
  echo "setup: creating Wine prefix $prefix" >&2
  log=$(mktemp)
  ledsuite_watch "setup: making the Wine prefix (wineboot)" : "$log" wine wineboot -u 9>&- || { cat "$log" >&2; exit 1; }
  rm -f "$log"
  quiet wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  # Xvfb runs no window manager: with managed windows Wine waits up to a second
  # for one at every unmap, which makes each window test seconds long.
  quiet wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  cp /usr/share/fonts/truetype/liberation/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  wineserver -w 9>&-
  touch "$WINEPREFIX/.ledsuite-ready-2"
else
  cp -a --reflink=auto "$prefix/." "$WINEPREFIX/"
fi

# Chinese texts (the programs' default language) in any locale: link the
# UI fonts to the CJK font copied in above.
if [ ! -f "$WINEPREFIX/.ledsuite-fonts-1" ]; then
  for face in "Tahoma" "Tahoma Bold" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Arial" "Liberation Sans"; do
    quiet wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f
  done
  wineserver -w 9>&-
  touch "$WINEPREFIX/.ledsuite-fonts-1"
fi

# The Chinese face names the programs ask for by name ("楷体", "幼圆", "宋体"
# and their Latin names) are not installed: without a substitute Wine picks a
# Latin font and their texts draw as boxes. Map them to the CJK font above.
# regedit reads a UTF-16 file, which keeps the names intact in any locale.
if [ ! -f "$WINEPREFIX/.ledsuite-fonts-2" ]; then
  regfile=$(mktemp /tmp/ledsuite-fonts.XXXXXX.reg)
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    for face in "楷体" "楷体_GB2312" "KaiTi" "KaiTi_GB2312" "幼圆" "YouYuan" "宋体" "新宋体" "SimSun" "NSimSun" \
                "黑体" "SimHei" "微软雅黑" "Microsoft YaHei" "仿宋" "FangSong" "隶书" "LiSu" "华文行楷" "STXingkai"; do
      printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
    done
  } | iconv -f UTF-8 -t UTF-16 >"$regfile"
  quiet wine regedit /S "$(wine winepath -w "$regfile" 9>&-)"
  wineserver -w 9>&-
  rm -f "$regfile"
  touch "$WINEPREFIX/.ledsuite-fonts-2"
fi

# The ready prefix takes the old one's place.
if [ -e "$prefix" ]; then
  mv "$prefix" "$work.old"
  mv "$work" "$prefix"
  rm -rf "$work.old"
else
  mv "$work" "$prefix"
fi
