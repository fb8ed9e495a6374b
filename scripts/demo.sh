#!/usr/bin/env bash
# An unattended demonstration without a display: a respondent database is made, filled from a
# comma-delimited file, listed, checked and exported with zebdb; then the program starts under
# the offscreen platform with its own settings folder, writes a Basic report of every respondent
# to PDF files, confirms its dialogs by itself and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
demo=$(mktemp -d /tmp/zeb-demo-XXXXXX)
export ProgramData="$demo/ProgramData"
mkdir -p "$ProgramData"
echo "Demonstration folder: $demo"

# Five respondents with answers spread over 1..5 (one item left unanswered each).
awk 'BEGIN {
  printf "Last Name,First Name,Middle Name,ID Number,Age,Gender"
  for (i = 1; i <= 96; i++) printf ",R%d", i
  printf "\r\n"
  split("Adams Brown Chen Dubois Evans", last, " ")
  split("Ann Bob Carla Denis Eve", first, " ")
  for (r = 1; r <= 5; r++) {
    printf "\"%s\",\"%s\",\"\",\"%d\",%d,%s", last[r], first[r], 1000 + r, 25 + 7 * r, (r % 2 ? "F" : "M")
    for (i = 1; i <= 96; i++) printf ",%s", (i == 10 * r ? "*" : (i * 7 + r * 3) % 5 + 1)
    printf "\r\n"
  }
}' > "$demo/respondents.CSV"

run() { echo "\$ $*"; "$@"; echo; }
run $bin/zebdb -q create "$demo/DEMO.DAT"
run $bin/zebdb -q import "$demo/DEMO.DAT" "$demo/respondents.CSV"
run $bin/zebdb list "$demo/DEMO.DAT"
run $bin/zebdb dump "$demo/DEMO.DAT" 00003
run $bin/zebdb check "$demo/DEMO.DAT"
run $bin/zebdb -q export "$demo/DEMO.DAT" "$demo/scores.TAB"
echo "Names, male-norm T-scores of the eight scales, unscorable responses and percent scorable:"
cut -f1,2,114-121,146,147 "$demo/scores.TAB"
echo

echo "\$ QT_QPA_PLATFORM=offscreen $bin/zeb /DO$demo/DEMO.DAT /RB /F$demo/Basic /XA"
QT_QPA_PLATFORM=offscreen $bin/zeb "/DO$demo/DEMO.DAT" /RB "/F$demo/Basic" /XA
echo "zeb ended with exit code $?; a Basic report for each respondent:"
ls "$demo"/Basic_*.PDF
echo
echo "The profile page of the first report (pdftotext):"
pdftotext -layout -f 2 -l 2 "$demo/Basic_1.PDF" - | sed -n '1,16p'
echo
echo "The settings file the program wrote:"
cat "$ProgramData/Talvex for Windows/KORVAZEB.INI"
