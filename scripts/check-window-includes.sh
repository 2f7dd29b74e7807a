#!/usr/bin/env bash
# Usage: check-window-includes.sh SOURCE_ROOT
#        check-window-includes.sh --self-test
# Fails when a file of one editing window's folder (zoom_view/, adjust/, retouch/, wand/,
# rename_describe/, print/) includes a header of another of these folders, or a header of
# main_window/ other than what the windows are given: the main window's interface
# (main_window/korvo_form_interface.h), the windows' entry interfaces
# (main_window/commands/editing_windows.h) and the shared file chooser
# (main_window/file_chooser/). The one exception between the windows: the print window uses
# the rename-and-describe window's interface (rename_describe/rename_describe_interface.h).
# A window's tests and its test support (its tests/ and testing/ folders) may also include the
# test support of main_window/testing/.
set -euo pipefail

windows=(zoom_view adjust retouch wand rename_describe print)

check() {
  local root=$1 status=0 folder entry file number line target owner allowed
  local -a entries
  for folder in "${windows[@]}"; do
    [ -d "$root/$folder" ] || continue
    # One search per folder, matched in the shell: a process per file or per include line made
    # the check take minutes on a busy machine.
    mapfile -t entries < <(grep -rnE --include='*.h' --include='*.cpp' \
                             '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$folder" |
                           sort -t: -k1,1 -k2,2n || true)
    for entry in "${entries[@]}"; do
      file=${entry%%:*}
      entry=${entry#*:}
      number=${entry%%:*}
      line=${entry#*:}
      [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
      target=${BASH_REMATCH[1]}
      allowed=1
      owner=${target%%/*}
      case "$target" in
        main_window/korvo_form_interface.h | main_window/commands/editing_windows.h | \
        main_window/file_chooser/*) ;;
        main_window/testing/*)
          [[ "$file" == "$root/$folder/tests/"* || "$file" == "$root/$folder/testing/"* ]] ||
            allowed=0 ;;
        main_window/*) allowed=0 ;;
        *)
          if [[ " ${windows[*]} " == *" $owner "* && "$owner" != "$folder" && "$target" == */* ]]; then
            [[ "$folder" == print && "$target" == rename_describe/rename_describe_interface.h ]] ||
              allowed=0
          fi ;;
      esac
      if [ "$allowed" = 0 ]; then
        echo "${file#"$root"/}:$number: includes $target"
        status=1
      fi
    done
  done
  return $status
}

if [ "${1:-}" = --self-test ]; then
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' EXIT
  mkdir -p "$tree"/{adjust/tests,print,wand,rename_describe}
  cat >"$tree/adjust/adjust_form.cpp" <<'SRC'
#include "adjust/adjust_form.h"
#include "edit_view/zan_zoom_interface.h"
#include "main_window/korvo_form_interface.h"
#include "main_window/commands/editing_windows.h"
#include "main_window/file_chooser/explorer_form.h"
#include "wand/wand_form.h"
#include "main_window/picture_list.h"
#include "main_window/testing/window_test_host.h"
#include <vector>
SRC
  cat >"$tree/adjust/tests/adjust_form_test.cpp" <<'SRC'
#include "main_window/testing/window_test_host.h"
  #  include "retouch/retouch_form.h"
SRC
  cat >"$tree/print/print_form.h" <<'SRC'
#include "rename_describe/rename_describe_interface.h"
#include "rename_describe/rename_describe_form.h"
SRC
  expected='adjust/adjust_form.cpp:6: includes wand/wand_form.h
adjust/adjust_form.cpp:7: includes main_window/picture_list.h
adjust/adjust_form.cpp:8: includes main_window/testing/window_test_host.h
adjust/tests/adjust_form_test.cpp:2: includes retouch/retouch_form.h
print/print_form.h:2: includes rename_describe/rename_describe_form.h'
  if found=$(check "$tree"); then
    echo "the check passed a tree with wrong includes"
    exit 1
  fi
  if [ "$found" != "$expected" ]; then
    printf 'the check reported\n%s\ninstead of\n%s\n' "$found" "$expected"
    exit 1
  fi
  echo "the check finds exactly the wrong includes of its sample tree"
  exit 0
fi

if check "$1"; then
  echo "the windows' folders include only what they may"
else
  echo "a window's folder includes another window's or the main window's inside (see ARCHITECTURE.md)"
  exit 1
fi
