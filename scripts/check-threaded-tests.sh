#!/usr/bin/env bash
# check-threaded-tests.sh <source root> <threaded_test_files.txt>
# Fails when a test file that uses threads or the image library's thread count is not declared
# THREADED or THREADED_WITH_QT in its folder's korvo_add_tests (cmake/KorvoTargets.cmake), so
# that ThreadSanitizer would never run it; when a declared file is gone; and when a THREADED
# file, which ThreadSanitizer runs, includes Qt, which is not built for it. ThreadSanitizer
# runs the cases of a THREADED file that say "Thread" in their name: the check also fails when
# such a file has none, or when a case of it whose own body starts threads or sets the thread
# count does not say so.
# A file uses threads when it names a thread interface of the standard library, POSIX or Qt,
# includes one of the standard library's concurrency headers, or names the image library's
# thread count (PELORIX_THREADS, Worker_Threads, Parallel_For, Thread_Count_Setting).
set -euo pipefail
root=$1
declared=$2

threads='std::(j)?thread|std::async|std::execution::par|pthread_create|QThread|QtConcurrent'
headers='#include <(thread|future|mutex|shared_mutex|atomic|condition_variable|latch|barrier|semaphore|stop_token)>'
count='PELORIX_THREADS|Worker_Threads|Parallel_For|Thread_Count_Setting'
qt='#include <Q|"platform/forms/'

cd "$root"
failed=0
mapfile -t found < <(find . \( -name 'build*' -o -name '.git' \) -prune -o -type f \
                       -path '*/tests/*' -name '*_test.cpp' -print |
                     sed 's|^\./||' | sort | xargs -r grep -lE "$threads|$headers|$count")
if [ ${#found[@]} -eq 0 ]; then
  echo "No test file that uses threads was found under $root: the search itself failed." >&2
  exit 1
fi
for file in "${found[@]}"; do
  if ! grep -qxE "threaded(_with_qt)? $file" "$declared"; then
    echo "$file uses threads or the thread count but is not declared THREADED (or" \
      "THREADED_WITH_QT) in its folder's korvo_add_tests:" >&2
    grep -nE "$threads|$headers|$count" "$file" | head -n 3 >&2
    failed=1
  fi
done
while read -r how file; do
  if [ ! -f "$file" ]; then
    echo "$file is declared $how but does not exist." >&2
    failed=1
  elif [ "$how" = threaded ] && grep -qE "$qt" "$file"; then
    echo "$file runs Qt, which ThreadSanitizer cannot follow: declare it THREADED_WITH_QT." >&2
    failed=1
  elif [ "$how" = threaded ]; then
    # Each case from its TEST line (its name may run onto the next) to the closing brace at the
    # start of a line.
    unnamed=$(awk -v uses="$threads|$count" '
      /^TEST(_F|_P)?\(/ {
        name = $0
        while (name !~ /\)/ && (getline more) > 0) name = name " " more
        sub(/^TEST(_F|_P)?\( */, "", name)
        sub(/, */, ".", name)
        sub(/[ )].*/, "", name)
        inside = 1
        if (name ~ /Thread/) named++
        next
      }
      inside && /^}/ { inside = 0; next }
      inside && $0 ~ uses && name !~ /Thread/ && !(name in told) { told[name] = 1; print name }
      END { if (!named) print "-" }' "$file")
    if [ -n "$unnamed" ]; then
      echo "$file: ThreadSanitizer runs the cases that say \"Thread\" in their name." >&2
      if [ "${unnamed: -1}" = - ]; then
        echo "  None of its cases does." >&2
        unnamed=${unnamed%-}
      fi
      for name in $unnamed; do
        echo "  $name starts threads or sets the thread count without saying so." >&2
      done
      failed=1
    fi
  fi
done <"$declared"
if [ "$failed" = 0 ]; then
  echo "${#found[@]} test files use threads; every one is declared."
fi
exit "$failed"
