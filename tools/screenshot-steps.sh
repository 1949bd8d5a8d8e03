# What both screenshot scripts do, sourced by them once $db and $out are set.

sql() { sqlite3 "$db" "PRAGMA foreign_keys = ON; $1"; }
# shot NAME [WAIT]: the screen into $out/NAME.png after WAIT seconds.
shot() { sleep "${2:-$shot_wait}"; import -window root "$out/$1.png"; echo "  $1"; }
# Weights and scores for the rest of the road, as if typed, for user $1.
weigh_and_score() {
    sql "UPDATE UserCriteria SET Weghit = 5 + UserCriteriaId % 13 WHERE UserId = $1;
         INSERT OR REPLACE INTO Assessment SELECT $1, c.UserCriteriaId, d.UserCandidateId,
             (c.UserCriteriaId * 7 + d.UserCandidateId * 3) % 21
         FROM UserCriteria c, UserCandidates d WHERE c.UserId = $1 AND d.UserId = $1;"
}
