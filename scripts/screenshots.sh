#!/usr/bin/env bash
# Writes the screenshots in docs/ from a fresh game, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p docs/screens docs/character "$data/pictures"
build/silkward --headless --data "$data/walk" --pictures "$data/pictures" --script scripts/frontend_walk.txt
build/silkward --headless --data "$data/dressup" --pictures "$data/pictures" --clock "2026-12-23 10:00:00" --script scripts/dressup_walk.txt
build/silkward --data "$data/default" --views docs/character/default --contact-sheet docs/character/contact_sheet.png
mkdir -p "$data/dressed"
cat > "$data/dressed/gamedata.ini" <<'INI'
[player]
skin=65
hijabA=3
hijabB=18
hijabC=2
hijab_c1=14013951
hijab_c2=4227327
abayaA=1
abayaB=23
abayaC=6
abaya_c1=9109643
abaya_c2=15453831
glassA=2
glassB=2
glass_c1=3355443
glass_c2=16764108
bagA=2
bagB=4
bag_c1=2263842
bag_c2=14540253
shoesA=3
shoesB=3
shoes_c1=6710886
shoes_c2=3381759
backdrop=6
INI
build/silkward --data "$data/dressed" --views docs/character/dressed
