# SPDX-License-Identifier: MIT
"""A folder served on the loopback for one run, by packaging/web/serve.py:

    with Served(folder) as url:
        ...
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'packaging', 'web', 'serve.py')


class Served:
    def __init__(self, folder):
        self.folder = folder

    def __enter__(self):
        self.tmp = tempfile.mkdtemp(prefix='quenlo-served-')
        ready = os.path.join(self.tmp, 'address')
        self.server = subprocess.Popen([sys.executable, SERVE, '--ready', ready, self.folder],
                                       stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not os.path.exists(ready):
            if self.server.poll() is not None or time.monotonic() > deadline:
                self.__exit__()
                raise RuntimeError('the server of %s did not start' % self.folder)
            time.sleep(0.05)
        with open(ready) as f:
            return f.read().strip()

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False
