#!/usr/bin/env bash
# The growth bound of cmake/figures.sh over fixed growth lines, against a
# kept table of three cases: a flat one (timers), one whose cost per unit
# falls (path-fill) and the fills of one issue, whose unit is the pair
# (opaque-covers-one-issue). Their counts are the board's (the table's
# compiler), the growing ones those of four engine changes tried: a cost per
# filled path of edges² / 3072 spins, edges² / 2048 spins at the top of
# VnFillPath, and a cost per cover of (tasks behind it)² / 1024 and / 640
# spins (a spin two instructions). Each case says whether the bound keeps
# the lines or fails, and which cases the failure names. Run by
# cmake/test_all.sh's figures step; prints one line per case, then
# "growth bound test: N passed, N failed".
set -u
cd "$(dirname "$0")/.."
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

cat >"$T/table" <<'EOF'
# a kept table: comments and the other groups' entries are passed over
compiler board: arm-none-eabi-g++ (15:12.2.rel1-1) 12.2.1 20221205
frames/Application::HomeScreen/redraw 944320
growth/timers/100 26640
growth/timers/1000 258840
growth/timers/10000 2580840
growth/path-fill/500 436480
growth/path-fill/5000 1562120
growth/path-fill/50000 7297680
growth/opaque-covers-one-issue/100 264600
growth/opaque-covers-one-issue/1000 8813080
growth/opaque-covers-one-issue/8000 463426040
size/code 382908
EOF

# The growth program's lines: the list of its cases, the header, then the
# case lines given ("case size instructions" each).
program() {  # case lines...
  echo "growth cases: timers path-fill opaque-covers-one-issue"
  printf '%-24s %6s %12s\n' "growth case" size instructions
  local line
  for line in "$@"; do echo "$line"; done
}
KEPT_TIMERS=("timers 100 26640" "timers 1000 258840" "timers 10000 2580840")
KEPT_PATH=("path-fill 500 436480" "path-fill 5000 1562120" "path-fill 50000 7297680")
KEPT_COVERS=("opaque-covers-one-issue 100 264600" "opaque-covers-one-issue 1000 8813080"
  "opaque-covers-one-issue 8000 463426040")
KEPT=("${KEPT_TIMERS[@]}" "${KEPT_PATH[@]}" "${KEPT_COVERS[@]}")

PASSED=0
FAILED=0
# Runs the bound over the lines in $T/out: want "kept", or the cases (", "
# between) its "failed:" line must name, with a text its lines must hold.
expect() {  # what, want, text
  local what=$1 want=$2 text=${3:-} result status got
  result=$(cmake/figures.sh bounds "$T/table" "$T/out" 2>&1)
  status=$?
  got=$(printf '%s\n' "$result" | sed -n 's/^failed: //p')
  if [ "$want" = kept ] && [ $status = 0 ] && [ -z "$got" ]; then
    PASSED=$((PASSED + 1)); echo "ok: $what: kept"; return
  fi
  if [ "$want" != kept ] && [ $status = 1 ] && [ "$got" = "$want" ] &&
    { [ -z "$text" ] || printf '%s\n' "$result" | grep -qF -- "$text"; }; then
    PASSED=$((PASSED + 1)); echo "ok: $what: failed, naming $got"; return
  fi
  FAILED=$((FAILED + 1))
  echo "FAILED: $what: wanted ${want/#kept/the lines kept}${text:+ (\"$text\")}, got exit status $status:"
  printf '%s\n' "$result" | sed 's/^/    /'
}

# As kept; under another compiler every count higher or lower by a share
# (its cost per unit the same shape); a flat case a little dearer from the
# middle to the large size, within the margin; a falling one flat.
program "${KEPT[@]}" >"$T/out"
expect "the kept counts" kept
program "timers 100 25400" "timers 1000 245000" "timers 10000 2441000" \
  "path-fill 500 492240" "path-fill 5000 1783440" "path-fill 50000 8508160" \
  "opaque-covers-one-issue 100 289760" "opaque-covers-one-issue 1000 10832160" \
  "opaque-covers-one-issue 8000 591848040" >"$T/out"
expect "another compiler's counts (clang)" kept
program "timers 100 26640" "timers 1000 258840" "timers 10000 2766600" "${KEPT_PATH[@]}" "${KEPT_COVERS[@]}" >"$T/out"
expect "a flat case 8 % dearer per unit from the middle to the large size" kept
program "${KEPT_TIMERS[@]}" "path-fill 500 436480" "path-fill 5000 1562120" "path-fill 50000 12826000" \
  "${KEPT_COVERS[@]}" >"$T/out"
expect "a falling case gone flat (the bound its kept curve, not its own)" path-fill "ABOVE THE BOUND"
program "timers 100 26640" "timers 1000 258840" "timers 10000 2975580" "${KEPT_PATH[@]}" "${KEPT_COVERS[@]}" >"$T/out"
expect "a flat case 17 % dearer per unit from the middle to the large size" timers "ABOVE THE BOUND"

# The four engine changes.
program "${KEPT_TIMERS[@]}" "path-fill 500 436800" "path-fill 5000 1586560" "path-fill 50000 9739120" \
  "${KEPT_COVERS[@]}" >"$T/out"
expect "edges² / 3072 spins per filled path (50,000 edges +33 %)" path-fill "ABOVE THE BOUND"
program "${KEPT_TIMERS[@]}" "path-fill 500 436880" "path-fill 5000 1598760" "path-fill 50000 10959800" \
  "${KEPT_COVERS[@]}" >"$T/out"
expect "edges² / 2048 spins at the top of VnFillPath (50,000 edges +50 %)" path-fill "ABOVE THE BOUND"
program "${KEPT_TIMERS[@]}" "${KEPT_PATH[@]}" "opaque-covers-one-issue 100 265880" \
  "opaque-covers-one-issue 1000 9300880" "opaque-covers-one-issue 8000 713488240" >"$T/out"
expect "(tasks behind)² / 1024 spins per cover (8,000 fills +54 %)" opaque-covers-one-issue "ABOVE THE BOUND"
program "${KEPT_TIMERS[@]}" "${KEPT_PATH[@]}" "opaque-covers-one-issue 100 266240" \
  "opaque-covers-one-issue 1000 9589360" "opaque-covers-one-issue 8000 863492440" >"$T/out"
expect "(tasks behind)² / 640 spins per cover (8,000 fills +86 %)" opaque-covers-one-issue "ABOVE THE BOUND"

# Cases missing.
program "${KEPT_TIMERS[@]}" "${KEPT_COVERS[@]}" >"$T/out"
expect "a case kept and named, not counted" path-fill "kept in the table and named by the program: not counted"
program "${KEPT_TIMERS[@]}" "path-fill 500 436480" "path-fill 5000 1562120" "${KEPT_COVERS[@]}" >"$T/out"
expect "a case counted at two of its sizes" path-fill "the table keeps it at"
program "${KEPT_TIMERS[@]}" "path-fill 500 436480" "path-fill 5000 1562120" "path-fill 40000 5000000" \
  "${KEPT_COVERS[@]}" >"$T/out"
expect "a case counted at another size than the table's" path-fill "the table keeps it at 500 5000 50000"
{ echo "growth cases: timers path-fill opaque-covers-one-issue flood-fill"; program "${KEPT[@]}" | tail -n +2; } >"$T/out"
expect "a case named and neither counted nor kept" flood-fill "named by the program: not counted"
program "${KEPT[@]}" | grep -v '^timers' | sed 's/^growth cases: timers /growth cases: /' >"$T/out"
expect "a case kept, neither named nor counted" timers "kept in the table: not counted"
program "${KEPT[@]}" "timers 20000 5000000" >"$T/out"
expect "a case kept and named, counted at a fourth size" timers "the table keeps it at"
: >"$T/out"
expect "nothing printed" "growth program, opaque-covers-one-issue, path-fill, timers" "printed nothing"

# Lines that changed form.
program "${KEPT[@]}" | awk 'NR > 2 { $0 = $0 " " int($3 / $2) } { print }' >"$T/out"
expect "a fourth column on every line" \
  "lines 3-11, opaque-covers-one-issue, path-fill, timers" \
  "changed form"
program "${KEPT[@]}" | sed 's/^\(path-fill *5000 *\)1562120/\11,562,120/' >"$T/out"
expect "a count with commas" "line 7, path-fill" "changed form: \"path-fill"
program "${KEPT[@]}" | tail -n +2 >"$T/out"
expect "no list of the cases" \
  "lines 2-10, growth program, opaque-covers-one-issue, path-fill, timers" \
  "named no cases"
program "${KEPT[@]}" "timers 100 26640" >"$T/out"
expect "a case and size counted twice" "line 12" "changed form: \"timers 100 26640\""
program "${KEPT[@]}" "path-fill: not drawn" >"$T/out"
expect "a line of another form among them" "line 12" "changed form: \"path-fill: not drawn\""
{ program "${KEPT_TIMERS[@]}"; echo "path-fill 500 436480 path-fill 5000 1562120"; printf '%s\n' "${KEPT_COVERS[@]}"; } >"$T/out"
expect "two lines run together" "line 6, path-fill" "changed form"

echo "growth bound test: $PASSED passed, $FAILED failed"
[ $FAILED = 0 ]
