# The published histories as players download them, imported by the built program: the
# Powerball history read from standard input with its red balls as a second results file, the
# open-data Powerball history whose red ball ends the winning numbers, a Pick 3 history with a
# column a drawing, a UK export with month names, a FIFO refused at once, and the files opened
# by the program.
source "$(dirname "$0")/e2e_lib.bash"

printf '%s\r\n' "date,white_balls,red_ball,power_play" "10/07/2015,18|30|40|48|52,9,3X" \
  "10/10/2015,04|07|19|33|60,17,N/A" "10/14/2015,11|21|27|36|62,24,2X" "10/17/2015,01|12|23|34|45,6,N/A" \
  "10/21/2015,02|13|24|35|46,7,3X" > "$WORK/powerball.csv"
(cd "$WORK" && "$BIN" import - white.txt --bonus red.txt < powerball.csv > pb.out 2> pb.err)
status=$?
[ "$status" = 0 ] || fail "import from standard input ended with status $status: $(cat "$WORK/pb.err")"
[ -s "$WORK/pb.err" ] && fail "refusals: $(cat "$WORK/pb.err")"
[ "$(cat "$WORK/white.txt")" = "$(printf '%s\r\n' "10/7/15 18 30 40 48 52" "10/10/15 4 7 19 33 60" \
  "10/14/15 11 21 27 36 62" "10/17/15 1 12 23 34 45" "10/21/15 2 13 24 35 46")" ] ||
  fail "white.txt: $(cat -A "$WORK/white.txt")"
[ "$(cat "$WORK/red.txt")" = "$(printf '%s\r\n' "10/7/15 9" "10/10/15 17" "10/14/15 24" "10/17/15 6" "10/21/15 7")" ] ||
  fail "red.txt: $(cat -A "$WORK/red.txt")"
grep -qx "Left out column 4 (power_play): its header names a multiplier." "$WORK/pb.out" || fail "$(cat "$WORK/pb.out")"

printf '%s\r\n' "Draw Date,Winning Numbers,Multiplier" "09/24/2025,17 30 38 46 61 09,2" \
  "09/22/2025,03 16 29 61 69 22,3" "09/20/2025,11 23 44 61 62 17,2" > "$WORK/open.csv"
(cd "$WORK" && "$BIN" import open.csv pb5.txt --bonus pbred.txt > open.out 2> open.err) ||
  fail "open-data import: $(cat "$WORK/open.err")"
[ "$(cat "$WORK/pb5.txt")" = "$(printf '%s\r\n' "9/20/25 11 23 44 61 62" "9/22/25 3 16 29 61 69" \
  "9/24/25 17 30 38 46 61")" ] || fail "pb5.txt: $(cat -A "$WORK/pb5.txt")"
[ "$(cat "$WORK/pbred.txt")" = "$(printf '%s\r\n' "9/20/25 17" "9/22/25 22" "9/24/25 9")" ] ||
  fail "pbred.txt: $(cat -A "$WORK/pbred.txt")"
# The summary is wrapped to the terminal's width: its sentences are looked for in it unwrapped.
said=$(tr '\n' ' ' < "$WORK/open.out")
[[ "$said" == *"The last number of column 2 (Winning Numbers) is a second pool (9..22, the others rising to 69): it goes to the second pool's file."* ]] ||
  fail "$(cat "$WORK/open.out")"
[[ "$said" == *"Wrote pbred.txt: 3 drawings of 1 number, largest number 22, from 9/20/25 to 9/24/25. The second pool, from the last number of column 2 (Winning Numbers)."* ]] ||
  fail "$(cat "$WORK/open.out")"

printf '%s\r\n' "Draw Date,Midday,Evening" "12/14/2026,471,093" "12/13/2026,205," "12/10/2026,338,617" > "$WORK/pick3.csv"
(cd "$WORK" && "$BIN" import pick3.csv pick3.txt --split-digits > pick3.out 2> pick3.err) ||
  fail "pick 3 import: $(cat "$WORK/pick3.err")"
[ "$(cat "$WORK/pick3.txt")" = "$(printf '%s\r\n' "12/10/26 3 3 8" "12/10/26 6 1 7" "12/13/26 2 10 5" \
  "12/14/26 4 7 1" "12/14/26 10 9 3")" ] || fail "pick3.txt: $(cat -A "$WORK/pick3.txt")"
said=$(tr '\n' ' ' < "$WORK/pick3.out")
[[ "$said" == *"2 dates hold more than one drawing; every one is kept, in the order drawn."* ]] ||
  fail "$(cat "$WORK/pick3.out")"
[[ "$said" == *"Columns 2 (Midday) and 3 (Evening) each hold a whole drawing"* ]] || fail "$(cat "$WORK/pick3.out")"

printf '%s\r\n' "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine,DrawNumber" \
  "12-Dec-2026,3,12,19,27,33,41,7,5,Arthur,3013" "09-Dec-2026,1,2,3,4,5,59,8,11,Merlin,3012" \
  "05-Dec-2026,6,16,26,36,46,56,9,2,Arthur,3011" "02-Dec-2026,10,20,30,40,50,58,1,3,Merlin,3010" \
  "28-Nov-2026,11,21,31,41,51,57,2,4,Arthur,3009" > "$WORK/uk.csv"
(cd "$WORK" && "$BIN" import uk.csv uklotto.txt > uk.out 2> uk.err) || fail "uk import: $(cat "$WORK/uk.err")"
# The summary's sentence, wrapped to 80 columns, read as one text.
tr '\n' ' ' < "$WORK/uk.out" |
  grep -qF "Wrote uklotto.txt: 5 drawings of 6 numbers, largest number 59, from 11/28/26 to 12/12/26. " ||
  fail "$(cat "$WORK/uk.out")"

# A FIFO with no writer: refused at once, nothing written.
mkfifo "$WORK/pipe.csv"
(cd "$WORK" && timeout 5 "$BIN" import pipe.csv never.txt > /dev/null 2> fifo.err)
status=$?
[ "$status" = 1 ] || fail "import of a FIFO ended with status $status"
grep -qF "pipe.csv: is not a regular file" "$WORK/fifo.err" || fail "$(cat "$WORK/fifo.err")"
[ -e "$WORK/never.txt" ] && fail "a file was written from the FIFO"

# The program loads what the import wrote.
start_at_main_menu
load_on_file_screen red.txt 5 "Last Date: 10/21/15"
leave_from_main_menu
echo "PASS"
