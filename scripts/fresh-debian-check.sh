#!/usr/bin/env bash
# Runs ./test.sh the way a new user would: in a minimal Debian 12 (bookworm, amd64) root
# made with debootstrap, as root, with no standard input and a clean environment, on the
# committed state of this repository (uncommitted changes are not tested).
#
#   scripts/fresh-debian-check.sh [root-folder]     (default: /work/fresh-root)
#
# The root is made once and kept: a later run reuses it when the marker file written at the
# end of a complete bootstrap is there, and only clones the repository anew and runs the
# tests. Packages that test.sh installed on an earlier run stay installed in the root; to
# prove the install step again from nothing, remove the root folder first.
# Needs root (debootstrap, mount, chroot). Exits with test.sh's status.
set -euo pipefail

suite=bookworm
arch=amd64
marker_name=.korvo-bootstrap-complete

die() {
  echo "fresh-debian-check: $*" >&2
  exit 2
}

[ "$(id -u)" -eq 0 ] || die "must run as root (debootstrap, mount and chroot need it)"

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || die "not inside a git checkout"
root=$(realpath -m -- "${1:-/work/fresh-root}")
repo=$(realpath -- "$repo")
case "$root/" in
  "$repo"/*) die "the root folder must live outside the repository: $root" ;;
esac
[ "$root" != / ] || die "refusing to use / as the root folder"
mkdir -p "$root"
marker=$root/$marker_name

# The Debian mirror this machine's apt uses for $suite (and its security suite, if any),
# from one-line (sources.list) and deb822 (*.sources) entries. KORVO_DEBIAN_MIRROR overrides.
find_mirror() {
  local want=$1 file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    # deb [options] URI suite components...
    awk -v want="$want" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == want) { print $i; exit }
      }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Stanzas separated by blank lines; take URIs from the stanza whose Suites name $want.
    awk -v want="$want" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " want " ") && uris != "") {
          split(uris, u, " "); print u[1]; found = 1
        }
        types = ""; suites = ""; uris = ""
      }
      /^[ \t]*$/ { flush(); if (found) exit; next }
      /^#/ { next }
      tolower($1) == "types:"  { $1 = ""; types = $0 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 }
      tolower($1) == "uris:"   { $1 = ""; uris = $0 }
      END { if (!found) flush() }' "$file"
  done
}

mirror=${KORVO_DEBIAN_MIRROR:-$(find_mirror "$suite" | head -n 1)}
mirror=${mirror:-http://deb.debian.org/debian}
security=${KORVO_DEBIAN_SECURITY_MIRROR:-$(find_mirror "$suite-security" | head -n 1)}
mirror=${mirror%/}
security=${security%/}

mounted=()
unmount_all() {
  local i target _
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    target=${mounted[i]}
    # A process that is just exiting can keep a mount busy for a moment.
    for _ in 1 2 3; do
      mountpoint -q "$target" || break
      umount "$target" 2>/dev/null || sleep 1
    done
    if mountpoint -q "$target"; then
      umount -l "$target" || echo "fresh-debian-check: could not unmount $target" >&2
    fi
  done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Mounts left behind by a run that was killed before its trap ran.
for target in dev/pts dev sys proc ""; do
  if mountpoint -q "$root/$target"; then
    umount "$root/$target" 2>/dev/null || umount -l "$root/$target"
  fi
done

start=$(date +%s)

if [ -f "$marker" ]; then
  echo "Reusing the $suite root in $root (bootstrapped $(cat "$marker"))."
else
  if [ -n "$(ls -A "$root")" ]; then
    die "$root is not empty and has no $marker_name: an earlier bootstrap did not finish. Remove the folder (rm -rf $root) and run again."
  fi
  if ! command -v debootstrap >/dev/null 2>&1; then
    echo "Installing debootstrap on this machine."
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap </dev/null
  fi
  include=()
  case "$mirror $security" in
    *https://*) include=(--include=ca-certificates) ;;
  esac
  keyring=()
  [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] &&
    keyring=(--keyring=/usr/share/keyrings/debian-archive-keyring.gpg)
  echo "Bootstrapping a minimal $suite ($arch) root in $root from $mirror ..."
  debootstrap --variant=minbase --arch="$arch" "${keyring[@]}" "${include[@]}" \
    "$suite" "$root" "$mirror"

  # The sources of an installed Debian 12: the release, its updates and security updates.
  {
    echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    if [ -n "$security" ]; then echo "deb $security $suite-security main"; fi
  } >"$root/etc/apt/sources.list"
  date -u +%Y-%m-%dT%H:%M:%SZ >"$marker"
  echo "Bootstrap finished in $(($(date +%s) - start)) s."
fi

# Name resolution inside the root follows this machine's.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

# A fresh clone of the committed state.
head=$(git -C "$repo" rev-parse HEAD)
rm -rf "$root/work/korvo"
mkdir -p "$root/work"
git clone --quiet --no-hardlinks --no-checkout "$repo" "$root/work/korvo"
git -C "$root/work/korvo" -c advice.detachedHead=false checkout --quiet --detach "$head"
echo "Testing commit $(git -C "$repo" log -1 --format='%h %s' "$head")"

# The root a mount point of its own, as / is on any installed system: without it the mount
# table inside the chroot has no "/", and the folder tree, which lists the volumes of the mount
# table, finds no volume for the folders of the tests.
mount --bind "$root" "$root" && mounted+=("$root")
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")

log=$root/work/test.log
run_start=$(date +%s)
set +e
env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 TERM="${TERM:-dumb}" \
  chroot "$root" /bin/bash -c 'cd /work/korvo && CI=true ./test.sh </dev/null' 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
unmount_all

end=$(date +%s)
echo
echo "fresh Debian 12 root: $root (log: $log)"
echo "test run: $((end - run_start)) s, whole check: $((end - start)) s"
if [ "$status" -eq 0 ]; then
  echo "RESULT: ./test.sh PASSED in a fresh $suite root."
else
  echo "RESULT: ./test.sh FAILED in a fresh $suite root (exit status $status)."
fi
exit "$status"
