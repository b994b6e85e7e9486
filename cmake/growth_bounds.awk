# The growth bounds (cmake/figures.sh), with cmake/growth.awk: the kept
# table (tests/figures.txt) first, then what the growth program printed
# (board_growth.cpp):
#   growth cases: <case> <case> ...      the cases it runs, first
#   growth case size instructions        the header
#   <case> <size> <instructions>         one line per case and size
# Any other line, a case the table keeps or the program names that was not
# counted, at the table's three sizes, and a case counted that neither keeps
# fails and is named. Each case's measured instructions per unit added from
# the middle to the large size, against those from the small to the middle
# size, may be at most `margin` times what the kept counts give for the
# same spans: the bound is the case's kept curve, not its own, so that a
# case whose cost per unit falls today has no more room than a flat one.
# Prints one line per case, then "failed: <case>, ..." when any failed
# (exit status 1).
function fail(name, why) {
  printf "  %-24s %s\n", name, why
  if (!(name in failed)) { failed[name] = 1; names = names (names == "" ? "" : ", ") name }
}
# A line of another form: named with the others as runs ("lines 3-11").
function fail_line(why) {
  printf "  %-24s %s\n", "line " FNR, why
  if (runStart != "" && runEnd == FNR - 1) { runEnd = FNR; return }
  close_run(); runStart = runEnd = FNR
}
function close_run() {
  if (runStart == "") return
  runs = runs (runs == "" ? "" : ", ") (runStart == runEnd ? "line " runStart : "lines " runStart "-" runEnd)
  runStart = ""
}
function word(s) { return s ~ /^[a-z][a-z0-9-]*$/ }
FNR == NR {
  if ($1 ~ /^growth\// && NF == 2) {
    split($1, k, "/")
    keptSizes[k[2]] = keptSizes[k[2]] " " k[3]; kept[k[2] "/" k[3]] = $2; every[k[2]] = 1
  }
  next
}
{ lines++ }
/^growth cases:/ && !listed {
  listed = 1
  for (i = 3; i <= NF; i++) {
    if (!word($i)) { fail_line("changed form: \"" $0 "\" (a case's name \"" $i "\")"); continue }
    named[$i] = 1; every[$i] = 1
  }
  next
}
$1 == "growth" && $2 == "case" && $3 == "size" && $4 == "instructions" && NF == 4 && !header { header = 1; next }
NF == 3 && word($1) && $2 ~ /^[0-9]+$/ && $3 ~ /^[0-9]+$/ && listed && header && !(($1 "/" $2) in count) {
  if (!($1 in named)) { fail($1, "counted, not named on the program's line of its cases"); next }
  sizes[$1] = sizes[$1] " " $2; count[$1 "/" $2] = $3; every[$1] = 1
  next
}
{
  if (!listed) want = "the line \"growth cases: ...\" wanted first"
  else if (!header) want = "the header \"growth case size instructions\" wanted second"
  else want = "\"<case> <size> <instructions>\" wanted"
  fail_line("changed form: \"" $0 "\" (" want ")")
}
END {
  close_run()
  if (runs != "") names = runs
  if (lines == 0) fail("growth program", "printed nothing")
  else if (!listed) fail("growth program", "named no cases (no line \"growth cases: ...\")")
  n = 0
  for (c in every) order[++n] = c
  for (i = 2; i <= n; i++)
    for (j = i; j > 1 && order[j] < order[j - 1]; j--) { t = order[j]; order[j] = order[j - 1]; order[j - 1] = t }
  for (o = 1; o <= n; o++) {
    c = order[o]
    if (!(c in sizes)) {
      if (c in keptSizes && c in named) why = "kept in the table and named by the program"
      else if (c in keptSizes) why = "kept in the table"
      else why = "named by the program"
      fail(c, why ": not counted")
      continue
    }
    if (!(c in keptSizes)) { fail(c, "counted at" sizes[c] ", not in the table: no kept curve to bound it by"); continue }
    nk = growth_sizes(keptSizes[c], ks); nm = growth_sizes(sizes[c], ms)
    same = nk == 3 && nm == 3
    for (i = 1; same && i <= 3; i++) same = ks[i] == ms[i]
    if (!same) { fail(c, "counted at" sizes[c] ", the table keeps it at" keptSizes[c] ": its three sizes wanted"); continue }
    keptFirst = growth_added(c, ks[1], kept[c "/" ks[1]], ks[2], kept[c "/" ks[2]])
    keptSecond = growth_added(c, ks[2], kept[c "/" ks[2]], ks[3], kept[c "/" ks[3]])
    first = growth_added(c, ms[1], count[c "/" ms[1]], ms[2], count[c "/" ms[2]])
    second = growth_added(c, ms[2], count[c "/" ms[2]], ms[3], count[c "/" ms[3]])
    if (keptFirst <= 0 || first <= 0) {
      fail(c, sprintf("nothing added from %d to %d (%s): no growth measured", ms[1], ms[2], first <= 0 ? "counted" : "kept"))
      continue
    }
    line = sprintf("%9.2f per unit added from %d to %d, %9.2f from %d to %d: %.2f times (kept %.2f, bound %.2f)",
                   first, ms[1], ms[2], second, ms[2], ms[3], second / first, keptSecond / keptFirst,
                   margin * keptSecond / keptFirst)
    if (second / first > margin * keptSecond / keptFirst) fail(c, line " ABOVE THE BOUND")
    else printf "  %-24s %s\n", c, line
  }
  if (names != "") { print "failed: " names; exit 1 }
}
