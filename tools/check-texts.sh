#!/usr/bin/env bash
# Finds texts a player could read that are written in the code instead of the text files
# (assets/Text/<language>/Menu.txt): a quoted literal set on a text widget, a button label or a
# window title that is not a key (UPPER_CASE), and any quoted words (two or more words, or an
# exclamation) outside log lines, comments, includes and the developer's demo scene.
# Exits non-zero and lists them when there are any.
set -uo pipefail
cd "$(dirname "$0")/.."
dirs=(screens content gameplay progress services)
found=0
keys=$(grep -oE '^\s*[A-Z][A-Z0-9_]*' assets/Text/Eng/Menu.txt | tr -d ' ' | sort -u)
# Literals in the places that show text: each must be a key of the English file.
while IFS= read -r line; do
  literal=$(sed -nE 's/.*(\.text = |SetText\(|SetVerbatim\([^,]+, |\.label = |\.title = |Show\(|ShowText\()"([^"]*)".*/\2/p' <<<"$line")
  if [[ -n "$literal" ]] && ! grep -qxF "$literal" <<<"$keys"; then
    echo "$line"
    found=1
  fi
done < <(grep -rnE '(\.text = |SetText\(|SetVerbatim\([^,]+, |\.label = |\.title = |Show\(|ShowText\()"[^"]*[A-Za-z]{2}[^"]*"' \
  --include='*.cpp' --include='*.h' "${dirs[@]}" | grep -v 'DemoScene')
# Quoted words anywhere else: two words with a space, or an exclamation.
if grep -rnE '"[^"]*[A-Za-z]{2,} [A-Za-z]{2,}[^"]*"|"[A-Za-z ]{3,}[!?]"' --include='*.cpp' --include='*.h' "${dirs[@]}" |
  grep -vE '^\S+:\s*//|^[^"]*//|#include|Log(Error|Warning|Info)?\(|eng::Log\(|Fail\(|error = |IoResult::Fail|throw |Step\("|LogWarning|LogError|what =|return "[a-z]' |
  grep -vE 'DemoScene|"Main Camera"|"New Game Object"|strftime|r\.Set\(|SliceEngine.cpp|SliceGeometry.h|RemoteConfig|GamesService.cpp|Catalogue.cpp|SaveData.cpp|SaveFile.cpp|ProgressStore.cpp|LevelData.cpp|OutsideServices.cpp'; then
  found=1
fi
if ((found)); then
  echo "check-texts: the texts above are written in the code; give them a key in assets/Text/Eng/Menu.txt" >&2
  exit 1
fi
echo "check-texts: every text a player reads comes from the text files"
