#!/usr/bin/env bash
# Fails when a C++ file of the project does not follow .clang-format. With --fix it reformats
# them instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' | while read -r f; do [[ -f $f ]] && echo "$f"; done)
if [[ "${1:-}" == --fix ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -E '^[^ ]+: warning:' | cut -d: -f1 | sort -u || true)
if [[ -n "$bad" ]]; then
  echo "check-format: these files do not follow .clang-format (run tools/check-format.sh --fix):"
  echo "$bad"
  exit 1
fi
echo "check-format: all ${#files[@]} files follow .clang-format"
