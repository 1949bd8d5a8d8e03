#!/usr/bin/env bash
# Regenerates docs/screenshots/*.png from the real program under Xvfb.
# Usage: tools/screenshots.sh [build-folder]   (needs xvfb, xdotool, imagemagick, sqlite3)
# The program runs from a temporary folder with a fresh delivered database, on
# a screen the size of one page, driven by keyboard and mouse like a user.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$PWD/docs/screenshots
mkdir -p "$out"

work=$(mktemp -d)
trap 'kill $xvfb $app 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/DB"
cp -r "$build/gozidar" "$build/translations" "$work/"
"$build/makedb" "$work/DB/gozidar.db" data/suggestions.sql "$build/artwork/portraits" >/dev/null
cp data/text.rtf "$work/DB/text.data"
db="$work/DB/gozidar.db"
shot_wait=0.4
. tools/screenshot-steps.sh

export DISPLAY=${GOZIDAR_SHOT_DISPLAY:-:87}
Xvfb $DISPLAY -screen 0 800x610x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 0.5

click() { xdotool mousemove "$1" "$2" click 1; }
key() { xdotool key "$@"; }
type() { xdotool type --delay 40 "$1"; }
hover() { xdotool mousemove "$1" "$2"; }

# Users that the login page can suggest.
sql "INSERT INTO Users (UserId, Name) VALUES (1, 'Maryam'), (2, 'Mahdi'), (3, 'Reza');"

"$work/gozidar" >/dev/null 2>&1 &
app=$!
shot 01-splash 0.25
sleep 0.5
type "Ma"
shot 02-login-suggestions
key BackSpace BackSpace
type "Sara"
key Return
hover 199 194
shot 03-main-menu-highlighted
click 199 194                      # step one: refused for a new user
shot 04-message-dialog
key Return
click 599 194                      # pre-step: the introduction
shot 05-introduction 0.8
click 282 579                      # next arrow: the criteria page
shot 06-criteria
click 282 579                      # the candidate page
shot 07-candidates-president
click 282 579                      # the weighting page
shot 08-weighting
click 282 579                      # refused: not every criterion is weighted
shot 09-weighting-message 0.3
user=$(sql "SELECT UserId FROM Users WHERE Name = 'Sara'")
weigh_and_score "$user"
click 13 579                       # back to the candidates, and on again to reload
sleep 0.4
click 282 579
sleep 0.4
click 282 579                      # the scoring page
shot 10-scoring-first
criteria=$(sql "SELECT COUNT(*) FROM UserCriteria WHERE UserId = $user AND Show")
for ((i = 1; i < criteria; i++)); do click 761 193; sleep 0.15; done
shot 11-scoring-last
click 282 579                      # the result page
shot 12-result 0.6
hover 560 190                      # the first rank row's hint
shot 14-result-rank-hint 1.2
hover 580 400
sleep 0.3
hover 90 230                       # the hint of the second weight box
shot 15-result-weight-hint 1.2
hover 405 580                      # the report link in the footer
shot 30-result-report-link 0.6
click 405 580                      # save or print?
shot 31-report-choice 0.6
key Escape
sleep 0.3
key ctrl+s                         # the save dialog, in Persian
shot 34-save-dialog 2
key Escape
sleep 0.4
click 60 61                        # back to the main menu
sleep 0.4
click 60 63                        # back to the login page
sleep 0.4
# A council user with a list of his own.
sql "INSERT INTO Users (UserId, Name, Step, President) VALUES (9, 'Council', 5, 0);
     INSERT INTO UserCandidates (UserId, Name, Show) VALUES
         (9, 'زهرا کاظمی', 1), (9, 'حسین رحیمی', 1), (9, 'لیلا نوری', 0);"
type "Council"
key Return
click 199 194
sleep 0.4
click 282 579
shot 13-candidates-council
kill $app
