#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it from the build: its name and version, its
# control fields, the files it holds (a game: the program in /usr/games, its man page in
# section 6), its copyright file naming the licence of LICENSE word for word, the program
# unpacked into a temporary root (dpkg -x) answering --version and copying its samples, and
# lintian finding no error and no missing hardening in it (its warnings and notes are printed).
#   bash debian_package.sh BUILD_DIR VERSION SOURCE_DIR
source "$(dirname "$0")/package_lib.bash"
build=$1
version=$2
source_dir=$3

dpkg --validate-version "$version" || fail "$version is no valid Debian version"
arch=$(dpkg --print-architecture)
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > cpack.log 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$work/out/quorvantixel_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvantixel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
grep -q "libc6" <<< "$(field Depends)" || fail "no dependency on the C library: $(field Depends)"
grep -q "lottery" <<< "$(field Description)" || fail "Description: $(field Description)"

dpkg-deb -c "$deb" > "$work/contents" || fail "dpkg-deb -c"
for f in ./usr/games/quorvantixel ./usr/share/man/man6/quorvantixel.6.gz \
  ./usr/share/bash-completion/completions/quorvantixel ./usr/share/doc/quorvantixel/copyright \
  ./usr/share/doc/quorvantixel/changelog.gz ./usr/share/doc/quorvantixel/methods.txt \
  ./usr/share/quorvantixel/methods.txt ./usr/share/quorvantixel/samples/lotto649.txt; do
  grep -q " $f\$" "$work/contents" || fail "$f is not in the package"
done
awk '{ print $2 }' "$work/contents" | grep -v '^root/root$' && fail "files not owned by root"
grep -E ' \./usr/(bin/|share/man/man1/)' "$work/contents" && fail "a game's file outside /usr/games and section 6"

root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
[ "$("$root/usr/games/quorvantixel" --version)" = "Quorvantixel version $version" ] || fail "--version of the unpacked program"
if command -v man > /dev/null; then
  MANWIDTH=80 man -l "$root/usr/share/man/man6/quorvantixel.6.gz" 2> /dev/null | grep -q "^EXIT STATUS" ||
    fail "the packaged man page does not read"
fi
mkdir "$work/try" && cd "$work/try" || exit 1
"$root/usr/games/quorvantixel" samples > out 2> err || fail "samples: status $?: $(cat err)"
for f in "$root"/usr/share/quorvantixel/samples/* "$root/usr/share/quorvantixel/methods.txt"; do
  cmp -s "$f" "$(basename "$f")" || fail "$(basename "$f") was not copied from the package"
done

grep -q '^\.TH QUORVANTIXEL 6 ' <(zcat "$root/usr/share/man/man6/quorvantixel.6.gz") ||
  fail "the packaged man page does not name section 6"

# The copyright file in Debian's machine-readable form: every file under the Expat licence,
# whose text is LICENSE's permission and disclaimer, and the holder and years of LICENSE.
copyright="$root/usr/share/doc/quorvantixel/copyright"
license="$source_dir/LICENSE"
[ -r "$license" ] || fail "no LICENSE in $source_dir"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file names no machine-readable format: $(head -n 1 "$copyright")"
# The paragraph of "Files: *", and the stand-alone licence paragraph with its text unfolded
# (the leading blank taken off, a lone "." an empty line).
files_paragraph=$(awk '/^Files: \*$/ { on = 1 } on && /^$/ { exit } on' "$copyright")
grep -qx 'License: Expat' <<< "$files_paragraph" || fail "Files: * is not under License: Expat: $files_paragraph"
licence_text=$(awk '/^License: Expat$/ { n++; if (n == 2) { on = 1; next } } on && /^[^ ]/ { exit }
  on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$copyright")
[ -n "$licence_text" ] || fail "the copyright file holds no text of the Expat licence"
[ "$licence_text" = "$(sed -n '/^Permission is hereby granted/,$p' "$license")" ] ||
  fail "the copyright file's licence text differs from LICENSE: $(diff <(echo "$licence_text") <(sed -n '/^Permission/,$p' "$license"))"
holder=$(sed -n 's/^Copyright (c) //p' "$license")
[ -n "$holder" ] || fail "LICENSE names no copyright holder"
grep -qxF "Copyright: $holder" <<< "$files_paragraph" || fail "the copyright file does not name \"$holder\" as LICENSE does"

if ! command -v lintian > /dev/null; then fail "lintian is not installed"; fi
lintian --display-info --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1
status=$?
cat "$work/lintian"
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"
grep -E '^[EWI]: .*hardening-' "$work/lintian" && fail "the program is built without Debian's hardening"
[ "$status" -le 1 ] || fail "lintian stopped with status $status"
echo "PASS"
