#!/usr/bin/env bash
# Installs the wexasane backend of a build where libWexaSaneUser's discovery and every SANE front end
# look for it: the library in this machine's system SANE folder, the entry "wexasane" in
# /etc/sane.d/dll.d, and the libraries the backend needs (driver, language pack, log) in their own
# folder, /usr/local/lib/wexasane, which an /etc/ld.so.conf.d entry hands to the system loader.
#
# Usage: modules/sane_user/tools/install-backend.sh <build dir>   (runs itself through sudo when not root)
# Installing again replaces every file; each is written beside its target and renamed over it.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 <build dir>" >&2
  exit 2
fi
lib=$1/lib
backend=$lib/libsane-wexasane.so.1
if [[ ! -f $backend ]]; then
  echo "install-backend: no backend at $backend; build the target wexasane first" >&2
  exit 1
fi
if [[ $(id -u) -ne 0 ]]; then
  # It writes below /usr/lib and /etc.
  exec sudo "$0" "$(cd "$1" && pwd)"
fi

# The folder the discovery forms from the same two commands.
processor=$(arch)
system=$(cat /etc/issue | cut -d' ' -f1 | head -n 1)
if [[ $system == NeoKylin ]]; then
  sane_dir=/usr/lib64/sane
else
  [[ $processor == mips64 ]] && processor=mips64el
  sane_dir=/usr/lib/$processor-linux-gnu/sane
fi
deps_dir=/usr/local/lib/wexasane

# put <source> <target>: copies through a temporary file in the target's folder, then renames.
put() {
  local tmp
  tmp=$(mktemp "$(dirname "$2")/.install.XXXXXX")
  cp -L "$1" "$tmp"
  chmod 0644 "$tmp"
  mv -f "$tmp" "$2"
}

# write <text> <target>: the same for a one-line file.
write() {
  local tmp
  tmp=$(mktemp "$(dirname "$2")/.install.XXXXXX")
  printf '%s\n' "$1" >"$tmp"
  chmod 0644 "$tmp"
  mv -f "$tmp" "$2"
}

# Nothing installed may look into a build folder: a run path there is searched before the loader's
# folders, so every rebuild (or a half-built tree) would change what each SANE front end loads. The
# build's run paths are relative to each library's own folder ($ORIGIN), which installed means the
# folder it is installed in.
relative_runpath() {
  local entry
  for entry in $(readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p' | tr ':' ' '); do
    if [[ $entry != '$ORIGIN'* ]]; then
      echo "install-backend: $1 has the run path $entry; configure the build with CMAKE_BUILD_RPATH_USE_ORIGIN" >&2
      return 1
    fi
  done
}

mkdir -p "$sane_dir" "$deps_dir" /etc/sane.d/dll.d /etc/ld.so.conf.d

# Every library of the build that the backend needs, directly or through another one of them.
queue=("$backend")
declare -A seen=()
relative_runpath "$backend"
# The simulated driver loads the image-file library only when documents are fed; it goes with the
# rest, with what it needs.
for on_demand in libWexaImgFmt.so.1; do
  if [[ -e $lib/$on_demand ]]; then
    seen[$on_demand]=1
    relative_runpath "$lib/$on_demand"
    put "$lib/$on_demand" "$deps_dir/$on_demand"
    queue+=("$lib/$on_demand")
  fi
done
while [[ ${#queue[@]} -gt 0 ]]; do
  current=${queue[0]}
  queue=("${queue[@]:1}")
  for needed in $(readelf -d "$current" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    if [[ -e $lib/$needed && -z ${seen[$needed]:-} ]]; then
      seen[$needed]=1
      relative_runpath "$lib/$needed"
      put "$lib/$needed" "$deps_dir/$needed"
      queue+=("$lib/$needed")
    fi
  done
done

# The image-file library reads PDF pages through a helper program that it starts from its own
# folder, so the helper goes where the library goes.
if [[ -n ${seen[libWexaImgFmt.so.1]:-} && -x $lib/wexa-pdf-pages ]]; then
  relative_runpath "$lib/wexa-pdf-pages"
  put "$lib/wexa-pdf-pages" "$deps_dir/wexa-pdf-pages"
  chmod 0755 "$deps_dir/wexa-pdf-pages"
fi

put "$backend" "$sane_dir/libsane-wexasane.so.1"
write wexasane /etc/sane.d/dll.d/wexasane
write "$deps_dir" /etc/ld.so.conf.d/wexasane.conf
ldconfig

echo "installed $sane_dir/libsane-wexasane.so.1, /etc/sane.d/dll.d/wexasane and ${!seen[*]} in $deps_dir"
