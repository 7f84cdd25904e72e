#!/usr/bin/env python3
"""Checks the German catalogs against the texts the sources mark: every marked text of a text
domain has a translated, not fuzzy entry in its catalog. Prints what is wrong; exit status 1 then.

  check_catalogs.py SOURCE_DIR
"""
import ast
import os
import re
import subprocess
import sys
import tempfile

# Text domain → (catalog, folders searched, xgettext keywords).
DOMAINS = {
    'norvane': ('po/de.po', ['app', 'devicelink', 'datastore', 'rules', 'records', 'platform', 'Ardelnix_Base/src'],
                ['norvane_tr', 'tr', 'N_', 'layout_text']),
    'Ardelnix_Widgets': ('po/widgets/de.po', ['widgets'], ['widgets_tr']),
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


def marked_texts(source, folders, keywords):
    files = []
    for folder in folders:
        for root, _, names in os.walk(os.path.join(source, folder)):
            files += [os.path.join(root, n) for n in names if n.endswith(('.cpp', '.h'))]
    with tempfile.TemporaryDirectory() as tmp:
        pot = os.path.join(tmp, 'texts.pot')
        subprocess.run(['xgettext', '--from-code=UTF-8', '-C', '--force-po', '-o', pot] +
                       ['--keyword=' + k for k in keywords] + sorted(files),
                       check=True, stderr=subprocess.DEVNULL)
        with open(pot, encoding='utf-8') as f:
            return [e[0] for e in entries(f.read())]


def main():
    source = sys.argv[1]
    faults = []
    for domain, (catalog, folders, keywords) in DOMAINS.items():
        with open(os.path.join(source, catalog), encoding='utf-8') as f:
            translated = {msgid: (msgstr, fuzzy) for msgid, msgstr, fuzzy in entries(f.read())}
        for text in marked_texts(source, folders, keywords):
            if text not in translated:
                faults.append('%s: missing %r' % (domain, text))
            elif translated[text][1]:
                faults.append('%s: fuzzy %r' % (domain, text))
            elif not translated[text][0]:
                faults.append('%s: untranslated %r' % (domain, text))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
