#!/bin/sh
# Checks that the library's dynamic symbol table defines exactly the twelve exports of libWexaTwainUI.
set -eu
lib="$1"
expected="apply_current_config
apply_given_config
choose_scanner
close_ui
get_config_content
pump_ui_message
show_messagebox_ui
show_progress_ui
show_setting_ui
show_srclist_ui
show_twain_srclist_ui
twain_ui_free"
# Global symbols only: MIPS keeps local symbols in the dynamic table too.
actual=$(nm -D --defined-only --extern-only "$lib" | awk '{print $NF}' | sed 's/@.*//' | sort -u)
if [ "$actual" != "$expected" ]; then
  echo "defined dynamic symbols of $lib differ from the twelve exports:"
  printf '%s\n' "$actual" > /tmp/twainui_exports_actual.$$
  printf '%s\n' "$expected" | diff - /tmp/twainui_exports_actual.$$ || true
  rm -f /tmp/twainui_exports_actual.$$
  exit 1
fi
echo "twelve exports, nothing else"
