# Sourced by the scripts that run Tagwright under Wine. Sets up, once per build
# folder, a private Wine prefix made under a generated zh_CN.UTF-8 locale (so
# Wine runs with code page 936 and Chinese fonts), and an Xvfb display when
# none is set. Every Wine call goes through `wine_timeout`, because a crash
# starts winedbg, which waits forever.
#
# In:  TAGWRIGHT_MINGW_BUILD  the mingw build folder (default: build/mingw)
# In:  wine_env_end_server   1 when the script's clean-up should end the
#                             prefix's Wine server (it started it itself)
# Out: WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, LOCPATH, LANG, DISPLAY;
#      functions wine_timeout SECONDS EXE ARGS..., wine_env_cleanup,
#      wine_env_dpi_prefix DPI, wine_env_english_prefix.

wine_env_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
wine_env_build="${TAGWRIGHT_MINGW_BUILD:-$wine_env_root/build/mingw}"
mkdir -p "$wine_env_build"
wine_env_build="$(cd "$wine_env_build" && pwd)"

export WINEPREFIX="$wine_env_build/wineprefix"
export WINEDEBUG=-all
# No Gecko or Mono download prompts: the web view falls back to its own text.
export WINEDLLOVERRIDES="mshtml=d;mscoree=d"
export WINEARCH=win64

# A generated Chinese locale; LANG alone is ignored when it is not installed.
wine_env_locales="$wine_env_build/locale"
if [ ! -d "$wine_env_locales/zh_CN.UTF-8" ]; then
  mkdir -p "$wine_env_locales"
  localedef -i zh_CN -f UTF-8 "$wine_env_locales/zh_CN.UTF-8" >/dev/null 2>&1 ||
    [ -d "$wine_env_locales/zh_CN.UTF-8" ] ||
    { echo "wine-env: cannot generate the zh_CN.UTF-8 locale" >&2; return 1; }
fi
export LOCPATH="$wine_env_locales"
export LANG=zh_CN.UTF-8
unset LC_ALL LC_CTYPE LC_MESSAGES 2>/dev/null

wine_env_xvfb_pid=""
# Set to 1 by a script that starts the prefix's Wine server itself: its
# clean-up then ends that server. Others leave it, as another copy of
# Tagwright may still run in the same prefix; it ends by itself a few
# seconds after the last Wine program.
wine_env_end_server="${wine_env_end_server:-0}"

# Runs a Wine program, killed after SECONDS.
wine_timeout() {
  local seconds="$1"
  shift
  timeout --kill-after=5 "$seconds" wine "$@"
}

# Ends what this script started and nothing else: the Wine server only when
# wine_env_end_server is 1, and the virtual display this script made once no
# other script uses it (from a process of its own that waits for that).
wine_env_cleanup() {
  if [ "$wine_env_end_server" = 1 ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
  fi
  [ -n "${wine_env_display_users:-}" ] && rm -f "$wine_env_display_users/$$"
  if [ -n "$wine_env_xvfb_pid" ]; then
    (
      trap '' HUP INT TERM
      while :; do
        exec 9>>"$wine_env_display_lock"
        flock -x 9
        for user in "$wine_env_display_users"/*; do
          [ -e "$user" ] || continue
          kill -0 "${user##*/}" 2>/dev/null || rm -f "$user"
        done
        if [ -z "$(ls -A "$wine_env_display_users")" ]; then
          rm -f "$wine_env_display_file"
          break
        fi
        exec 9>&-
        sleep 1
      done
      # Xvfb may miss a TERM that arrives while it is still starting.
      kill "$wine_env_xvfb_pid" 2>/dev/null || true
      for _ in $(seq 20); do
        kill -0 "$wine_env_xvfb_pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -KILL "$wine_env_xvfb_pid" 2>/dev/null || true
    ) </dev/null >/dev/null 2>&1 &
    disown $! 2>/dev/null || true
    wine_env_xvfb_pid=""
  fi
}

# Without a display, the scripts of one build folder share one virtual
# display: the first starts an Xvfb on the first free display from :90 on and
# notes it in the build folder; the others find it there. Each script that
# uses it leaves a file named by its process id in xvfb.users while it runs;
# the display's maker ends it once none of them is left (wine_env_cleanup).
# The note and the users change only under a lock that no child inherits.
if [ -z "${DISPLAY:-}" ]; then
  wine_env_display_lock="$wine_env_build/xvfb.lock"
  wine_env_display_file="$wine_env_build/xvfb.display"
  wine_env_display_users="$wine_env_build/xvfb.users"
  mkdir -p "$wine_env_display_users"
  exec {wine_env_lock_fd}>>"$wine_env_display_lock"
  flock -x "$wine_env_lock_fd"
  wine_env_display=""
  if [ -f "$wine_env_display_file" ]; then
    read -r wine_env_shared_display wine_env_shared_pid <"$wine_env_display_file" || true
    if [ -n "${wine_env_shared_pid:-}" ] && kill -0 "$wine_env_shared_pid" 2>/dev/null &&
      [ -e "/tmp/.X11-unix/X$wine_env_shared_display" ]; then
      wine_env_display="$wine_env_shared_display"
    fi
  fi
  if [ -z "$wine_env_display" ]; then
    wine_env_display=90
    while [ -e "/tmp/.X11-unix/X$wine_env_display" ] || [ -e "/tmp/.X$wine_env_display-lock" ]; do
      wine_env_display=$((wine_env_display + 1))
    done
    Xvfb ":$wine_env_display" -screen 0 1280x1024x24 -nolisten tcp \
      {wine_env_lock_fd}>&- >/dev/null 2>&1 &
    wine_env_xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$wine_env_display" ] && break
      sleep 0.1
    done
    echo "$wine_env_display $wine_env_xvfb_pid" >"$wine_env_display_file"
  fi
  : >"$wine_env_display_users/$$"
  exec {wine_env_lock_fd}>&-
  export DISPLAY=":$wine_env_display"
fi

# The prefix, made once under the Chinese locale; a second script started
# meanwhile waits for it.
exec {wine_env_prefix_lock_fd}>>"$wine_env_build/wineprefix.lock"
flock -x "$wine_env_prefix_lock_fd"
if [ ! -f "$WINEPREFIX/.tagwright-ready" ]; then
  # In a subshell without the lock: the Wine server started here must not
  # hold it.
  (
    exec {wine_env_prefix_lock_fd}>&-
    echo "wine-env: creating the Wine prefix in $WINEPREFIX (takes a minute)" >&2
    rm -rf "$WINEPREFIX"
    timeout --kill-after=5 300 wineboot --init >/dev/null 2>&1 || true
    timeout 120 wineserver -w || true
    [ -d "$WINEPREFIX/drive_c/windows" ] ||
      { echo "wine-env: wineboot did not create the prefix" >&2; exit 1; }
    # Without a window manager, hiding a window takes 2 s unless Wine manages
    # its own windows.
    wine_timeout 60 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine_env_fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$wine_env_fonts"
    # The caption buttons' glyphs (Wine draws its own title bars here): without
    # them the buttons show letters, so a missing font stops the set-up.
    wine_env_marlett=/usr/share/wine/fonts/marlett.ttf
    if [ ! -f "$wine_env_marlett" ]; then
      echo "wine-env: $wine_env_marlett is missing; install the package fonts-wine" >&2
      rm -rf "$WINEPREFIX"
      exit 1
    fi
    cp "$wine_env_marlett" "$wine_env_fonts/"
    # The Chinese font.
    for f in /usr/share/fonts/truetype/wqy/wqy-microhei.ttc; do
      [ -f "$f" ] && cp "$f" "$wine_env_fonts/"
    done
    timeout 120 wineserver -w || true
    touch "$WINEPREFIX/.tagwright-ready"
  ) || { exec {wine_env_prefix_lock_fd}>&-; return 1; }
fi
exec {wine_env_prefix_lock_fd}>&-

wine_env_base_prefix="$WINEPREFIX"

# Prints the path of a copy of the prefix whose display runs at DPI (LogPixels
# in HKCU\Control Panel\Desktop, read when a process starts), made once. The
# copy keeps the build's own prefix at 96 DPI, also for runs going on at the
# same time. Use it as WINEPREFIX for the run and end its wineserver after.
wine_env_dpi_prefix() {
  local dpi="$1" prefix="$wine_env_build/wineprefix-dpi$1"
  if [ ! -f "$prefix/.tagwright-dpi" ]; then
    echo "wine-env: copying the Wine prefix for $dpi DPI" >&2
    rm -rf "$prefix"
    cp -a "$wine_env_base_prefix" "$prefix"
    WINEPREFIX="$prefix" wine_timeout 60 reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
      /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
      { echo "wine-env: cannot set LogPixels in $prefix" >&2; return 1; }
    WINEPREFIX="$prefix" timeout 60 wineserver -w || true
    touch "$prefix/.tagwright-dpi"
  fi
  echo "$prefix"
}

# The faces an English Windows links to its Chinese fonts, so that the title
# bar, the menus and the message boxes, which the system draws in its own
# fonts, show Chinese text rather than empty boxes.
wine_env_linked_faces=("Tahoma" "Microsoft Sans Serif" "MS Sans Serif" "MS Shell Dlg"
  "MS Shell Dlg 2" "Segoe UI" "Arial" "Lucida Sans Unicode" "Courier New" "Times New Roman")

# Prints the path of a second prefix made under a generated en_US.UTF-8 locale
# (Wine then runs as en-US with code page 1252, as on an English Windows),
# made once, with the same fonts, and with the Chinese face linked to the
# system's fonts as an English Windows has it (FontLink\SystemLink). Run in
# it with WINEPREFIX set to it and LANG=en_US.UTF-8, and end its wineserver
# after.
wine_env_english_prefix() {
  local prefix="$wine_env_build/wineprefix-en" face
  if [ ! -d "$wine_env_locales/en_US.UTF-8" ]; then
    localedef -i en_US -f UTF-8 "$wine_env_locales/en_US.UTF-8" >/dev/null 2>&1 ||
      [ -d "$wine_env_locales/en_US.UTF-8" ] ||
      { echo "wine-env: cannot generate the en_US.UTF-8 locale" >&2; return 1; }
  fi
  if [ ! -f "$prefix/.tagwright-en" ]; then
    echo "wine-env: creating the English-locale Wine prefix in $prefix (takes a minute)" >&2
    rm -rf "$prefix"
    (
      export WINEPREFIX="$prefix" LANG=en_US.UTF-8
      timeout --kill-after=5 300 wineboot --init >/dev/null 2>&1 || true
      timeout 120 wineserver -w || true
      wine_timeout 60 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      mkdir -p "$prefix/drive_c/windows/Fonts"
      cp "$wine_env_base_prefix/drive_c/windows/Fonts/"*.tt? "$prefix/drive_c/windows/Fonts/"
      timeout 120 wineserver -w || true
    )
    [ -d "$prefix/drive_c/windows" ] ||
      { echo "wine-env: wineboot did not create $prefix" >&2; return 1; }
    touch "$prefix/.tagwright-en"
  fi
  if [ ! -f "$prefix/.tagwright-fontlink" ]; then
    (
      export WINEPREFIX="$prefix" LANG=en_US.UTF-8
      for face in "${wine_env_linked_faces[@]}"; do
        wine_timeout 60 reg add \
          'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
          /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 ||
          { echo "wine-env: cannot link the Chinese font to $face" >&2; exit 1; }
      done
      timeout 120 wineserver -w || true
    ) || return 1
    touch "$prefix/.tagwright-fontlink"
  fi
  echo "$prefix"
}
