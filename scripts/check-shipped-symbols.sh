#!/usr/bin/env bash
# Usage: check-shipped-symbols.sh NM LIBRARY...
# Fails when a shipped shared library exports test code: names in a test namespace
# (test::, testing::), fakes, or hooks named for tests. Test support lives in static
# libraries that only tests link.
set -euo pipefail
nm=$1
shift
status=0
for library in "$@"; do
  symbols=$("$nm" -DC --defined-only "$library" | cut -d' ' -f3-)
  if [ -z "$symbols" ]; then
    echo "$library: no exported symbols read; is it a shared library?"
    status=1
    continue
  fi
  offending=$(grep -E '(^|[^[:alnum:]_])(test|testing)::|_for_tests?([^[:alnum:]_]|$)|(^|[^[:alnum:]_])Fake[A-Z]' \
              <<<"$symbols" || true)
  if [ -n "$offending" ]; then
    echo "$library exports test code:"
    sed 's/^/  /' <<<"$offending" | head -40
    status=1
  else
    echo "$library: $(wc -l <<<"$symbols") exported symbols, no test code"
  fi
done
exit $status
