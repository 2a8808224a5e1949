#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Debian changelog of the package from CHANGELOG.md.

    debian_changelog.py CHANGELOG.md VERSION MAINTAINER OUTPUT.gz

Each release of CHANGELOG.md, a "## VERSION (YYYY-MM-DD)" heading and a list
of "- " items, becomes one entry in Debian's format, newest first, gzipped
reproducibly (no name, no time stamp). Fails, naming the line, when the file
does not read that way or its newest release is not VERSION, so that a
package never ships a changelog that misses its own version.
"""

import datetime
import email.utils
import gzip
import re
import sys
import textwrap

HEADING = re.compile(r'^## (\S+) \((\d{4}-\d{2}-\d{2})\)$')
PACKAGE = 'tubrix'
WIDTH = 78  # Debian's changelog lines stay within 80 columns


def read_releases(path):
    """[(version, date, [item text])] in the file's order."""
    releases = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            heading = HEADING.match(line)
            if heading:
                try:
                    date = datetime.date.fromisoformat(heading.group(2))
                except ValueError:
                    sys.exit(f'{path}:{number}: "{heading.group(2)}" is not a date')
                releases.append((heading.group(1), date, []))
            elif line.startswith('## '):
                sys.exit(f'{path}:{number}: a release heading reads "## VERSION (YYYY-MM-DD)"')
            elif not releases:
                continue  # the title and the introduction
            elif line.startswith('- '):
                releases[-1][2].append(line[2:].strip())
            elif line.startswith('  ') and line.strip() and releases[-1][2]:
                releases[-1][2][-1] += ' ' + line.strip()
            elif line.strip():
                sys.exit(f'{path}:{number}: expected a "- " item or its indented continuation')
    return releases


def entry(version, date, items, maintainer):
    noon = datetime.datetime.combine(date, datetime.time(12), datetime.timezone.utc)
    lines = [f'{PACKAGE} ({version}) unstable; urgency=medium', '']
    for item in items:
        # Markdown's code quotes mean nothing in a plain text changelog.
        lines += textwrap.wrap(item.replace('`', ''), WIDTH,
                               initial_indent='  * ', subsequent_indent='    ')
    lines += ['', f' -- {maintainer}  {email.utils.format_datetime(noon)}']
    return '\n'.join(lines) + '\n'


def main():
    if len(sys.argv) != 5:
        sys.exit('usage: debian_changelog.py CHANGELOG.md VERSION MAINTAINER OUTPUT.gz')
    source, version, maintainer, output = sys.argv[1:]
    releases = read_releases(source)
    if not releases:
        sys.exit(f'{source}: no release; add "## {version} (YYYY-MM-DD)" and its changes')
    if releases[0][0] != version:
        sys.exit(f'{source}: the newest release is {releases[0][0]}, not the project\'s '
                 f'version {version}; add its changes at the top')
    for release_version, _, items in releases:
        if not items:
            sys.exit(f'{source}: release {release_version} lists no change')
    text = '\n'.join(entry(v, d, items, maintainer) for v, d, items in releases)
    with open(output, 'wb') as raw:
        with gzip.GzipFile(filename='', mode='wb', compresslevel=9, fileobj=raw, mtime=0) as f:
            f.write(text.encode('utf-8'))


if __name__ == '__main__':
    main()
