#!/bin/sh
# Compiles each language's translation files the way the build does and fails on unfinished or missing entries.
# Usage: check_translations.sh <lrelease> <translations folder> <language>...
set -u
lrelease="$1"
folder="$2"
shift 2
out_dir=$(mktemp -d)
trap 'rm -rf "$out_dir"' EXIT
status=0
for lang in "$@"; do
  files=$(ls "$folder"/*_"$lang".ts 2>/dev/null)
  if [ -z "$files" ]; then
    echo "$lang: no translation files"
    status=1
    continue
  fi
  # shellcheck disable=SC2086
  report=$("$lrelease" $files -qm "$out_dir/TwainUI_$lang.qm" 2>&1)
  rc=$?
  echo "$lang: $report"
  if [ $rc -ne 0 ]; then status=1; fi
  if ! echo "$report" | grep -q ' 0 unfinished)'; then status=1; fi
  if echo "$report" | grep -qi 'untranslated\|error'; then status=1; fi
done
exit $status
