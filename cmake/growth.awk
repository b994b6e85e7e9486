# The growth cases of the board (board_growth.cpp) at their three sizes:
# their units of work and their instructions per unit added, shared by
# cmake/figures.sh (which bounds them) and cmake/figures_readme.sh (which
# keeps the README's table of them). A fixed cost adds nothing per unit
# added, so a term that grows with the size raises the ratio of the
# instructions per unit added (middle to large over small to middle)
# however small it is against the fixed cost; cmake/growth_bounds.awk fails
# a case whose ratio rises above its kept one by more than the margin.

# The units of work of a case at a size: the size itself, but for the fills
# of one issue, each a cover checked against every older task of the issue
# (what elimination does by design), the pairs of fills.
function growth_units(name, size) {
  return name == "opaque-covers-one-issue" ? size * (size - 1) / 2 : size
}

# Instructions per unit added from size a (count ca) to size b (count cb).
function growth_added(name, a, ca, b, cb) {
  return (cb - ca) / (growth_units(name, b) - growth_units(name, a))
}

# Sorts the sizes of a list ("500 50000 5000") into s[1..n]; returns n.
function growth_sizes(list, s,   n, i, j, t) {
  n = split(list, s, " ")
  for (i = 2; i <= n; i++)
    for (j = i; j > 1 && s[j] + 0 < s[j - 1] + 0; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
  return n
}
