#!/usr/bin/env bash
# The road from the login page to the saved report, walked by keys under the
# real Orca screen reader (tools of the shared screen-reader script), and what
# Orca says at each step, written to docs/accessibility/orca-road.md.
#
# Usage: tools/orca-road.sh [--check] [build-folder]
#   --check  also checks what must be heard, and fails when it is not:
#            a refused weight is said and the focus stays in its box, the saved
#            report is named and the focus is back on the control that asked,
#            the first Tab of a page reaches the page's own first control,
#            the login suggestions, the new criterion's box, a page's
#            instruction, the firmness of a weight, a candidate added to an
#            own list, a dialog's message and the saved one said once, a tile
#            focused after Esc.
# Environment: ORCA_DISPLAY (default :62), SCREEN_READER (the shared script).
set -uo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = --check ] && { check=1; shift; }
build=$(realpath "${1:-build}")
sr=${SCREEN_READER:-/work/shared/tools/screen-reader}
out=$PWD/docs/accessibility/orca-road.md

work=$(mktemp -d)
export SR_DIR=$work/sr
mkdir -p "$work/DB" "$SR_DIR"
cp "$build/gozidar" "$work/"
"$build/makedb" "$work/DB/gozidar.db" data/suggestions.sql >/dev/null
cp data/text.rtf "$work/DB/text.data"
db="$work/DB/gozidar.db"
trap '"$sr" stop >/dev/null 2>&1; rm -rf "$work"' EXIT
sql() { sqlite3 "$db" "PRAGMA foreign_keys = ON; $1"; }
sql "INSERT INTO Users (Name) VALUES ('سامان')" # a voter known before: suggested at the login

rows=()     # the table, a line a step
faults=()   # what --check found missing
last=""     # what Orca said at the last step

# Orca's own echo of the keys and letters pressed is left out of the table.
heard() {
  sed -e "s/'\[{'established.*//" |
    grep -vxE ' *(tab|left tab|return|left alt|right alt|page down|page up|down|up|escape|f7|plus|left shift|space|control|[^ ]{1,2}|[0-9]+\.?|selected|Selection deleted\.) *' |
    sed 's/|/\\|/g' | awk 'NR > 1 { printf " / " } { printf "%s", $0 } END { print "" }'
}
# step TEXT KEYS-SHOWN COMMAND...: runs the command, keeps what Orca said.
step() {
  local what=$1 keys=$2; shift 2
  last=$("$@" | heard)
  rows+=("| ${#rows[@]} | $what | \`$keys\` | $last |")
}
x() { # keys straight to the program, nothing listened to (bulk typing)
  (. "$SR_DIR/env"; for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.15; done)
}
xtype() { (. "$SR_DIR/env"; xdotool type --delay 60 "$1"); }
keys() { "$sr" keys "$@"; }
# Tab until the focus is on what matches, by what Orca says or, where it
# says nothing, by the focus event it was given; false after 30 presses.
tab_to() {
  local said
  for _ in $(seq 30); do
    said=$(keys Tab)
    if grep -q -- "$1" <<<"$said" ||
      grep 'state-changed:focused for' "$SR_DIR/orca.log" | grep '(1, 0,' | tail -1 | grep -q -- "$1"; then
      echo "$said"
      return 0
    fi
  done
  return 1
}
expect() { # expect WHAT PATTERN: the last step said it
  grep -qE -- "$2" <<<"$last" || faults+=("$1: «$2» not heard, heard «$last»")
}
refuse() { # refuse WHAT PATTERN: the last step did not say it
  ! grep -qE -- "$2" <<<"$last" || faults+=("$1: «$2» heard, in «$last»")
}
once() { # once WHAT TEXT: the last step said it exactly once
  local n
  n=$(grep -oF -- "$2" <<<"$last" | wc -l)
  [ "$n" = 1 ] || faults+=("$1: «$2» heard $n times, in «$last»")
}
chrome='بستن برنامه|کوچک کردن پنجره|برگشت به'

step "start" "" "$sr" start -d "${ORCA_DISPLAY:-:62}" -- "$work/gozidar"
say() { "$sr" type "$1" >/dev/null; } # typed; what Orca echoes is not kept
sign_in() { x ctrl+a; say سارا; keys Return; }
to_text() { tab_to 'معرفی نرم' >/dev/null; keys Down; }
add_criterion() { say شفافیت; keys Tab >/dev/null; say مالی; keys Return; }
type_enter() { say "$1"; keys Return; }
new_weight() { x ctrl+a; type_enter 0; }

step "a known name's first letters" "سا" "$sr" type سا
[ $check = 1 ] && expect "suggestions" "سامان"
step "down to the suggestions" "Down" keys Down
[ $check = 1 ] && expect "the suggestion focused" "سامان"
step "the suggestion taken" "Enter" keys Return
step "another name, then Enter" "Ctrl+A سارا Enter" sign_in
step "open the introduction" "Enter" keys Return
step "the first Tab" "Tab" keys Tab
[ $check = 1 ] && refuse "first Tab, introduction" "$chrome"
step "to the text, a line down" "Tab… Down" to_text
step "on to the criteria" "Alt+←" keys alt+Left
step "the first Tab" "Tab" keys Tab
[ $check = 1 ] && refuse "first Tab, criteria" "$chrome"
step "to the new criterion's box" "Tab…" tab_to "معیار جدید"
[ $check = 1 ] && expect "the new criterion's box" "معیار جدید text"
step "its title, its sub-criteria, Enter" "شفافیت Tab مالی Enter" add_criterion
[ $check = 1 ] && expect "criterion added" "شفافیت"
step "on to the candidates" "Alt+←" keys alt+Left
step "on to the weighting" "Alt+←" keys alt+Left
[ $check = 1 ] && expect "the page's instruction" "کاربر محترم"
step "on, with no weight given" "Alt+←" keys alt+Left
step "to the first weight box" "Tab…" tab_to "وزن معیار"
first=$(grep -oE 'وزن معیار [^/]* text' <<<"$last" | head -1)
step "a weight out of range" "21 Enter" type_enter 21
if [ $check = 1 ]; then
  expect "refused weight" "وزن وارد شده باید بین صفر تا 20 باشد"
  refuse "refused weight, the focus moved" "وزن معیار"
fi
n=$(sql "SELECT COUNT(*) FROM UserCriteria c JOIN Users u USING (UserId) WHERE u.Name = 'سارا' AND c.Show = 1")
x ctrl+a
for _ in $(seq "$n"); do xtype 12; x Return; done
step "every weight 12" "Ctrl+A, then 12 Enter in each box" "$sr" said
step "on to the scoring, its first box focused" "Alt+←" keys alt+Left
[ $check = 1 ] && expect "the first score box" "امتیاز .* text"
m=$(sql "SELECT COUNT(*) FROM UserCandidates d JOIN Users u USING (UserId) WHERE u.Name = 'سارا' AND d.Show = 1")
x ctrl+a
for i in $(seq "$m"); do xtype $((10 + i)); x Return; done
step "a score for every candidate" "11 Enter, 12 Enter, …" "$sr" said
step "the next criterion, by the page key" "Alt+←" keys alt+Left
[ $check = 1 ] && expect "the wedge moved" "معیار 2 از"
# The other criteria's scores, as if typed; one pair left unscored.
user=$(sql "SELECT UserId FROM Users WHERE Name = 'سارا'")
sql "INSERT OR REPLACE INTO Assessment SELECT $user, c.UserCriteriaId, d.UserCandidateId,
         (c.UserCriteriaId * 7 + d.UserCandidateId * 3) % 21
     FROM UserCriteria c, UserCandidates d WHERE c.UserId = $user AND d.UserId = $user
         AND c.Show = 1 AND d.Show = 1 AND c.UserCriteriaId <> (SELECT MIN(UserCriteriaId)
             FROM UserCriteria WHERE UserId = $user AND Show = 1);
     DELETE FROM Assessment WHERE UserId = $user AND UserCriteriaId = (SELECT MAX(UserCriteriaId)
         FROM UserCriteria WHERE UserId = $user AND Show = 1) AND Usercanditaeid = (SELECT
         MIN(UserCandidateId) FROM UserCandidates WHERE UserId = $user AND Show = 1);
     INSERT OR REPLACE INTO Assessment SELECT $user, (SELECT MAX(UserCriteriaId) FROM UserCriteria
         WHERE UserId = $user AND Show = 1), MIN(UserCandidateId), 3 FROM UserCandidates
         WHERE UserId = $user AND Show = 1;"
for _ in $(seq $((n - 3))); do keys alt+Left >/dev/null; done
step "on to the last criterion" "Alt+←, again" keys alt+Left
sql "DELETE FROM Assessment WHERE UserId = $user AND UserCriteriaId = (SELECT MIN(UserCriteriaId)
         FROM UserCriteria WHERE UserId = $user AND Show = 1) AND Usercanditaeid = (SELECT
         MAX(UserCandidateId) FROM UserCandidates WHERE UserId = $user AND Show = 1)"
step "on to the result (one score never given)" "Alt+←" keys alt+Left
[ $check = 1 ] && expect "unscored pairs" "امتیاز داده نشده"
step "the first Tab" "Tab" keys Tab
[ $check = 1 ] && refuse "first Tab, result" "$chrome"
step "to the first weight box" "Tab…" tab_to "وزن معیار"
[ $check = 1 ] && expect "firmness" "رتبه اول"
step "a new weight" "Ctrl+A 0 Enter" new_weight
[ $check = 1 ] && expect "new ranking" "رتبه"
step "the high-contrast look" "F7" keys F7
[ $check = 1 ] && expect "look" "پرکنتراست"
step "and back" "F7" keys F7
step "save the report" "Ctrl+S" keys ctrl+s
step "the name offered, Enter" "Enter" keys Return
if [ $check = 1 ]; then
  expect "report saved" "\\.pdf"
  once "report saved" "نتیجه ذخیره شد"
  refuse "after the save dialog" "بستن برنامه"
fi
step "back to the main menu" "Esc" keys Escape
[ $check = 1 ] && expect "a tile focused" "گام سوم.*push button"
# A list of his own, for a council.
step "up to step one" "Shift+Tab Shift+Tab Enter" keys shift+Tab shift+Tab Return
step "on to the candidates" "Alt+←" keys alt+Left
step "to the council link" "Tab…" tab_to "شوراها"
step "the council list asked for" "Enter" keys Return
[ $check = 1 ] && once "the question" "برای همیشه حذف شوند"
step "Yes" "Tab Enter" keys Tab Return
step "to the name box" "Tab…" tab_to "نام گزینه"
step "a name, Enter" "مریم Enter" type_enter مریم
[ $check = 1 ] && expect "candidate added" "«مریم»"

{
  echo "# What Orca says on the road"
  echo
  echo "Walked by keys with Orca listening (\`tools/orca-road.sh\`, run after a build),"
  echo "from the login page to the saved report. Orca's echo of the keys themselves"
  echo "is left out; \"/\" separates what Orca says in turn."
  echo
  echo "| step | what | keys | what Orca says |"
  echo "|---|---|---|---|"
  printf '%s\n' "${rows[@]}"
} >"$out"
echo "written: $out"
[ -n "$first" ] && echo "first weight box: $first"
if [ $check = 1 ] && [ ${#faults[@]} -gt 0 ]; then
  printf 'not heard as it should be: %s\n' "${faults[@]}" >&2
  exit 1
fi
exit 0
