#!/usr/bin/env bash
# ./run builds the program it starts and nothing else, then starts it with the
# file given (or the iris example). Run on a copy of the two scripts, with
# cmake, dpkg-query and the programs replaced by stand-ins that record what
# they were asked.
# Usage: RunScriptTest.sh <source folder>
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

root="$work/root"
mkdir -p "$root/scripts" "$root/examples" "$root/build/bin" "$work/stubs"
cp "$source_dir/run" "$root/run"
cp "$source_dir/scripts/setup.sh" "$root/scripts/setup.sh"
touch "$root/examples/iris.fvm"

cat > "$work/stubs/cmake" <<STUB
#!/usr/bin/env bash
echo "\$*" >> "$work/cmake.log"
STUB
cat > "$work/stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo "install ok installed"
STUB
for program in Varnel_Research Palvorn Drovask32; do
  cat > "$root/build/bin/$program" <<STUB
#!/usr/bin/env bash
echo "$program \$*" >> "$work/started.log"
STUB
done
chmod +x "$work/stubs/"* "$root/build/bin/"*

fail() { echo "FAILED: $*" >&2; exit 1; }

check() {  # check <expected target> <expected start line> [run arguments...]
  local target="$1" started="$2"; shift 2
  rm -f "$work/cmake.log" "$work/started.log"
  PATH="$work/stubs:$PATH" VARNEL_JOBS=1 "$root/run" "$@" || fail "./run $* exited with $?"
  grep -q -- "^-S $root -B $root/build -G Ninja" "$work/cmake.log" || fail "./run $* did not configure build/"
  local builds
  builds="$(grep -- "^--build " "$work/cmake.log")" || fail "./run $* built nothing"
  [ "$builds" = "--build $root/build -j 1 --target $target" ] ||
    fail "./run $* should build $target alone, ran: cmake $builds"
  [ "$(cat "$work/started.log")" = "$started" ] || fail "./run $* started: $(cat "$work/started.log")"
}

check Varnel_Research "Varnel_Research $root/examples/iris.fvm"
check Palvorn "Palvorn data.txt" Palvorn data.txt
check Drovask32 "Drovask32 $root/examples/iris.fvm" Drovask32
check Varnel_Research "Varnel_Research other.fvm" other.fvm
