#!/usr/bin/env python3
"""Checks the German catalogs against the texts the sources mark: every marked text of a text
domain has a translated, not fuzzy entry in its catalog. Prints what is wrong; exit status 1 then.

A text that reaches a translation call through a variable, an array, a table or a helper's argument
is seen by extraction only when it is marked where it is written (N_(), WN_() or a translation call
around the literal). The check follows every translation call whose argument is not a literal back
to the literals that can arrive there, and refuses those written without a mark:
  - a parameter of the enclosing function makes that function a translating helper: the literals its
    callers pass at that place count (followed again through their own variables);
  - an array or a variable: the literals of its initializer;
  - a field (x.f, x->f, a[i].f): the literals at f's place in the braces of the table or argument x
    comes from (a range-for over a table, a parameter, a variable).
Literals without a letter ("", ".") are left alone.

  check_catalogs.py SOURCE_DIR
"""
import ast
import os
import re
import subprocess
import sys
import tempfile

# Text domain → (catalog, folders searched, translating calls, marks that do not translate).
DOMAINS = {
    'norvane': ('po/de.po', ['app', 'devicelink', 'datastore', 'rules', 'records', 'platform', 'Ardelnix_Base/src'],
                ['norvane_tr', 'tr', 'layout_text'], ['N_']),
    'Ardelnix_Widgets': ('po/widgets/de.po', ['widgets'], ['widgets_tr'], ['WN_']),
    'Ardelnix_Base': ('po/base/de.po', ['Ardelnix_Base/src'], ['base_tr'], ['BN_']),
}


def entries(po_text):
    """(msgid, msgstr, fuzzy) of every entry but the header."""
    found = []
    for block in re.split(r'\n\s*\n', po_text):
        fuzzy = re.search(r'^#,.*\bfuzzy\b', block, re.M) is not None
        m = re.search(r'^msgid ((?:".*"\n?)+)msgstr ((?:".*"\n?)+)', block, re.M)
        if not m:
            continue
        join = lambda s: ''.join(ast.literal_eval(l) for l in s.strip().split('\n'))
        msgid = join(m.group(1))
        if msgid:
            found.append((msgid, join(m.group(2)), fuzzy))
    return found


def source_files(source, folders):
    files = []
    for folder in folders:
        for root, _, names in os.walk(os.path.join(source, folder)):
            files += [os.path.join(root, n) for n in names if n.endswith(('.cpp', '.h'))]
    return sorted(files)


def marked_texts(files, keywords):
    with tempfile.TemporaryDirectory() as tmp:
        pot = os.path.join(tmp, 'texts.pot')
        subprocess.run(['xgettext', '--from-code=UTF-8', '-C', '--force-po', '-o', pot] +
                       ['--keyword=' + k for k in keywords] + files,
                       check=True, stderr=subprocess.DEVNULL)
        with open(pot, encoding='utf-8') as f:
            return [e[0] for e in entries(f.read())]


# --- following texts that reach a translation call by variable

LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
OPEN = {'(': ')', '[': ']', '{': '}'}


def blank_comments(text):
    """The text with comments blanked and string and character literals kept, offsets unchanged."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def close_of(text, at):
    """Offset just past the bracket that closes the one at `at`, skipping literals."""
    depth, i = 0, at
    while i < len(text):
        c = text[i]
        if c in '"\'':
            m = LITERAL.match(text, i) if c == '"' else re.compile(r"'(?:[^'\\]|\\.)*'").match(text, i)
            i = m.end() if m else i + 1
            continue
        if c in OPEN:
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def split_top(text):
    """The comma-separated parts of a bracket's inside, brackets and literals respected."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(text):
        c = text[i]
        if c == '"':
            m = LITERAL.match(text, i)
            i = m.end() if m else i + 1
            continue
        if c in '([{<':
            depth += 1
        elif c in ')]}>':
            depth -= 1
        elif c == ',' and depth == 0:
            parts.append((start, text[start:i]))
            start = i + 1
        i += 1
    if text[start:].strip():
        parts.append((start, text[start:]))
    return parts


class Source:
    def __init__(self, path, relative):
        self.path = relative
        with open(path, encoding='utf-8') as f:
            self.text = blank_comments(f.read())
        # function heads: name, parameters (name, declaration), body range, offset of the head
        self.functions = []
        for m in re.finditer(r'([A-Za-z_][\w:]*)\s*\(', self.text):
            name = m.group(1).split('::')[-1]
            if name in KEYWORDS:
                continue
            end = close_of(self.text, m.end() - 1)
            after = re.match(r'\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?::[^;{]*?)?\{', self.text[end:])
            if not after:
                continue
            params = []
            for _, p in split_top(self.text[m.end():end - 1]):
                p = p.split('=')[0].strip()
                ident = re.search(r'(\w+)\s*(?:\[[^\]]*\])?$', p)
                params.append((ident.group(1), p) if ident and re.search(r'\W', p) else (None, p))
            body = end + after.end() - 1
            self.functions.append((name, params, body, close_of(self.text, body), m.start()))

    def line(self, at):
        return self.text.count('\n', 0, at) + 1

    def enclosing(self, at):
        inside = [f for f in self.functions if f[2] < at < f[3]]
        return max(inside, key=lambda f: f[2]) if inside else None


KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'catch', 'sizeof', 'else', 'case', 'throw', 'new', 'delete',
            'decltype', 'static_assert', 'alignof'}


def top_statements(body):
    parts, depth, start = [], 0, 0
    for i, c in enumerate(body):
        if c in '({':
            depth += 1
        elif c in ')}':
            depth -= 1
            if depth == 0 and c == '}':  # a member function's body ends a statement too
                parts.append(body[start:i + 1])
                start = i + 1
        elif c == ';' and depth == 0:
            parts.append(body[start:i])
            start = i + 1
    return [re.sub(r'^\s*(public|private|protected)\s*:', '', p) for p in parts]


class Follower:
    def __init__(self, sources, translators, marks):
        self.sources = sources
        self.marks = set(translators) | set(marks)
        # function name → (place of a translated argument, places inside its braces or None)
        self.helpers = {t: {(0, None)} for t in translators}
        self.structs = {}  # struct name → its data members in order
        for src in sources:
            for m in re.finditer(r'\b(?:struct|class)\s+(\w+)[^;{(]*\{', src.text):
                body = src.text[m.end():close_of(src.text, m.end() - 1) - 1]
                members = []
                for decl in top_statements(body):
                    decl = re.sub(r'\{[^{}]*\}|=[^,]*', '', decl).strip()
                    if not decl or '(' in decl or re.match(r'(static|using|typedef|friend|template|struct|class|enum)\b', decl):
                        continue
                    for _, name in split_top(decl):
                        ident = re.search(r'(\w+)\s*(?:\[[^\]]*\])?\s*$', name)
                        members.append(ident.group(1) if ident else None)
                self.structs.setdefault(m.group(1), members)
        self.refused = {}

    def places(self, declaration, member):
        """The places of `member` in the struct the declaration names (in every struct if none)."""
        for name in reversed(re.findall(r'\w+', declaration)):
            if member in self.structs.get(name, []):
                return frozenset([self.structs[name].index(member)])
        return frozenset(s.index(member) for s in self.structs.values() if member in s)

    def marked(self, src, at):
        before = re.search(r'(\w+)\s*\(\s*$', src.text[max(0, at - 80):at])
        return before is not None and before.group(1) in self.marks

    def texts_in(self, src, at, end, places=None):
        """Refuses the unmarked literals in src.text[at:end] (only at `places` inside its braces)."""
        chunk = src.text[at:end]
        if places is not None and chunk.lstrip().startswith('{'):
            start = at + chunk.index('{')
            inner = src.text[start + 1:close_of(src.text, start) - 1]
            parts = split_top(inner)
            heads = [p.strip()[:1] for _, p in parts]
            table = '{' in heads and '"' not in heads and not any(self.marked(src, start + 2 + o + len(p) - len(p.lstrip()))
                                                                  for o, p in parts)
            for place, (offset, part) in enumerate(parts):
                if table and part.strip().startswith('{'):
                    self.texts_in(src, start + 1 + offset, start + 1 + offset + len(part), places)
                elif not table and place in places:
                    self.texts_in(src, start + 1 + offset, start + 1 + offset + len(part))
            return
        # adjacent literals are one text, marked (or not) in front of the first
        for m in re.finditer(r'%s(?:\s*%s)*' % (LITERAL.pattern, LITERAL.pattern), chunk):
            text = ''.join(ast.literal_eval(piece) for piece in LITERAL.findall(m.group(0)))
            if re.search(r'[A-Za-z]', text) and not self.marked(src, at + m.start()):
                self.refused[(src.path, src.line(at + m.start()), text)] = True

    def initializers(self, name, near):
        """(source, declaration, start, end) of each initializer of the variable `name`: those of the
        source `near` when it has any, else those of every source."""
        found = []
        for src in sorted(self.sources, key=lambda s: s is not near):
            if found and src is not near:
                break
            for m in re.finditer(r'\b%s\s*(?:\[[^\]]*\])*\s*(=\s*)?(?=[{"])' % re.escape(name), src.text):
                if src.text[max(0, m.start() - 1)] in '.>' or (not m.group(1) and src.text[m.end()] != '{'):
                    continue
                start = m.end()
                end = close_of(src.text, start) if src.text[start] == '{' else LITERAL.match(src.text, start).end()
                head = max(src.text.rfind(c, 0, m.start()) for c in ';{}')
                found.append((src, src.text[head + 1:m.start()], start, end))
        return found

    def follow(self, src, at, expr, places=None, seen=None):
        """Refuses the unmarked literals that can stand where `expr` (at offset `at` of src) is used."""
        seen = set() if seen is None else seen
        expr = expr.strip()
        if (src.path, at, expr, places) in seen:
            return
        seen.add((src.path, at, expr, places))
        if expr[:1] in '{"':
            self.texts_in(src, at, at + len(expr), places)
            return
        m = re.fullmatch(r'[*&]?\s*(\w+)\s*(?:\[[^\]]*\])?\s*(?:(?:\.|->)\s*(\w+))?', expr)
        if not m:
            return
        root, member = m.group(1), m.group(2)
        function = src.enclosing(at)
        if function:
            name, params, body, _, _ = function
            for place, (param, declaration) in enumerate(params):
                if param == root:
                    entry = (place, self.places(declaration, member) if member else places)
                    if entry not in self.helpers.setdefault(name, set()):
                        self.helpers[name].add(entry)
                        self.changed = True
                    return
            loops = list(re.finditer(r'\bfor\s*\(((?:[^;:()]|::)*)\b%s\s*:\s*([^)]*)\)' % re.escape(root),
                                     src.text[body:at]))
            if loops:
                loop = loops[-1]
                self.follow(src, body + loop.start(2), loop.group(2),
                            self.places(loop.group(1), member) if member else places, seen)
                return
        for init_src, declaration, start, end in self.initializers(root, src):
            self.texts_in(init_src, start, end, self.places(declaration, member) if member else places)

    def arguments(self, name, place):
        """(source, offset, text) of the argument at `place` of every call of `name`."""
        found = []
        for src in self.sources:
            heads = {f[4] for f in src.functions}
            for m in re.finditer(r'(?<![\w])%s\s*\(' % re.escape(name), src.text):
                start = m.start()
                while start > 0 and (src.text[start - 1].isalnum() or src.text[start - 1] in '_:'):
                    start -= 1
                before = re.search(r'(\w[\w:<>]*)[\s*&]+$', src.text[max(0, start - 40):start])
                if start in heads or (before and before.group(1) not in KEYWORDS):
                    continue  # the definition or a declaration
                end = close_of(src.text, m.end() - 1)
                args = split_top(src.text[m.end():end - 1])
                if place < len(args):
                    offset, arg = args[place]
                    lead = len(arg) - len(arg.lstrip())
                    found.append((src, m.end() + offset + lead, arg))
        return found

    def run(self):
        self.changed = True
        while self.changed:  # helpers found on the way add their callers
            self.changed = False
            self.refused = {}
            for name, entries in list(self.helpers.items()):
                for place, places in sorted(entries, key=str):
                    for src, at, arg in self.arguments(name, place):
                        self.follow(src, at, arg, places)
        return self.refused


def unmarked_texts(source, files, translators, marks):
    sources = [Source(f, os.path.relpath(f, source)) for f in files]
    return Follower(sources, translators, marks).run()


def main():
    source = sys.argv[1]
    faults = []
    for domain, (catalog, folders, translators, marks) in DOMAINS.items():
        files = source_files(source, folders)
        with open(os.path.join(source, catalog), encoding='utf-8') as f:
            translated = {msgid: (msgstr, fuzzy) for msgid, msgstr, fuzzy in entries(f.read())}
        for text in marked_texts(files, translators + marks):
            if text not in translated:
                faults.append('%s: missing %r' % (domain, text))
            elif translated[text][1]:
                faults.append('%s: fuzzy %r' % (domain, text))
            elif not translated[text][0]:
                faults.append('%s: untranslated %r' % (domain, text))
        for path, line, text in sorted(unmarked_texts(source, files, translators, marks)):
            faults.append('%s: unmarked %r (%s:%d)' % (domain, text, path, line))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
