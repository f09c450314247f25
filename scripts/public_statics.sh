#!/usr/bin/env bash
# Counts the public mutable static data members of each header: static data
# members in a public section of a class or struct that are neither const nor
# constexpr (a pointer to const still counts; a const pointer does not).
#
#   scripts/public_statics.sh                 every header with any, worst first, then the total
#   scripts/public_statics.sh -n 10           the ten worst
#   scripts/public_statics.sh --names PATH... the members of the given headers
#   scripts/public_statics.sh PATH...         only these headers or folders
#
# Folders searched by default: Tolva Project StandIn (tests, benches and tools
# are left out).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os, re, sys

def strip_code(text):
    # Comments, string and character literals and preprocessor lines out;
    # raw strings are rare in headers and not handled.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
            out.append(' ')
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append('0')
            i = j + 1
        else:
            out.append(c)
            i += 1
    lines = []
    continued = False
    for line in ''.join(out).split('\n'):
        skip = continued or line.lstrip().startswith('#')
        continued = skip and line.rstrip().endswith('\\')
        lines.append('' if skip else line)
    return '\n'.join(lines)

def drop_nested(s, opening, closing):
    out, depth = [], 0
    for c in s:
        if c == opening:
            depth += 1
        elif c == closing:
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(c)
    return ''.join(out)

ACCESS = re.compile(r'\b(public|private|protected)\s*:(?!:)')
CLASS_HEAD = re.compile(r'(?:^|[\s;])(?:class|struct|union)\s+(?:alignas\s*\([^)]*\)\s*)?(?:\[\[[^\]]*\]\]\s*)?[A-Za-z_]\w*[^;(]*$|(?:^|[\s;])(?:class|struct|union)\s*$', re.S)

def declared_names(statement):
    """Names of the mutable static data members a `static ...` statement declares."""
    s = re.sub(r'\[\[.*?\]\]', ' ', statement, flags=re.S)
    s = re.sub(r'\b(alignas|decltype|__attribute__)\s*\(', r'\1(', s)
    for word in ('alignas(', 'decltype(', '__attribute__('):
        while word in s:
            k = s.index(word)
            depth, j = 0, k + len(word) - 1
            while j < len(s):
                depth += {'(': 1, ')': -1}.get(s[j], 0)
                if depth == 0:
                    break
                j += 1
            s = s[:k] + ' ' + s[j + 1:]
    if re.search(r'\b(constexpr|consteval|typedef|using|friend)\b', s):
        return []
    s = drop_nested(s, '<', '>') if '<' in s and 'operator' not in s else s
    s = drop_nested(s, '[', ']')
    # Only the declarators: cut each initialiser (top-level '=' to the next top-level ',').
    parts, depth, cur = [], 0, ''
    for c in s:
        if c in '({':
            depth += 1
        elif c in ')}':
            depth -= 1
        if c == ',' and depth == 0:
            parts.append(cur)
            cur = ''
        else:
            cur += c
    parts.append(cur)
    names = []
    base_const = None
    for k, part in enumerate(parts):
        d, depth = '', 0
        for c in part:
            if c == '(':
                depth += 1
            elif c == ')':
                depth -= 1
            if c == '=' and depth == 0:
                break
            d += c
        d = d.strip()
        if not d:
            continue
        if '(' in d:
            # A pointer to a function (or to an array) is data: "(*name)" at
            # the first parenthesis; anything else there is a function.
            fp = re.match(r'\s*(?:\w+\s*::\s*)*[*&]\s*(const\s+)?([A-Za-z_]\w*)\s*\)', d[d.index('(') + 1:])
            if not fp:
                return names
            if not fp.group(1):
                names.append(fp.group(2))
            continue
        m = re.search(r'([A-Za-z_]\w*)\s*$', d)
        if not m:
            continue
        before = d[:m.start()]
        if k == 0:
            base_const = bool(re.search(r'\bconst\b', before.split('*')[0].split('&')[0])) or \
                bool(re.search(r'\bconst\b', re.sub(r'^.*\bstatic\b', '', before.split('*')[0])))
            typ = before
        else:
            typ = before
        if '*' in typ or '&' in typ:
            after = re.split(r'[*&]', typ)[-1]
            is_const = bool(re.search(r'\bconst\b', after))
        else:
            is_const = bool(re.search(r'\bconst\b', typ)) or bool(base_const)
        if not is_const:
            names.append(m.group(1))
    return names

def scan(path):
    text = strip_code(open(path, encoding='utf-8', errors='replace').read())
    found = []
    # scope stack: ('class', access) | ('other',)
    stack = [('file',)]
    stmt = ''
    i, n = 0, len(text)
    def finish(s):
        st = s.strip()
        if stack[-1][0] == 'class' and stack[-1][1] == 'public':
            m = re.match(r'^(?:template\s*<[^>]*>\s*)?(?:(?:inline|thread_local|mutable|extern)\s+)*static\b', st)
            if m:
                found.extend(declared_names(st))
    while i < n:
        c = text[i]
        if c == ':' and stack[-1][0] == 'class':
            m = ACCESS.search(stmt + ':')
            if m and (stmt + ':').rstrip().endswith(m.group(0).rstrip()) and not text.startswith('::', i) and not stmt.rstrip().endswith(':'):
                stack[-1] = ('class', m.group(1))
                stmt = ''
                i += 1
                continue
        if c == '{':
            head = stmt
            if stack[-1][0] in ('file', 'ns', 'class') and re.search(r'\bnamespace\b[^;=()]*$', head) and stack[-1][0] != 'class':
                stack.append(('ns',))
                stmt = ''
                i += 1
                continue
            if stack[-1][0] in ('file', 'ns', 'class') and CLASS_HEAD.search(head) and not re.search(r'\benum\b', head) and '=' not in head.split('class')[-1].split('struct')[-1] and '(' not in re.split(r'\b(?:class|struct|union)\b', head)[-1]:
                kw = re.findall(r'\b(class|struct|union)\b', head)[-1]
                stack.append(('class', 'private' if kw == 'class' else 'public', head))
                stmt = ''
                i += 1
                continue
            # Any other block: skip it whole, then the statement ends.
            depth, j = 0, i
            while j < n:
                if text[j] == '{':
                    depth += 1
                elif text[j] == '}':
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            finish(head)
            stmt = ''
            i = j + 1
            continue
        if c == '}':
            if len(stack) > 1:
                stack.pop()
            stmt = ''
            i += 1
            continue
        if c == ';':
            finish(stmt)
            stmt = ''
            i += 1
            continue
        stmt += c
        i += 1
    return found

def headers(roots):
    for root in roots:
        if os.path.isfile(root):
            yield root
            continue
        for d, subdirs, files in os.walk(root):
            subdirs[:] = sorted(s for s in subdirs if not s.startswith('.') and s != 'build')
            for f in sorted(files):
                if f.endswith(('.h', '.hpp', '.inl')):
                    yield os.path.join(d, f)

args = sys.argv[1:]
top, show_names, roots = None, False, []
while args:
    a = args.pop(0)
    if a == '-n':
        top = int(args.pop(0))
    elif a == '--names':
        show_names = True
    else:
        roots.append(a.rstrip('/'))
roots = roots or ['Tolva', 'Project', 'StandIn']
rows = [(len(v), p, v) for p in headers(roots) for v in [scan(p)] if v]
rows.sort(key=lambda r: (-r[0], r[1]))
total = sum(r[0] for r in rows)
for count, path, names in rows[:top] if top else rows:
    print(f'{count:4}  {path}')
    if show_names:
        for name in names:
            print(f'        {name}')
print(f'{total:4}  total in {len(rows)} headers')
PY
