#!/usr/bin/env bash
# rondisk-scenario's exit codes and messages: 0 when every check held, 1 with the actual
# value when one failed, 2 with the file and line for a file it cannot read or a line it
# does not understand — never a crash.
set -u
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# case NAME EXPECTED_CODE EXPECTED_TEXT SCRIPT
case_() {
  local name=$1 code=$2 text=$3 script=$4
  printf '%s\n' "$script" > "$dir/$name.scn"
  out=$("$runner" "$dir/$name.scn" 2>&1)
  got=$?
  if [ "$got" -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAILED $name: exit $got (wanted $code), output lacks: $text"
    echo "$out" | tail -5
    failures=$((failures + 1))
  fi
}

case_ pass 0 "PASS" $'disc tracks 2\nstart\nexpect list "Track 1|Track 2"'
case_ failed_expect 1 'expect list "Track 1": is "Track 1|Track 2"' $'disc tracks 2\nstart\nexpect list "Track 1"'
case_ unknown_command 2 "unknown_command.scn:2: unknown command \"jump\"" $'disc tracks 2\njump 3'
case_ missing_argument 2 "missing_argument.scn:3: click takes 1 words" $'disc tracks 2\nstart\nclick'
case_ unknown_id 2 "unknown_id.scn:2: unknown id \"IDC_NOPE\"" $'start\nclick IDC_NOPE'
case_ unknown_member 2 "unknown_member.scn:2: the player has no member \"m_nNothing\"" $'start\nexpect m.m_nNothing 1'
case_ bad_disc 2 "bad_disc.scn:1:" $'disc 4:70:00'
case_ open_quote 2 "open_quote.scn:1: a quote is not closed" $'start "D:\\Track05.cda'
case_ world_after_start 2 "world_after_start.scn:2: disc stands before start" $'start\ndisc tracks 3'
case_ action_before_start 2 "action_before_start.scn:1: click needs the program started" $'click IDC_PLAY'
case_ not_on_window 1 "IDC_ARTIST is not a control of the active window (player)" $'start\nclick IDC_ARTIST'
case_ quit_while_running 1 "the program is still running" $'start\nquit'
# A failed action counts among the checks as well as among the failures.
case_ failed_action 1 "failed_action.scn: 2 of 3 checks failed" $'disc tracks 2\nstart\nexpect list "Track 1"\nexpect list.sel 0\nendtrack'
# The cases block: each case a fresh run named in the transcript; a bad block or name is
# a bad line; a $ in a file without cases is an ordinary character.
case_ cases_fresh 0 "cases_fresh.scn (case 2): 2 checks" $'cases N\n  1\n  2\nend\ndisc tracks 2\nstart\nexpect reg.HKLM\\SOFTWARE\\Kelmora\\Rondisk\\Color absent\nsysmenu IDM_OPTIONS\nclick IDC_COLOR_PINK\nclick IDOK\nexpect reg.HKLM\\SOFTWARE\\Kelmora\\Rondisk\\Color PINK'
case_ cases_failed 1 'cases_failed.scn:7 (case 2 "Track 1"): expect list "Track 1": is "Track 1|Track 2"' $'cases TRACKS LIST\n  1 "Track 1"\n  2 "Track 1"\nend\ndisc tracks $TRACKS\nstart\nexpect list $LIST'
case_ cases_no_end 2 "cases_no_end.scn:1: the cases block has no end line" $'cases A\n  1\nstart'
case_ cases_no_case 2 "cases_no_case.scn:1: the cases block holds no case" $'cases A\nend\nstart'
case_ cases_wrong_count 2 "cases_wrong_count.scn:3: a case needs 2 values (A B), not 1" $'cases A B\n  1 2\n  3\nend\nstart'
case_ cases_unknown_name 2 "cases_unknown_name.scn:6: unknown name \$B (the cases block names A)" $'cases A\n  1\nend\ndisc tracks $A\nstart\nexpect list $B'
case_ cases_bad_value 2 'cases_bad_value.scn:6 (case IDC_NOPE): unknown id "IDC_NOPE"' $'cases ID\n  IDC_PLAY\n  IDC_NOPE\nend\nstart\nclick $ID'
case_ dollar_without_cases 1 'expect list $X: is "Track 1|Track 2"' $'disc tracks 2\nstart\nexpect list $X'
"$runner" "$dir/does-not-exist.scn" > "$dir/out" 2>&1
got=$?
if [ $got -ne 2 ] || ! grep -qF "does-not-exist.scn: cannot be read" "$dir/out"; then
  echo "FAILED unreadable file: exit $got"
  failures=$((failures + 1))
fi
# Several files: the worst code wins.
"$runner" "$dir/pass.scn" "$dir/failed_expect.scn" > /dev/null 2>&1
got=$?
if [ $got -ne 1 ]; then
  echo "FAILED worst code: exit $got (wanted 1)"
  failures=$((failures + 1))
fi
[ $failures -eq 0 ] && echo "all exit-code cases hold"
exit $failures
