# SPDX-License-Identifier: MIT
"""Headless Chromium, driven over its DevTools protocol.

The protocol runs over a pipe (--remote-debugging-pipe: the browser reads
commands on its fd 3 and writes answers and events on its fd 4, each a JSON
text ending in a NUL), so no debugging port is open to anyone else.
"""

import base64
import fcntl
import itertools
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


class ProtocolError(Exception):
    pass


def find_chromium():
    for name in (os.environ.get('QUENLO_CHROMIUM'), 'chromium', 'chromium-browser', 'google-chrome'):
        if name and shutil.which(name):
            return shutil.which(name)
    raise FileNotFoundError('no chromium on PATH (QUENLO_CHROMIUM names another)')


class Browser:
    """One browser with a fresh profile; `page()` opens a tab to drive."""

    def __init__(self, languages='ja', width=800, height=700, extra=()):
        self.profile = tempfile.mkdtemp(prefix='quenlo-chromium-')
        args = [find_chromium(), '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-default-apps', '--disable-extensions', '--mute-audio', '--hide-scrollbars',
                '--user-data-dir=' + self.profile, '--remote-debugging-pipe',
                '--lang=' + languages.split(',')[0], '--accept-lang=' + languages,
                '--window-size=%d,%d' % (width, height), '--force-device-scale-factor=1', *extra]
        # Chromium's sandbox refuses root; the players' browsers are never root.
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            args.append('--no-sandbox')
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Above 4, so that putting one in place as 3 cannot close the other.
        for name in ('to_browser_r', 'from_browser_w'):
            fd = locals()[name]
            high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
            os.close(fd)
            if name == 'to_browser_r':
                to_browser_r = high
            else:
                from_browser_w = high

        def as_fds_3_and_4():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.log = open(os.path.join(self.profile, 'stderr.log'), 'wb')
        self.process = subprocess.Popen(args + ['about:blank'], stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log,
                                        preexec_fn=as_fds_3_and_4, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._ids = itertools.count(1)
        self._answers = {}
        self._answered = threading.Condition()
        self.events = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buffered = b''
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffered += chunk
            while b'\0' in buffered:
                text, buffered = buffered.split(b'\0', 1)
                message = json.loads(text)
                if 'id' in message:
                    with self._answered:
                        self._answers[message['id']] = message
                        self._answered.notify_all()
                else:
                    self.events.put(message)
        with self._answered:
            self._answers[None] = {'error': {'message': 'the browser has gone'}}
            self._answered.notify_all()

    def send(self, method, params=None, session=None, timeout=60):
        number = next(self._ids)
        message = {'id': number, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        os.write(self._to_browser, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        with self._answered:
            while number not in self._answers:
                if None in self._answers:
                    raise ProtocolError('%s: the browser has gone' % method)
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ProtocolError('%s: no answer in %d s' % (method, timeout))
                self._answered.wait(left)
            answer = self._answers.pop(number)
        if 'error' in answer:
            raise ProtocolError('%s: %s' % (method, answer['error'].get('message')))
        return answer.get('result', {})

    def page(self, width, height):
        target = self.send('Target.createTarget', {'url': 'about:blank'})
        session = self.send('Target.attachToTarget', {'targetId': target['targetId'], 'flatten': True})
        page = Page(self, session['sessionId'], width, height)
        page.target = target['targetId']
        return page

    def close(self):
        try:
            self.send('Browser.close', timeout=10)
        except ProtocolError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """A tab: what it says on its console, what it shows, the input it gets."""

    def __init__(self, browser, session, width, height):
        self.browser = browser
        self.session = session
        self.console = []
        for domain in ('Page', 'Runtime', 'Log'):
            self.send(domain + '.enable')
        self.send('Emulation.setDeviceMetricsOverride',
                  {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})

    def send(self, method, params=None, timeout=60):
        result = self.browser.send(method, params, self.session, timeout)
        self._drain()
        return result

    def poll(self, seconds):
        """What the page says for a while, without asking it anything: a
        page busy in a long loop answers no command, but its console still
        reaches us."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            try:
                event = self.browser.events.get(timeout=left)
            except queue.Empty:
                return
            self.browser.events.put(event)
            self._drain()

    def _drain(self):
        while True:
            try:
                event = self.browser.events.get_nowait()
            except queue.Empty:
                return
            if event.get('sessionId') != self.session:
                continue
            method, params = event.get('method'), event.get('params', {})
            if method == 'Runtime.consoleAPICalled':
                text = ' '.join(str(a.get('value', a.get('description', ''))) for a in params.get('args', []))
                self.console.append((params.get('type'), text))
            elif method == 'Runtime.exceptionThrown':
                details = params.get('exceptionDetails', {})
                self.console.append(('exception', details.get('exception', {}).get('description')
                                     or details.get('text', '')))
            elif method == 'Log.entryAdded':
                entry = params.get('entry', {})
                self.console.append(('log-' + entry.get('level', ''), entry.get('text', '') + ' ' + entry.get('url', '')))

    def evaluate(self, expression, timeout=60):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': True}, timeout)
        if 'exceptionDetails' in result:
            raise ProtocolError('%s: %s' % (expression, result['exceptionDetails'].get('text')))
        return result.get('result', {}).get('value')

    def wait_for(self, expression, timeout=30, what=None):
        """Polls a JavaScript expression until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError('not within %d s: %s' % (timeout, what or expression))
            time.sleep(0.02)

    def navigate(self, url):
        self.send('Page.navigate', {'url': url})

    def screenshot(self, clip=None):
        """The page's pixels as (width, height, rows of RGB bytes)."""
        params = {'format': 'png'}
        if clip:
            x, y, w, h = clip
            params['clip'] = {'x': x, 'y': y, 'width': w, 'height': h, 'scale': 1}
        data = base64.b64decode(self.send('Page.captureScreenshot', params)['data'])
        return data

    # --- input, as a player gives it
    def mouse(self, kind, x, y, button='left', clicks=1):
        self.send('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': button,
                                               'buttons': 1 if kind == 'mousePressed' else 0,
                                               'clickCount': clicks})

    def click(self, x, y, clicks=1):
        self.mouse('mouseMoved', x, y, button='none')
        self.mouse('mousePressed', x, y, clicks=clicks)
        self.mouse('mouseReleased', x, y, clicks=clicks)

    def touch(self, kind, x, y):
        points = [] if kind == 'touchEnd' else [{'x': x, 'y': y, 'id': 1, 'radiusX': 4, 'radiusY': 4, 'force': 1}]
        self.send('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})

    KEYS = {
        'Space': (' ', 'Space', 32), 'Enter': ('\r', 'Enter', 13), 'Tab': ('', 'Tab', 9),
        'Escape': ('', 'Escape', 27), 'ArrowDown': ('', 'ArrowDown', 40), 'ArrowUp': ('', 'ArrowUp', 38),
        'ArrowLeft': ('', 'ArrowLeft', 37), 'ArrowRight': ('', 'ArrowRight', 39), 'F1': ('', 'F1', 112),
        'Backspace': ('', 'Backspace', 8),
    }

    def key(self, kind, name, modifiers=0):
        if name in self.KEYS:
            text, code, vk = self.KEYS[name]
            key = ' ' if name == 'Space' else name
        else:
            text, key = name, name
            code = ('Digit' + name) if name.isdigit() else ('Key' + name.upper())
            vk = ord(name.upper())
        params = {'type': kind, 'key': key, 'code': code, 'windowsVirtualKeyCode': vk,
                  'nativeVirtualKeyCode': vk, 'modifiers': modifiers}
        if kind == 'keyDown' and text:
            params['text'] = text
        self.send('Input.dispatchKeyEvent', params)

    def press(self, name, modifiers=0):
        self.key('keyDown', name, modifiers)
        self.key('keyUp', name, modifiers)
