"""Line-logic check for the sample issue's pictures: a picture is accepted
only when rows and columns alone, solved line by line, give it back."""


def clues(line):
    out, i = [], 0
    while i < len(line):
        v = line[i]
        j = i
        while j < len(line) and line[j] == v:
            j += 1
        if v:
            out.append((j - i, v))
        i = j
    return out


def solve_line(masks, blocks):
    n, k = len(masks), len(blocks)
    allows = lambda i, c: masks[i] >> c & 1
    run_ok = lambda s, L, c: s + L <= n and all(allows(t, c) for t in range(s, s + L))
    A0 = [[False] * (k + 1) for _ in range(n + 1)]
    A1 = [[False] * (k + 1) for _ in range(n + 1)]
    A0[0][0] = True
    for i in range(n):
        for j in range(k + 1):
            if not (A0[i][j] or A1[i][j]):
                continue
            if allows(i, 0):
                A0[i + 1][j] = True
            if j < k:
                L, c = blocks[j]
                if run_ok(i, L, c) and (A0[i][j] or (A1[i][j] and (j == 0 or blocks[j - 1][1] != c))):
                    A1[i + L][j + 1] = True
    B0 = [[False] * (k + 1) for _ in range(n + 1)]
    B1 = [[False] * (k + 1) for _ in range(n + 1)]
    B0[n][k] = B1[n][k] = True
    for i in range(n - 1, -1, -1):
        for j in range(k, -1, -1):
            if allows(i, 0) and B0[i + 1][j]:
                B0[i][j] = B1[i][j] = True
            if j < k:
                L, c = blocks[j]
                if run_ok(i, L, c) and B1[i + L][j + 1]:
                    B0[i][j] = True
                    if j == 0 or blocks[j - 1][1] != c:
                        B1[i][j] = True
    new = [0] * n
    for i in range(n):
        if allows(i, 0) and any((A0[i][j] or A1[i][j]) and B0[i + 1][j] for j in range(k + 1)):
            new[i] |= 1
    for j, (L, c) in enumerate(blocks):
        for s in range(n - L + 1):
            if not run_ok(s, L, c) or not B1[s + L][j + 1]:
                continue
            if A0[s][j] or (A1[s][j] and (j == 0 or blocks[j - 1][1] != c)):
                for t in range(s, s + L):
                    new[t] |= 1 << c
    return new


def variants(blocks, mixed, hidden, n):
    """Every clue a line may stand for: any order when mixed, any length for
    a hidden number (positions counted from the start of the line)."""
    import itertools
    orders = set(itertools.permutations(blocks)) if mixed else {tuple(blocks)}
    out = set()
    for order in orders:
        choices = [[(L, c)] if i not in hidden else [(k, c) for k in range(1, n + 1)] for i, (L, c) in enumerate(order)]
        out |= set(itertools.product(*choices))
    return [list(v) for v in out]


def solve_special(masks, options):
    union = [0] * len(masks)
    for blocks in options:
        new = solve_line(masks, blocks)
        if all(new):
            union = [a | b for a, b in zip(union, new)]
    return union


def line_solvable(grid, free_rows=(), free_cols=(), special=None):
    """True when line logic alone recovers the grid (a list of rows of ints).
    Lines in free_rows/free_cols give no clue; special maps (side, index) to
    (mixed, hidden positions) for lines shown sorted or with hidden numbers
    (side 0 columns, 1 rows)."""
    special = special or {}
    h, w = len(grid), len(grid[0])
    colours = {v for row in grid for v in row} | {0}
    full = sum(1 << c for c in colours)
    m = [[full] * w for _ in range(h)]
    rows = [clues(r) for r in grid]
    cols = [clues([grid[y][x] for y in range(h)]) for x in range(w)]
    changed = True
    while changed:
        changed = False
        for y in range(h):
            if y in free_rows:
                continue
            sp = special.get((1, y))
            new = solve_special(m[y], variants(rows[y], sp[0], sp[1], w)) if sp else solve_line(m[y], rows[y])
            if any(v == 0 for v in new):
                return False
            if new != m[y]:
                m[y] = new
                changed = True
        for x in range(w):
            if x in free_cols:
                continue
            line = [m[y][x] for y in range(h)]
            sp = special.get((0, x))
            new = solve_special(line, variants(cols[x], sp[0], sp[1], h)) if sp else solve_line(line, cols[x])
            if any(v == 0 for v in new):
                return False
            for y in range(h):
                if new[y] != m[y][x]:
                    m[y][x] = new[y]
                    changed = True
    return all(m[y][x] == 1 << grid[y][x] for y in range(h) for x in range(w))


def partial(grid):
    """The grid as far as line logic gets: '?' where it stays open."""
    h, w = len(grid), len(grid[0])
    colours = {v for row in grid for v in row} | {0}
    full = sum(1 << c for c in colours)
    m = [[full] * w for _ in range(h)]
    rows = [clues(r) for r in grid]
    cols = [clues([grid[y][x] for y in range(h)]) for x in range(w)]
    for _ in range(200):
        for y in range(h):
            m[y] = solve_line(m[y], rows[y])
        for x in range(w):
            new = solve_line([m[y][x] for y in range(h)], cols[x])
            for y in range(h):
                m[y][x] = new[y]
    sym = lambda v: '.' if v == 1 else ('?' if bin(v).count('1') > 1 else str(v.bit_length() - 1))
    return '\n'.join(''.join(sym(v) for v in row) for row in m)
