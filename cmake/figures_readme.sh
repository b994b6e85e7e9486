#!/usr/bin/env bash
# The README's tables of the exact figures against the kept table
# (tests/figures.txt, cmake/figures.sh): in "Instructions per frame" the
# board's full redraws and demonstration updates and `make callgrind`'s
# three counts, in "Accelerator scenes" the instruction columns, in "Growth
# on the board" every case at the sizes its row names, in "Board image" the
# sizes. check names every cell that differs from its entry (and every entry
# without its row); update writes the cells from the entries.
# Usage: cmake/figures_readme.sh check|update <table> <README>
set -u
MODE=$1 TABLE=$2 README=$3
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT
awk -v mode="$MODE" -v out="$OUT" -f "$(dirname "$0")/growth.awk" -f /dev/stdin "$TABLE" "$README" <<'AWK'
  function commas(n,   s, sign) {
    s = sprintf("%d", n); sign = ""
    if (s ~ /^-/) { sign = "-"; s = substr(s, 2) }
    while (s ~ /[0-9][0-9][0-9][0-9]/) sub(/[0-9][0-9][0-9]([,]|$)/, ",&", s)
    return sign s
  }
  function trim(s) { gsub(/^ +| +$/, "", s); return s }
  function want(key,   v) {  # the entry, formatted; "" with a complaint when missing
    if (!(key in fig)) { printf "README.md:%d: %s is not in the kept table\n", FNR, key; bad = 1; return "" }
    used[key] = 1
    return commas(fig[key])
  }
  # Sets cell i of the row to v (update) or checks it (check).
  function cell(i, v, what) {
    if (v == "" && what != "empty") return
    if (trim(c[i]) == v) return
    if (mode == "update") { c[i] = " " v " "; changed = 1; return }
    printf "README.md:%d: %s: \"%s\" in the README, \"%s\" kept\n", FNR, what, trim(c[i]), v; bad = 1
  }
  function added(v) { return v < 100 ? sprintf("%.2f", v) : commas(int(v + 0.5)) }
  function of(part, whole) { return sprintf("%s of %s (%.1f %%)", commas(part), commas(whole), 100.0 * part / whole) }
  FNR == NR {
    if ($1 != "compiler" && $1 !~ /^#/ && NF == 2) fig[$1] = $2
    next
  }
  /^## / { section = "" }
  /^### / { section = substr($0, 5) }
  /^\| / && section != "" {
    n = split($0, c, "|"); changed = 0; name = trim(c[2])
    if (section == "Instructions per frame" && name ~ /::/) {
      k = "frames/" name "/"
      cell(3, want(k "redraw"), name " redraw")
      u = fig[k "updates"]
      if ((k "updates") in fig) used[k "updates"] = 1
      cell(6, u == 0 ? "none" : commas(u), name " updates")
      cell(7, u == 0 ? "" : want(k "median"), u == 0 ? "empty" : name " median")
      cell(8, u == 0 ? "" : want(k "largest"), u == 0 ? "empty" : name " largest")
    } else if (section == "Instructions per frame" && name ~ /^(full redraw|4-pixel slide step.*|change of the page indicator)$/) {
      k = name ~ /^full/ ? "full" : name ~ /^4-pixel/ ? "slide" : "indicator"
      cell(3, want("callgrind/" k), "callgrind " k)
    } else if (section == "Accelerator scenes" && name ~ /^[0-6] /) {
      k = "accelerator/" substr(name, 1, 1) "/"
      cell(6, want(k "update"), "scene " name " instructions ours")
      cell(7, want(k "pixman"), "scene " name " instructions pixman")
    } else if (section == "Growth on the board" && name ~ /^`[a-z-]+`$/) {
      # sizes "s / m / l", their instructions, the instructions per unit
      # added from s to m and from m to l (cmake/growth.awk), their ratio
      gsub(/`/, "", name)
      sizes = split(trim(c[4]), sz, " / "); counts = ""; ok = sizes == 3
      for (i = 1; i <= sizes; i++) {
        gsub(/,/, "", sz[i]); k = "growth/" name "/" sz[i]
        v = want(k); ok = ok && v != ""; counts = counts (i > 1 ? " / " : "") v
      }
      if (sizes != 3) { printf "README.md:%d: %s: three sizes wanted, \"%s\" in the README\n", FNR, name, trim(c[4]); bad = 1 }
      if (ok) {
        first = growth_added(name, sz[1], fig["growth/" name "/" sz[1]], sz[2], fig["growth/" name "/" sz[2]])
        second = growth_added(name, sz[2], fig["growth/" name "/" sz[2]], sz[3], fig["growth/" name "/" sz[3]])
        cell(5, counts, name " instructions")
        cell(6, added(first) " / " added(second), name " per unit added")
        cell(7, first > 0 ? sprintf("%.2f", second / first) : "none", name " ratio")
      }
    } else if (section == "Board image") {
      if (name == "code") cell(3, want("size/code"), "code")
      else if (name == "read-only data") cell(3, want("size/read-only"), "read-only data")
      else if (name == "initialised data") cell(3, want("size/data"), "initialised data")
      else if (name == "bss") cell(3, want("size/bss"), "bss")
      else if (name == "code + read-only + initialised data" && want("size/code") != "")
        cell(3, of(fig["size/code"] + fig["size/read-only"] + fig["size/data"], 524288), name)
      else if (name == "resources" && want("size/resources") != "")
        cell(3, of(fig["size/resources"], 16777216), "resources")
    }
    if (changed) { line = c[1]; for (i = 2; i <= n; i++) line = line "|" c[i]; $0 = line }
  }
  { print > out }
  END {
    for (k in fig)
      if (k ~ /^(frames|callgrind|accelerator|growth|size)\// && !(k in used) && k !~ /\/(median|largest)$/) {
        printf "README.md: %s (%s) has no row in its table\n", k, fig[k]; bad = 1
      }
    exit bad
  }
AWK
status=$?
if [ "$MODE" = update ] && ! cmp -s "$OUT" "$README"; then
  cat "$OUT" >"$README"
  echo "README.md: the figures' cells written from the kept table"
fi
exit $status
