#!/usr/bin/env bash
# scripts/install-deps against stand-ins of dpkg-query and apt-get: with everything installed it
# prints nothing and never calls apt-get; with packages missing it names them (and what apt-get will
# install and upgrade) before installing, installs only those, never upgrades the packages already
# installed, and runs no full upgrade.
# usage: install-deps-test.sh SCRIPT
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
fail() { echo "FAIL: $*"; exit 1; }

# dpkg-query: every package asked about is installed except those in $work/missing.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
shift 2
for pkg in "$@"; do
  grep -qx "$pkg" "$WORK/missing" 2>/dev/null || echo "$pkg install ok installed"
done
STUB
# apt-get: each call is logged in order with the output so far; a dry run plans one upgrade.
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >> "$WORK/calls"
echo "CALL apt-get $*" >> "$WORK/order"
if [[ " $* " == *" --simulate "* ]]; then
  echo "Inst libsdl2-dev (2.26 Debian:12 [amd64])"
  echo "Inst libsdl2-2.0-0 [2.26.4] (2.26.5 Debian:12 [amd64])"
fi
STUB
printf '#!/bin/sh\necho 0\n' > "$work/bin/id"
chmod +x "$work/bin/"*
export WORK=$work PATH="$work/bin:$PATH"

# Everything present: silent, no apt-get.
: > "$work/missing"
out=$("$script" 2>&1) || fail "exit status $? with everything installed"
[[ -z "$out" ]] || fail "printed with everything installed: $out"
[[ ! -e "$work/calls" ]] || fail "called apt-get with everything installed: $(cat "$work/calls")"

# Two missing.
printf 'libsdl2-dev\nxvfb\n' > "$work/missing"
"$script" > >(while IFS= read -r l; do echo "SAID $l" >> "$work/order"; done) 2>&1 || fail "exit status $? with packages missing"
sleep 0.2
grep -q '^SAID .*Missing Debian packages.*libsdl2-dev xvfb' "$work/order" || fail "did not name the missing packages: $(cat "$work/order")"
grep -q '^SAID .*will install: libsdl2-dev' "$work/order" || fail "did not say what it installs: $(cat "$work/order")"
grep -q '^SAID .*upgrade.*libsdl2-2.0-0' "$work/order" || fail "did not say what it upgrades: $(cat "$work/order")"
said=$(grep -n '^SAID .*Missing Debian packages' "$work/order" | head -1 | cut -d: -f1)
installed=$(grep -n '^CALL apt-get install' "$work/order" | grep -v -- --simulate | head -1 | cut -d: -f1)
[[ -n "$installed" && "$said" -lt "$installed" ]] || fail "installed before saying so: $(cat "$work/order")"
install=$(grep '^apt-get install' "$work/calls" | grep -v -- --simulate)
[[ "$install" == *" --no-upgrade "* ]] || fail "install may upgrade installed packages: $install"
[[ "$install" == *" libsdl2-dev xvfb" ]] || fail "installs more than what is missing: $install"
! grep -Eq '^apt-get (-[^ ]+ )*(upgrade|dist-upgrade|full-upgrade)' "$work/calls" || fail "ran a full upgrade: $(cat "$work/calls")"
echo "install-deps names what is missing, installs only it and upgrades nothing else"
