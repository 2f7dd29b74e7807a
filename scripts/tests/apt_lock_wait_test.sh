#!/usr/bin/env bash
# The install step's apt-get waits while another package manager holds a lock and gives up
# after its timeout, and fails at once on any other error. apt-get is a stand-in on PATH that
# fails with apt's own lock messages a given number of times before it succeeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
# Fails $FAKE_LOCKED_RUNS times with the lock message of the run's command, then as
# $FAKE_THEN says (ok, or any other text for a failure that is no lock).
count=$(($(cat "$FAKE_COUNT" 2>/dev/null || echo 0) + 1))
echo "$count" >"$FAKE_COUNT"
echo "$*" >>"$FAKE_COUNT.args"
if [ "$count" -le "$FAKE_LOCKED_RUNS" ]; then
  case " $* " in
    *" update "*) echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 9014 (apt-get)" >&2 ;;
    *) echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2 ;;
  esac
  exit 100
fi
[ "$FAKE_THEN" = ok ] && exit 0
echo "E: Unable to locate package $FAKE_THEN" >&2
exit 100
FAKE
chmod +x "$work/bin/apt-get"
export PATH="$work/bin:$PATH" KORVO_APT_LOCK_POLL=0
# shellcheck source=../deps.sh
source "$root/scripts/deps.sh"

failures=0
# case <what> <locked runs> <then> <timeout> <command> <expected status> <expected runs> <waits>
case_of() {
  local what=$1 locked=$2 then=$3 timeout=$4 command=$5 want_status=$6 want_runs=$7 waits=$8
  export FAKE_COUNT="$work/count.$RANDOM" FAKE_LOCKED_RUNS=$locked FAKE_THEN=$then
  local status=0 runs said=0
  KORVO_APT_LOCK_TIMEOUT=$timeout korvo_apt_get -- "$command" -y 2>"$work/err" || status=$?
  runs=$(cat "$FAKE_COUNT")
  grep -q "waiting up to" "$work/err" && said=1
  if [ "$status" != "$want_status" ] || [ "$runs" != "$want_runs" ] || [ "$said" != "$waits" ]; then
    echo "FAIL $what: status $status (want $want_status), runs $runs (want $want_runs)," \
      "said it waits: $said (want $waits)"
    sed 's/^/  /' "$work/err"
    failures=$((failures + 1))
  fi
  if ! grep -q -- "-o DPkg::Lock::Timeout=0 $command -y" "$FAKE_COUNT.args"; then
    echo "FAIL $what: apt-get was not given its own lock timeout and the arguments"
    failures=$((failures + 1))
  fi
}
case_of "update waits for the lists' lock" 2 ok 60 update 0 3 1
case_of "install waits for dpkg's lock" 3 ok 60 install 0 4 1
case_of "no lock held: no wait" 0 ok 60 install 0 1 0
case_of "another error fails at once" 0 missing-package 60 install 100 1 0
case_of "a lock held past the timeout gives up" 1000 ok 0 update 100 1 0

# The lock message reaches the person when it gives up.
export FAKE_COUNT="$work/count.last" FAKE_LOCKED_RUNS=1000 FAKE_THEN=ok
KORVO_APT_LOCK_TIMEOUT=0 korvo_apt_get -- update 2>"$work/err" || true
grep -q "Could not get lock" "$work/err" || { echo "FAIL the lock message is not shown"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "apt lock wait: all cases passed"
exit "$failures"
