#!/usr/bin/env python3
# The browser page's catalogues: page_texts.py PO_DIR PAGE_SCRIPT LL... prints the page's script
# with, before it, kolvanePageCatalogues: for each language, the translation of every text of
# po/LL.po that a page script (web/*.js) marks, keyed by its English text.
import json
import sys


def unquote(line):
    return json.loads(line[line.index('"'):])


def entries(path):
    """Each entry of a .po file as (its references, its msgctxt, msgid, msgstr)."""
    refs, fields, key = [], {}, None
    with open(path, encoding='utf-8') as po:
        for line in list(po) + ['']:
            line = line.strip()
            if not line:
                if 'msgid' in fields:
                    yield refs, fields.get('msgctxt'), fields['msgid'], fields.get('msgstr', '')
                refs, fields, key = [], {}, None
            elif line.startswith('#:'):
                refs += line[2:].split()
            elif line.startswith('#'):
                continue
            elif line.startswith('"'):
                fields[key] += unquote(line)
            else:
                key = line.split()[0]
                fields[key] = unquote(line)


def page_catalogue(path):
    return {msgid: msgstr for refs, context, msgid, msgstr in entries(path)
            if msgid and msgstr and context is None and any(ref.startswith('web/') for ref in refs)}


po_dir, script, languages = sys.argv[1], sys.argv[2], sys.argv[3:]
catalogues = {lang: page_catalogue('%s/%s.po' % (po_dir, lang)) for lang in languages}
sys.stdout.write('var kolvanePageCatalogues = %s;\n' % json.dumps(catalogues, ensure_ascii=False, sort_keys=True))
with open(script, encoding='utf-8') as page:
    sys.stdout.write(page.read())
