#!/usr/bin/env bash
# Installs into a staging folder and builds the Debian package, then checks both file by file and
# validates the desktop entry, AppStream file, manual pages, user units and bash completion with
# the tools a distribution would use. Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
fail() { echo "FAIL: $*" >&2; exit 1; }

expected="/usr/bin/quorin
/usr/bin/quorin-cli
/usr/lib/systemd/user/quorin-scan.service
/usr/lib/systemd/user/quorin-scan.timer
/usr/share/applications/example.korvela.Quorin.desktop
/usr/share/bash-completion/completions/quorin-cli
/usr/share/doc/quorin/changelog.Debian.gz
/usr/share/doc/quorin/copyright
/usr/share/icons/hicolor/scalable/apps/example.korvela.Quorin.svg
/usr/share/man/man1/quorin-cli.1.gz
/usr/share/man/man1/quorin.1.gz
/usr/share/metainfo/example.korvela.Quorin.metainfo.xml"

# The staged install: exactly these files, the programs executable.
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
installed=$(cd "$stage" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"
for p in quorin quorin-cli; do [ -x "$stage/usr/bin/$p" ] || fail "$p is not executable"; done
grep -qx 'ExecStart=/usr/bin/quorin-cli scan --scheduled --report' "$stage/usr/lib/systemd/user/quorin-scan.service" ||
    fail "the service does not run the installed quorin-cli"
grep -qx 'ExecStart=/usr/bin/quorin-cli prune --scheduled --keep 30' "$stage/usr/lib/systemd/user/quorin-scan.service" ||
    fail "the service does not prune after the scan"

# Desktop entry and AppStream file: no error, no warning (AppStream's notes of kind "info" pass).
out=$(desktop-file-validate "$stage/usr/share/applications/example.korvela.Quorin.desktop" 2>&1) || fail "$out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --no-color "$stage/usr/share/metainfo/example.korvela.Quorin.metainfo.xml" 2>&1) ||
    fail "$out"
! grep -qE '^[EW]:' <<<"$out" || fail "appstreamcli: $out"

# Manual pages render without a warning and with their sections.
for page in quorin quorin-cli; do
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$stage/usr/share/man/man1/$page.1.gz" 2>"$work/man.err") ||
        fail "man -l $page.1"
    [ ! -s "$work/man.err" ] || fail "man -l $page.1: $(cat "$work/man.err")"
    for section in NAME SYNOPSIS DESCRIPTION FILES; do grep -q "^$section" <<<"$text" || fail "$page.1 lacks $section"; done
done

# User units: verified by systemd itself, with the service pointed at the staged program (the
# installed path does not exist here). Without a systemd that can start its manager, say so and go on.
units=$work/units
mkdir -p "$units" "$work/run"
chmod 700 "$work/run"
sed "s|/usr/bin/quorin-cli|$stage/usr/bin/quorin-cli|" "$stage/usr/lib/systemd/user/quorin-scan.service" \
    >"$units/quorin-scan.service"
cp "$stage/usr/lib/systemd/user/quorin-scan.timer" "$units/"
if command -v systemd-analyze >/dev/null; then
    if out=$(XDG_RUNTIME_DIR=$work/run systemd-analyze --user verify --man=no \
        "$units/quorin-scan.timer" "$units/quorin-scan.service" 2>&1); then
        [ -z "$out" ] || fail "systemd-analyze verify: $out"
    elif grep -q "Failed to initialize manager" <<<"$out"; then
        echo "SKIP: systemd-analyze can't start a manager here: $out"
    else
        fail "systemd-analyze verify: $out"
    fi
else
    echo "SKIP: no systemd-analyze"
fi

# Bash completion over the staged program: subcommands, drive letters, SnapShot names quoted whole.
mkdir -p "$work/tree/sub"
echo x >"$work/tree/sub/file"
cli=(--data "$work/home" --drive "D=$work/tree")
made=$(XDG_CONFIG_HOME=$work/config "$stage/usr/bin/quorin-cli" "${cli[@]}" scan D 2>/dev/null)
complete() {
    # shellcheck disable=SC1091
    XDG_CONFIG_HOME=$work/config PATH="$stage/usr/bin:$PATH" bash -c '
        source "$0"
        COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        _quorin_cli
        printf "%s\n" "${COMPREPLY[@]}"' "$stage/usr/share/bash-completion/completions/quorin-cli" quorin-cli "$@"
}
[ "$(complete "" | LC_ALL=C sort | tr '\n' ' ')" = "--data --drive --help --version -h comment compare delete drives help list prune scan trace " ] ||
    fail "subcommands: $(complete "")"
[ "$(complete "${cli[@]}" list "")" = "D" ] || fail "drive letters: $(complete "${cli[@]}" list "")"
[ "$(complete "${cli[@]}" compare d "")" = "$(printf '%q\nlatest\nprevious\nnow' "$made")" ] ||
    fail "SnapShot names: $(complete "${cli[@]}" compare d "") for $made"
[ "$(complete "${cli[@]}" delete D "" | LC_ALL=C sort | tr '\n' ' ')" = "$(printf '%q' "$made") latest previous " ] ||
    fail "SnapShot names to delete: $(complete "${cli[@]}" delete D "")"
# Typed up to a colon, readline replaces only what follows it.
typed=$(printf '%q' "${made%:*}:")
[ "$(complete "${cli[@]}" compare d "$typed")" = "${made##*:}" ] ||
    fail "SnapShot names after a colon: $(complete "${cli[@]}" compare d "$typed") for $made"

# The package holds the same files, declares what it needs, and runs the /usr program.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >/dev/null
deb=$(echo "$work"/pkg/*.deb)
[ -f "$deb" ] || fail "no package was made"
packaged=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | LC_ALL=C sort)
[ "$packaged" = "$expected" ] || fail "packaged files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$packaged"))"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libsqlite3-0 libc6; do grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"; done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/quorin-scan.service |
    grep -qx 'ExecStart=/usr/bin/quorin-cli scan --scheduled --report' || fail "the packaged service runs another program"
# Debian's own checker finds no error. The one warning kept, initial-upload-closes-no-bugs, asks
# for the bug that files a new package into Debian's archive: this package is not uploaded there.
out=$(lintian --allow-root --tag-display-limit 0 "$deb" 2>&1) || true
! grep -q '^E:' <<<"$out" || fail "lintian: $out"
echo "install checks passed"
