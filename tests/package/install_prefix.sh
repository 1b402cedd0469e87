#!/usr/bin/env bash
# `cmake --install BUILD --prefix DIR` into a folder of one's own (as --prefix ~/.local does,
# without root): every file in its place, and the installed program answers --version, shows
# its man page and copies its samples into an empty folder from where they were installed.
#   bash install_prefix.sh BUILD_DIR VERSION
source "$(dirname "$0")/package_lib.bash"
build=$1
version=$2

prefix="$work/home/.local"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "the installation failed"; }
for f in bin/quorvantixel share/man/man6/quorvantixel.6 share/doc/quorvantixel/README.md \
  share/doc/quorvantixel/methods.txt share/quorvantixel/methods.txt \
  share/bash-completion/completions/quorvantixel share/quorvantixel/samples/lotto649.txt; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/quorvantixel" ] || fail "the program is not executable"
# Nothing of the package's own (the compressed man page, the Debian changelog) in a plain installation.
[ -e "$prefix/share/man/man6/quorvantixel.6.gz" ] && fail "the package's compressed man page is installed too"
# A game's page, in section 6 only, as in the package.
[ -e "$prefix/share/man/man1" ] && fail "a man page in section 1: $(ls "$prefix/share/man/man1")"
[ "$("$prefix/bin/quorvantixel" --version)" = "Quorvantixel version $version" ] || fail "--version"

if command -v man > /dev/null; then
  MANPATH="$prefix/share/man" MANWIDTH=80 man quorvantixel 2> "$work/man.err" | grep -q "quorvantixel import" ||
    fail "man quorvantixel does not show the page: $(cat "$work/man.err")"
fi

# bash-completion finds the completion of a program installed under ~/.local by itself, the
# first time the program's name is completed.
bc=/usr/share/bash-completion/bash_completion
[ -r "$bc" ] || fail "bash-completion is not installed"
loaded=$(env -i HOME="$work/home" PATH="$prefix/bin:/usr/bin:/bin" bash -c \
  "source $bc; _completion_loader quorvantixel; complete -p quorvantixel" 2>&1)
[ "$loaded" = "complete -F _quorvantixel quorvantixel" ] || fail "bash-completion does not load it: $loaded"

# The samples, from where they were installed, into an empty folder; then once more, over nothing.
mkdir "$work/try" && cd "$work/try" || exit 1
"$prefix/bin/quorvantixel" samples > out 2> err || fail "samples: status $?: $(cat err)"
rm out err
for f in "$prefix"/share/quorvantixel/samples/* "$prefix/share/quorvantixel/methods.txt"; do
  cmp -s "$f" "$(basename "$f")" || fail "$(basename "$f") is not the installed copy"
done
printf 'mine\n' > lotto649.txt
"$prefix/bin/quorvantixel" samples > ../again.out 2> ../again.err || fail "samples again: $(cat ../again.err)"
grep -qx "lotto649.txt is here already: left as it is." ../again.out || fail "no word of the file left: $(cat ../again.out)"
[ "$(cat lotto649.txt)" = mine ] || fail "an existing file was replaced"
echo "PASS"
