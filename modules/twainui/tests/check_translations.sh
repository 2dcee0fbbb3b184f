#!/bin/sh
# Compiles each language's translation files the way the build does and fails on unfinished or missing entries.
# Usage: check_translations.sh <lrelease> <translations folder> [--sources <folder>] <language>...
# With --sources, every text that the sources hand to Qt's translation (tr, translate, the forms) must also
# be in the language's files: lupdate adds the ones missing there as unfinished.
set -u
lrelease="$1"
folder="$2"
shift 2
sources=""
if [ "${1:-}" = "--sources" ]; then
  sources="$2"
  shift 2
fi
tools=$(dirname "$lrelease")
lupdate="$tools/lupdate"
lconvert="$tools/lconvert"
[ -x "$lupdate" ] || lupdate=lupdate
[ -x "$lconvert" ] || lconvert=lconvert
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
  if [ -n "$sources" ]; then
    # One file of the language's texts, brought up to date with the sources: a text the sources use and
    # the files lack comes in unfinished.
    all="$out_dir/all_$lang.ts"
    # shellcheck disable=SC2086
    "$lconvert" -i $files -o "$all" && "$lupdate" -silent "$sources" -ts "$all" || status=1
    if grep -q 'type="unfinished"' "$all"; then
      echo "$lang: texts of the sources without a translation:"
      grep -B1 'type="unfinished"' "$all" | grep '<source>' | sed 's/^ */  /'
      status=1
    fi
  fi
done
exit $status
