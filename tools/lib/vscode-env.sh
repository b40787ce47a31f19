# shellcheck shell=bash
# The editor the VS Code extension is tried in: code-server (VS Code's own
# workbench served to a browser) on the Node.js release it requires, both from
# the npm registry, and Debian's chromium. Sourced by tools/lib/test-vscode.sh,
# tools/vscode-screenshots and tools/package-vscode.
#
# Everything lands in one cache folder per pinned version set, so a second run
# installs nothing: $TAGWRIGHT_VSCODE_CACHE (default ~/.cache/tagwright-vscode-test).

vscode_node_version=24.21.0
vscode_code_server_version=4.139.1

vscode_cache_root="${TAGWRIGHT_VSCODE_CACHE:-$HOME/.cache/tagwright-vscode-test}"
vscode_node_dir="$vscode_cache_root/node-$vscode_node_version"
vscode_code_server_dir="$vscode_cache_root/code-server-$vscode_code_server_version-node-$vscode_node_version"
vscode_node_bin="$vscode_node_dir/node_modules/node/bin"
vscode_code_server="$vscode_code_server_dir/node_modules/.bin/code-server"

# Installs one npm package at an exact version into its own folder; the folder
# only appears once the install succeeded, so an interrupted run starts over.
vscode_npm_install_into() {
  local dir="$1" wanted="$2"
  [ -e "$dir/.installed" ] && return 0
  local tmp="$dir.partial"
  rm -rf "$tmp" "$dir"
  mkdir -p "$tmp"
  (cd "$tmp" && printf '{"name":"cache","private":true}\n' >package.json &&
    timeout 1200 npm install --no-audit --no-fund --loglevel=error --save-exact "$wanted" >install.log 2>&1) || {
    echo "vscode-env: npm install $wanted failed; the end of its log:" >&2
    tail -n 30 "$tmp/install.log" >&2
    return 1
  }
  touch "$tmp/.installed"
  mv "$tmp" "$dir"
}

# Node 24 only; enough for vsce.
vscode_ensure_node() {
  vscode_npm_install_into "$vscode_node_dir" "node@$vscode_node_version" || return 1
  export PATH="$vscode_node_bin:$PATH"
}

# Node 24, code-server and the Debian packages the tests need. code-server's
# install compiles its native modules (about 5 minutes on two cores, once);
# its kerberos module needs libkrb5-dev.
vscode_ensure_editor() {
  ensure_packages chromium libkrb5-dev curl
  vscode_ensure_node || return 1
  if [ ! -e "$vscode_code_server_dir/.installed" ]; then
    echo "vscode-env: installing code-server $vscode_code_server_version under Node $vscode_node_version (once, several minutes)"
  fi
  vscode_npm_install_into "$vscode_code_server_dir" "code-server@$vscode_code_server_version"
}

# A fresh profile for code-server under `dir`: user settings that keep the
# workbench quiet and never save on its own, XDG folders inside `dir`.
vscode_prepare_profile() {
  local dir="$1"
  export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_CACHE_HOME="$dir/cache"
  mkdir -p "$dir/user/User" "$dir/extensions"
  cat >"$dir/user/User/settings.json" <<'JSON'
{
  "workbench.startupEditor": "none",
  "security.workspace.trust.enabled": false,
  "telemetry.telemetryLevel": "off",
  "extensions.autoCheckUpdates": false,
  "extensions.autoUpdate": false,
  "update.mode": "none",
  "workbench.tips.enabled": false,
  "chat.disableAIFeatures": true,
  "window.restoreWindows": "none",
  "files.autoSave": "off",
  "workbench.secondarySideBar.defaultVisibility": "hidden"
}
JSON
  # Settings of the machine code-server runs on (where machine-scoped
  # settings such as tagwright.serverPath live); {} unless a check of the
  # tests themselves puts a broken one there.
  mkdir -p "$dir/user/Machine"
  printf '%s\n' "${TAGWRIGHT_VSCODE_MACHINE_SETTINGS:-{\}}" >"$dir/user/Machine/settings.json"
}

# code-server --install-extension into the profile at `dir`, as a user would.
vscode_install_vsix() {
  local dir="$1" vsix="$2"
  timeout 120 "$vscode_code_server" --user-data-dir "$dir/user" --extensions-dir "$dir/extensions" \
    --install-extension "$vsix" >"$dir/install.log" 2>&1 || {
    cat "$dir/install.log" >&2
    return 1
  }
}

# Starts code-server for the profile at `dir` on a free port of 127.0.0.1 in
# a process group of its own; sets vscode_server_pid and vscode_server_url.
# The caller stops it with vscode_stop_server (in an EXIT trap).
vscode_server_pid=""
vscode_server_url=""
vscode_start_server() {
  local dir="$1" port
  port=$(node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})')
  setsid "$vscode_code_server" --bind-addr "127.0.0.1:$port" --auth none \
    --user-data-dir "$dir/user" --extensions-dir "$dir/extensions" --disable-telemetry --disable-update-check \
    --disable-workspace-trust --disable-getting-started-override >"$dir/code-server.log" 2>&1 &
  vscode_server_pid=$!
  vscode_server_url="http://127.0.0.1:$port"
  local _
  for _ in $(seq 300); do
    curl -sf -o /dev/null "$vscode_server_url/healthz" && return 0
    kill -0 "$vscode_server_pid" 2>/dev/null || break
    sleep 0.2
  done
  echo "vscode-env: code-server did not start; its log:" >&2
  tail -n 40 "$dir/code-server.log" >&2
  return 1
}

# Stops code-server and every process it started (file watcher, extension
# hosts, language servers): TERM to the group, KILL after 10 s.
vscode_stop_server() {
  [ -n "$vscode_server_pid" ] || return 0
  kill -TERM -- "-$vscode_server_pid" 2>/dev/null || true
  local _
  for _ in $(seq 50); do
    kill -0 -- "-$vscode_server_pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -KILL -- "-$vscode_server_pid" 2>/dev/null || true
  vscode_server_pid=""
}
