# The Windows packages, made from the build and read back: the zip and the NSIS installer hold
# the program, the samples where "samples" finds them, methods.txt, the README, the licence and
# "Start here.cmd"; the installer goes to Program Files with a Start-menu entry for
# "Start here.cmd" and an uninstaller; the program needs no DLL beside it.
#   bash package.sh BUILD_DIR VERSION
set -uo pipefail
build=$1
version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

(cd "$build" && cpack -G ZIP -B "$out" > "$out/zip.log" 2>&1) || fail "cpack -G ZIP: $(cat "$out/zip.log")"
(cd "$build" && cpack -G NSIS -B "$out" > "$out/nsis.log" 2>&1) || fail "cpack -G NSIS: $(cat "$out/nsis.log")"
zip="$out/quorvantixel-$version-win64.zip"
installer="$out/quorvantixel-$version-win64.exe"

wanted=(quorvantixel.exe "Start here.cmd" README.md LICENSE methods.txt share/quorvantixel/methods.txt
  share/quorvantixel/samples/lotto649.txt share/quorvantixel/samples/full649.txt
  share/quorvantixel/samples/daily3.ca share/quorvantixel/samples/decco.txt)
for package in "$zip" "$installer"; do
  [ -f "$package" ] || { fail "$(basename "$package") was not made"; continue; }
  listing=$(7z l -slt "$package" | sed -n 's/^Path = //p')
  for name in "${wanted[@]}"; do
    grep -qxF "$name" <<< "$listing" || fail "$(basename "$package") lacks $name"
  done
done
[ -f "$installer" ] && { 7z l -slt "$installer" | grep -qx "Path = Uninstall.exe" || fail "the installer has no uninstaller"; }

# What the installer does, as makensis was given it.
script=$(find "$out" -name project.nsi | head -n 1)
if [ -z "$script" ]; then
  fail "the installer's script was not found"
else
  grep -qF 'InstallDir "$PROGRAMFILES64\Quorvantixel"' "$script" || fail "the installer does not go to Program Files"
  grep -qF 'CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Quorvantixel.lnk" "$INSTDIR\Start here.cmd"' "$script" ||
    fail "no Start-menu entry for Start here.cmd"
  grep -qF 'WriteUninstaller "$INSTDIR\Uninstall.exe"' "$script" || fail "no uninstaller written"
fi

# The program runs from the zip alone: it imports no DLL but the system's.
dlls=$(x86_64-w64-mingw32-objdump -p "$build/quorvantixel.exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for dll in $dlls; do
  case "$dll" in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ws2_32.dll) ;;
    *) fail "quorvantixel.exe needs $dll beside it" ;;
  esac
done

# "Start here.cmd" is a batch file of Windows' own: CR LF line ends throughout.
cmd="$(dirname "$0")/../../cmake/Start here.cmd"
[ "$(grep -c $'\r$' "$cmd")" = "$(wc -l < "$cmd")" ] || fail "Start here.cmd has lines without CR LF"

[ "$failures" = 0 ] && echo "the zip and the installer hold what they should"
[ "$failures" = 0 ]
