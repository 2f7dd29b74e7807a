#!/usr/bin/env bash
# ninja-log-seconds.sh <build folder or .ninja_log> [count]
# Where a build's time went, from ninja's own log: the seconds spent compiling (objects and
# precompiled headers), summed by the top folder of what was written (".", the build root's
# own), then the seconds spent linking and in other commands (code generators, glob checks),
# then the <count> slowest compiles (10 by default). A command's time is the wall time it took
# as ninja ran it, so the sums move with the machine and its load less than the build's own
# wall time does, and two builds of the same sources compare best on the same machine.
# Only each output's last build counts (ninja appends a line every time it rebuilds), and a
# command that wrote several outputs counts once.
set -euo pipefail
log=${1:?usage: ninja-log-seconds.sh <build folder or .ninja_log> [count]}
count=${2:-10}
[ -d "$log" ] && log=$log/.ninja_log
if [ ! -f "$log" ]; then
  echo "No ninja log at $log." >&2
  exit 1
fi
awk -F '\t' -v count="$count" '
  /^#/ { next }
  # start, end (ms), mtime, output, command hash: the last line of an output wins.
  { start[$4] = $1; end[$4] = $2; hash[$4] = $5 }
  END {
    for (out in start) {
      # One command, several outputs: the same hash with the same start and end.
      key = hash[out] " " start[out] " " end[out]
      if (key in seen) continue
      seen[key] = 1
      seconds = (end[out] - start[out]) / 1000
      folder = out
      if (folder ~ /^\//) folder = "(outside the build folder)"
      else if (index(folder, "/") == 0 || folder ~ /^CMakeFiles\//) folder = "."
      else sub(/\/.*/, "", folder)
      if (out ~ /\.(o|obj|gch|pch)$/) {
        compiled[folder] += seconds; objects[folder]++
        all_compiled += seconds; all_objects++
        slow[out] = seconds
      } else if (out ~ /\.(so(\.[0-9.]+)?|a)$/ || out !~ /\.[A-Za-z0-9_]+$/) {
        links += seconds; linked++
      } else {
        other += seconds; others++
      }
    }
    printf "%-28s %10s %8s\n", "compiled, by folder", "seconds", "objects"
    n = 0
    for (f in compiled) names[++n] = f
    # Largest first (a plain insertion sort: awk has no portable sort).
    for (i = 2; i <= n; i++) {
      v = names[i]
      for (j = i - 1; j >= 1 && compiled[names[j]] < compiled[v]; j--) names[j + 1] = names[j]
      names[j + 1] = v
    }
    for (i = 1; i <= n; i++) printf "  %-26s %10.1f %8d\n", names[i], compiled[names[i]], objects[names[i]]
    printf "  %-26s %10.1f %8d\n", "all compiles", all_compiled, all_objects
    printf "%-28s %10.1f %8d\n", "links (and archives)", links, linked
    printf "%-28s %10.1f %8d\n", "other commands", other, others
    printf "%-28s %10.1f\n", "all commands", all_compiled + links + other
    if (count > 0 && all_objects > 0) {
      printf "slowest compiles:\n"
      m = 0
      for (o in slow) list[++m] = o
      for (i = 2; i <= m; i++) {
        v = list[i]
        for (j = i - 1; j >= 1 && slow[list[j]] < slow[v]; j--) list[j + 1] = list[j]
        list[j + 1] = v
      }
      for (i = 1; i <= m && i <= count; i++) printf "  %8.1f  %s\n", slow[list[i]], list[i]
    }
  }' "$log"
