# SPDX-License-Identifier: MIT
"""The cases of tests/web/run.py, in the order they run. The places and
sizes are those of the windows' layout tables; the pocket counts are the
rules' (5, 3 and 1 win pockets by difficulty, and one bonus pocket)."""

import json
import os
import time

from game import box_buttons
from run import (BOARD, CMD_PLAY, CMD_QUIT, CMD_SHOT, FRAME1, FRAME2, HELP, OPT_DIFF, OPT_UTIDOME, PLUS,
                 SETTINGS, TXT_SHOT_TAMA, WORDS, ball_cell, check, in_frame, pocket_cell, wait)

JA = WORDS['ja']


def picture(g, name):
    """The page as shown, for the README, where QUENLO_WEB_PICTURES names a folder."""
    folder = os.environ.get('QUENLO_WEB_PICTURES')
    if folder:
        with open(os.path.join(folder, name + '.png'), 'wb') as f:
            f.write(g.page.screenshot())


def size_of(w):
    return tuple(int(v) for v in w['client'][2:])


def start_board(s, g, words=JA, difficulty=0, cap=0, by='mouse'):
    act = {'mouse': g.click, 'touch': g.tap}[by]
    if difficulty:
        act(words['settings'], in_frame(FRAME1, OPT_DIFF[difficulty]))
    if cap:
        act(words['settings'], in_frame(FRAME2, OPT_UTIDOME[cap]))
    act(words['settings'], CMD_PLAY)
    g.wait_titles(titles=[words['board']], what='the board alone')
    return g.window(words['board'])


def drawn_buttons(g, count, words=JA):
    """A box's buttons once drawn: the same count twice running."""
    seen = []

    def settled():
        seen.append(box_buttons(g, words['box']))
        return len(seen) > 1 and seen[-1] == seen[-2] and len(seen[-1]) == count and seen[-1]
    return wait(settled, 10, 'a box with %d buttons drawn (saw %s)' % (count, seen[-1:]), every=0.1)


def answer_box(g, which, by='mouse', words=JA, count=2):
    """Presses a box's button by pointer: 0 the first (はい, or OK), 1 the second."""
    place = drawn_buttons(g, count, words)[which]
    (g.tap if by == 'touch' else g.click)(words['box'], place)
    g.wait_titles(1, what='the box closed')


def play_out(s, g, stake, launch, stop, words=JA):
    """Shots until the end question: each stakes what `stake` gives for the
    stock. Returns the stock at the end."""
    board = words['board']
    for _ in range(60):
        stock, cap = wait(g.stock, 10, 'the stock shown')
        stake(stock)
        outcome = s.launch_and_settle(g, board, launch)
        if outcome == 'rest' and g.reader_text('labMes') == 'BONUS CHANCE!':
            # The reels spin until stopped; the ball stays where it is.
            stop()
            outcome = wait(lambda: 'box' if len(g.windows()) > 1 else
                           'rest' if g.reader_text('labMes') != 'BONUS CHANCE!' else None,
                           10, 'the reels stopped')
        if outcome == 'box':
            stock, cap = g.stock()
            check(stock == 0 or stock >= cap, 'a box came with the stock at %d of %d' % (stock, cap))
            return stock
    raise AssertionError('no end in 60 shots of all the stock')


def windows_at_their_sizes(s):
    g = s.game()
    w = g.open(reader=False)
    check(w['title'] == JA['settings'], 'the first window is %r' % w['title'])
    check(size_of(w) == SETTINGS, 'the settings window is %s, not %s' % (size_of(w), SETTINGS))
    s.centred(g, w)
    picture(g, 'web-settings')
    b = start_board(s, g)
    picture(g, 'web-board')
    check(size_of(b) == BOARD, 'the board is %s, not %s' % (size_of(b), BOARD))
    s.centred(g, b)
    g.page.press('F1')
    g.wait_titles(titles=[JA['board'], JA['help']], what='the help beside the board')
    h = g.window(JA['help'])
    check(size_of(h) == HELP, 'the help is %s, not %s' % (size_of(h), HELP))
    s.centred(g, h)
    g.page.press('Escape')
    g.wait_titles(titles=[JA['board']], what='the help closed by Escape')


def a_double_click_on_the_title_keeps_the_size(s):
    g = s.game()
    w = g.open(reader=False)
    x, y, fw, fh = w['frame']
    g.page.click(x + fw / 2, y + 8, clicks=1)
    g.page.click(x + fw / 2, y + 8, clicks=2)
    time.sleep(0.3)
    after = g.window(JA['settings'])
    check(size_of(after) == SETTINGS, 'a double click on the title made it %s' % (size_of(after),))
    s.centred(g, after)


def the_board_shows_its_pictures_exactly(s):
    for difficulty, wins in ((0, 5), (1, 3), (2, 1)):
        g = s.game()
        g.open(reader=False)
        b = start_board(s, g, difficulty=difficulty)
        time.sleep(0.2)
        cx, cy = int(b['client'][0]), int(b['client'][1])
        rows = g.shot((cx, cy, BOARD[0], BOARD[1]))

        def cell(place):
            x, y, w, h = place
            return [row[x:x + w] for row in rows[y:y + h]]
        pictures = {'empty': s.empty, 'ball': s.ball, 'win': s.win, 'bonus': s.bonus}

        def which(place):
            got = cell(place)
            return next((n for n, p in pictures.items() if p == got), None)
        track = [which(ball_cell(i)) for i in range(10)]
        pockets = [which(pocket_cell(i)) for i in range(10)]
        check(track == ['ball'] + ['empty'] * 9, 'difficulty %d: the track shows %s' % (difficulty, track))
        check(None not in pockets, 'difficulty %d: pockets not drawn pixel for pixel: %s' % (difficulty, pockets))
        check(pockets.count('win') == wins and pockets.count('bonus') == 1,
              'difficulty %d: pockets %s, not %d wins and one bonus' % (difficulty, pockets, wins))


def the_settings_window_draws_its_title_in_the_face(s):
    """Label1's caption, クエンロゲーム in メイリオ 15.75 pt (21 px at 96 dpi), is as wide
    as the face the page carries says those seven characters are; a face
    that lacked them would draw boxes of another width, or nothing."""
    from fontTools.ttLib import TTFont
    face = TTFont(os.path.join(s.folder, 'licences', 'QuenloGothic.ttf'))
    cmap, advances = face.getBestCmap(), face['hmtx']
    text = 'クエンロゲーム'
    width = sum(advances[cmap[ord(c)]][0] for c in text) * 21 / face['head'].unitsPerEm
    g = s.game()
    w = g.open(reader=False)
    time.sleep(0.2)
    x, y, lw, lh = 72, 24, 153, 33
    rows = g.shot((int(w['client'][0]) + x, int(w['client'][1]) + y, lw, lh))
    dark = [[sum(p) < 384 for p in row] for row in rows]
    columns = [i for i in range(lw) if any(r[i] for r in dark)]
    check(columns, 'Label1 shows no text')
    ink = columns[-1] - columns[0] + 1
    # The ink lies within the advances, less the first and last glyphs' side bearings.
    check(width - 6 <= ink <= width + 1, 'Label1 inks %d px, the face sets the caption in %.1f' % (ink, width))
    check(columns[0] <= 3, 'Label1 is left-aligned, its ink starts at %d' % columns[0])


def a_whole_game_by_mouse(s):
    g = s.game()
    g.open()
    start_board(s, g, difficulty=0, cap=0)
    board = JA['board']

    def stake_all(stock):
        for _ in range(stock):
            g.click(board, PLUS)
    end = play_out(s, g, stake_all, lambda: g.hold(board, CMD_SHOT, 0.3), lambda: g.click(board, CMD_SHOT))
    b = g.windows()
    check([w['title'] for w in b] == [board, JA['box']] and 'blocked' in b[0]['classes'],
          'the end question is not modal over the board: %s' % b)
    answer_box(g, 1)
    g.wait_titles(titles=[JA['settings']], what='the settings window back after No (stock %d)' % end)


def a_whole_game_by_keys(s):
    g = s.game()
    g.open()
    # The focus starts on EASY; Tab goes to プレイ開始.
    g.page.press('Tab')
    g.page.press('Space')
    g.wait_titles(titles=[JA['board']], what='the board, by Tab and Space')

    def stake_all(stock):
        g.page.press('Tab')  # the stake box, its text selected
        for digit in str(stock):
            g.page.press(digit)
        g.page.press('Tab', modifiers=8)  # Shift+Tab: back to the launch button

    def launch():
        g.page.key('keyDown', 'ArrowDown')
        time.sleep(0.3)
        g.page.press('Space')
        g.page.key('keyUp', 'ArrowDown')
    play_out(s, g, stake_all, launch, lambda: g.page.press('Space'))
    # Escape answers No.
    g.page.press('Escape')
    g.wait_titles(titles=[JA['settings']], what='the settings window back after Escape')
    # Tab twice: プレイ開始, プレイ終了; Space quits.
    g.page.press('Tab')
    g.page.press('Tab')
    g.page.press('Space')
    wait(lambda: g.page_text('ended'), 10, 'the page saying the game has ended')


def a_whole_game_by_touch(s):
    g = s.game(width=360, height=640)
    g.open()
    start_board(s, g, by='touch')
    board = JA['board']
    b = g.window(board)
    check(b['frame'][0] >= 0 and b['frame'][0] + b['frame'][2] <= 360,
          'the board does not fit a phone: frame %s' % b['frame'])
    # The help, larger than a phone's page, fits it: its close box in reach.
    g.page.press('F1')
    g.wait_titles(titles=[board, JA['help']], what='the help on a phone')
    hx, hy, hw, hh = g.window(JA['help'])['frame']
    check(hx >= 0 and hx + hw <= 360 and hy >= 0 and hy + hh <= 640,
          'the help does not fit a phone\'s page: frame %s' % g.window(JA['help'])['frame'])
    g.page.press('Escape')
    g.wait_titles(titles=[board], what='the help closed')

    def stake_all(stock):
        for _ in range(stock):
            g.tap(board, PLUS)
    play_out(s, g, stake_all, lambda: g.hold(board, CMD_SHOT, 0.3, touch=True), lambda: g.tap(board, CMD_SHOT))
    picture(g, 'web-phone')
    # はい: a new game in the same board.
    answer_box(g, 0, by='touch')
    wait(lambda: g.stock() == (10, 100), 10, 'a new game of 10/100 after はい')
    # The close box ends the board: the settings window comes back.
    x, y, fw, fh = g.window(board)['frame']
    close = json.loads(g.page.evaluate("""(() => {
  const w = [...document.getElementById('qt-shadow-container').shadowRoot.querySelectorAll('.qt-window')]
    .find(w => w.querySelector('.window-name')?.innerText === %s);
  const r = [...w.querySelectorAll('.title-bar .image-button')].pop().getBoundingClientRect();
  return JSON.stringify([r.x + r.width / 2, r.y + r.height / 2]);
})()""" % json.dumps(board)))
    g.page.touch('touchStart', *close)
    g.page.touch('touchEnd', *close)
    g.wait_titles(titles=[JA['settings']], what='the settings window after the board\'s close box')


def the_boxes_are_modal_over_their_window(s):
    board = JA['board']
    # Above the stock, and below one: each refused, each on a board of its own.
    for typed in ('50', '0'):
        g = s.game()
        g.open()
        start_board(s, g)
        # A double click selects the stake's text; typing replaces it.
        x, y = g.at(board, TXT_SHOT_TAMA[0] + 20, TXT_SHOT_TAMA[1] + 12)
        g.page.click(x, y)
        g.page.click(x, y, clicks=2)
        for c in typed:
            g.page.press(c)
        g.click(board, CMD_SHOT)
        g.wait_titles(titles=[board, JA['box']], what='the refusal of a stake of %s' % typed)
        ws = {w['title']: w for w in g.windows()}
        check('blocked' in ws[board]['classes'], 'the board is not blocked behind its box')
        bx, by_, bw, bh = ws[JA['box']]['frame']
        fx, fy, fw, fh = ws[board]['frame']
        check(fx <= bx and bx + bw <= fx + fw and fy <= by_ and by_ + bh <= fy + fh,
              'the box %s is not over its board %s' % (ws[JA['box']]['frame'], ws[board]['frame']))
        # The board takes no click while its box is up.
        drawn_buttons(g, 1)
        g.click(board, PLUS)

        answer_box(g, 0, count=1)
        check(g.stock() == (10, 100), 'a refused stake changed the stock: %s' % (g.stock(),))


def the_quit_button_ends_with_a_page_that_says_so(s):
    for how in ('quit button', 'close box'):
        g = s.game()
        w = g.open(reader=False)
        if how == 'quit button':
            g.click(JA['settings'], CMD_QUIT)
        else:
            x, y, fw, fh = w['frame']
            close = json.loads(g.page.evaluate("""(() => {
  const w = document.getElementById('qt-shadow-container').shadowRoot.querySelector('.qt-window');
  const r = [...w.querySelectorAll('.title-bar .image-button')].pop().getBoundingClientRect();
  return JSON.stringify([r.x + r.width / 2, r.y + r.height / 2]);
})()"""))
            g.page.click(*close)
        said = wait(lambda: g.page_text('ended'), 10, 'the page saying the game has ended (%s)' % how)
        check(JA['ended'] in said and JA['again'] in said, 'the end page says %r' % said)
        check(not g.windows(), 'windows left after the end: %s' % g.windows())
        check(g.page.evaluate("document.querySelector('footer').getBoundingClientRect().bottom >= innerHeight - 1"),
              'the notices\' links left the foot of the page at the end')
        g.page.evaluate("document.getElementById('again').click()")
        g.wait_titles(titles=[JA['settings']], what='a new game from もう一度遊ぶ')


def the_language_is_the_browsers_first_of_english_and_japanese(s):
    for languages, expected in (('ja', 'ja'), ('en-US', 'en'), ('fr,en-GB', 'en'), ('de', 'ja'), ('ja,en', 'ja')):
        words = WORDS[expected]
        g = s.game(languages)
        w = g.open(reader=False)
        check(w['title'] == words['settings'], '%s: the settings window is titled %r' % (languages, w['title']))
        check(g.page.evaluate('document.title') == words['page'], '%s: the page is titled %r'
              % (languages, g.page.evaluate('document.title')))
        check(g.page.evaluate('document.documentElement.lang') == words['lang'], '%s: the page is not in %s'
              % (languages, words['lang']))
        b = start_board(s, g, words=words)
        check(size_of(b) == BOARD, '%s: the board is %s' % (languages, size_of(b),))


def without_webassembly_the_page_says_what_to_do(s):
    for languages, expected in (('ja', 'WebAssembly が必要'), ('en', 'needs WebAssembly')):
        g = s.game(languages)
        # As a browser whose security settings turn WebAssembly off, or one that lacks it.
        g.page.send('Page.addScriptToEvaluateOnNewDocument', {'source': 'delete globalThis.WebAssembly;'})
        g.page.navigate(g.url)
        said = wait(lambda: g.page_text('failed'), 10, 'the page saying WebAssembly is off (%s)' % languages)
        check(expected in said, '%s: the page says %r' % (languages, said))
        check(not g.page_text('loading'), '%s: the page still says it is loading' % languages)


def the_notices_and_the_source_are_one_link_away(s):
    """Every link of the licences page leads to a file; the source is the tree
    the page was built from; the face goes out under its own name."""
    import tarfile
    g = s.game()
    g.page.navigate(g.url)
    wait(lambda: g.page.evaluate("document.readyState === 'complete'"), 10, 'the page loaded')
    for link in ('licences', 'source'):
        href = g.page.evaluate("document.getElementById(%s).href" % json.dumps(link))
        check(href.startswith(g.url + 'licences/index.html'), 'the page\'s %s link goes to %s' % (link, href))
    g.page.navigate(g.url + 'licences/index.html')
    wait(lambda: g.page.evaluate("document.readyState === 'complete'"), 10, 'the licences page loaded')
    broken = g.page.evaluate("""(async () => {
  const bad = [];
  for (const a of document.querySelectorAll('a[href]')) {
    if (!a.href.startsWith(location.origin)) continue;
    const r = await fetch(a.href, {method: 'HEAD'});
    if (!r.ok) bad.push(a.getAttribute('href') + ' ' + r.status);
  }
  return bad;
})()""")
    check(not broken, 'links of the licences page lead nowhere: %s' % broken)
    text = g.page.evaluate('document.body.innerText')
    for part in ('GPL', 'Qt', 'IPA', 'FreeType', 'HarfBuzz', 'libpng', 'zlib', 'PCRE2'):
        check(part in text, 'the licences page says nothing of %s' % part)
    tarballs = [f for f in os.listdir(os.path.join(s.folder, 'licences')) if f.endswith('-source.tar.gz')]
    check(len(tarballs) == 1, 'the source tarballs: %s' % tarballs)
    with tarfile.open(os.path.join(s.folder, 'licences', tarballs[0])) as t:
        names = t.getnames()
    top = names[0].split('/')[0]
    for needed in ('CMakeLists.txt', 'quenlo.sh', 'packaging/web/build.sh', 'platform/fonts.cpp', 'LICENSE'):
        check(top + '/' + needed in names, 'the source lacks %s' % needed)
    from fontTools.ttLib import TTFont
    names = {r.toUnicode() for r in TTFont(os.path.join(s.folder, 'licences', 'QuenloGothic.ttf'))['name'].names
             if r.nameID in (1, 3, 4, 6, 16, 17)}
    check(not any('IPA' in n for n in names), 'the cut face still names itself after the original: %s' % names)


CASES = [
    ('windows_at_their_sizes', windows_at_their_sizes),
    ('a_double_click_on_the_title_keeps_the_size', a_double_click_on_the_title_keeps_the_size),
    ('the_board_shows_its_pictures_exactly', the_board_shows_its_pictures_exactly),
    ('the_settings_window_draws_its_title_in_the_face', the_settings_window_draws_its_title_in_the_face),
    ('a_whole_game_by_mouse', a_whole_game_by_mouse),
    ('a_whole_game_by_keys', a_whole_game_by_keys),
    ('a_whole_game_by_touch', a_whole_game_by_touch),
    ('the_boxes_are_modal_over_their_window', the_boxes_are_modal_over_their_window),
    ('the_quit_button_ends_with_a_page_that_says_so', the_quit_button_ends_with_a_page_that_says_so),
    ('the_language_is_the_browsers_first_of_english_and_japanese',
     the_language_is_the_browsers_first_of_english_and_japanese),
    ('without_webassembly_the_page_says_what_to_do', without_webassembly_the_page_says_what_to_do),
    ('the_notices_and_the_source_are_one_link_away', the_notices_and_the_source_are_one_link_away),
]
