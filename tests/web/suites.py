# SPDX-License-Identifier: MIT
"""The game's QtTest suites built for the web, each run in a page of headless
Chromium on Qt's own WebAssembly platform, as the game is.

    python3 tests/web/suites.py BUILD_DIR [SUITE...]

Each suite is the tst_NAME.html, .js and .wasm Qt makes of it under
BUILD_DIR/tests; QtTest writes its report to the console, and a suite passes
when its 'Totals:' line counts no failure. Ends with 'N passed, N failed',
a line a suite; exits 1 if any failed.
"""

import glob
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import cdp  # noqa: E402
from served import Served  # noqa: E402

TOTALS = re.compile(r'^Totals: (\d+) passed, (\d+) failed, (\d+) skipped')
# A suite that plays for long on the desktop plays longer here; none waits on a wall clock.
TIMEOUT = 600


def run_suite(browser, url, name):
    page = browser.page(800, 700)
    try:
        page.navigate(url + name + '.html')
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            page.poll(0.2)
            lines = [line for _, text in page.console for line in text.splitlines()]
            for line in lines:
                m = TOTALS.match(line)
                if m:
                    return int(m.group(2)) == 0, lines
            if any(kind == 'exception' for kind, _ in page.console):
                return False, lines
        return False, lines + ['(no Totals line in %d s)' % TIMEOUT]
    finally:
        browser.send('Target.closeTarget', {'targetId': page.target})


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    wanted = sys.argv[2:]
    tests = os.path.join(build, 'tests')
    # The suites this build declares, as ctest lists them: a page left from
    # an earlier configuration is not one of them.
    listed = subprocess.run(['ctest', '--test-dir', build, '-N'], capture_output=True, text=True, check=True).stdout
    names = set(re.findall(r'Test +#\d+: (\S+)', listed))
    pages = sorted(p for p in glob.glob(os.path.join(tests, '*', 'tst_*.html'))
                   if os.path.splitext(os.path.basename(p))[0] in names)
    passed = failed = 0
    with Served(tests) as url:
        browser = cdp.Browser()
        try:
            for page in pages:
                kind = os.path.basename(os.path.dirname(page))
                name = os.path.splitext(os.path.basename(page))[0]
                if wanted and name not in wanted:
                    continue
                started = time.monotonic()
                ok, lines = run_suite(browser, url + kind + '/', name)
                took = time.monotonic() - started
                print('%s %s/%s (%.1f s)' % ('PASS' if ok else 'FAIL', kind, name, took), flush=True)
                if ok:
                    passed += 1
                    continue
                failed += 1
                for line in lines:
                    if line.startswith(('FAIL', '   Loc', '   Act', '   Exp', 'QFATAL', 'QWARN', 'Totals')) \
                            or 'rror' in line or '(no Totals' in line:
                        print('    ' + line)
        finally:
            browser.close()
    print('%d passed, %d failed' % (passed, failed))
    sys.exit(1 if failed or not passed else 0)


if __name__ == '__main__':
    main()
