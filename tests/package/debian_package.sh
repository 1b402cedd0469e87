#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it from the build: its name and version, its
# control fields, the files it holds, the program unpacked into a temporary root (dpkg -x)
# answering --version and copying its samples, and lintian finding no error in it (its
# warnings and notes are printed).
#   bash debian_package.sh BUILD_DIR VERSION
source "$(dirname "$0")/package_lib.bash"
build=$1
version=$2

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
for f in ./usr/games/quorvantixel ./usr/share/man/man1/quorvantixel.1.gz \
  ./usr/share/bash-completion/completions/quorvantixel ./usr/share/doc/quorvantixel/copyright \
  ./usr/share/doc/quorvantixel/changelog.gz ./usr/share/doc/quorvantixel/methods.txt \
  ./usr/share/quorvantixel/methods.txt ./usr/share/quorvantixel/samples/lotto649.txt; do
  grep -q " $f\$" "$work/contents" || fail "$f is not in the package"
done
awk '{ print $2 }' "$work/contents" | grep -v '^root/root$' && fail "files not owned by root"

root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
[ "$("$root/usr/games/quorvantixel" --version)" = "Quorvantixel version $version" ] || fail "--version of the unpacked program"
if command -v man > /dev/null; then
  MANWIDTH=80 man -l "$root/usr/share/man/man1/quorvantixel.1.gz" 2> /dev/null | grep -q "^EXIT STATUS" ||
    fail "the packaged man page does not read"
fi
mkdir "$work/try" && cd "$work/try" || exit 1
"$root/usr/games/quorvantixel" samples > out 2> err || fail "samples: status $?: $(cat err)"
for f in "$root"/usr/share/quorvantixel/samples/* "$root/usr/share/quorvantixel/methods.txt"; do
  cmp -s "$f" "$(basename "$f")" || fail "$(basename "$f") was not copied from the package"
done

if ! command -v lintian > /dev/null; then fail "lintian is not installed"; fi
lintian --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1
status=$?
cat "$work/lintian"
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"
[ "$status" -le 1 ] || fail "lintian stopped with status $status"
echo "PASS"
