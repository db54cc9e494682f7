// SPDX-License-Identifier: MIT
// Lists the controls of a window whose caption is cut in the face Windows
// draws it in: a button's caption wider than the button less its margins, a
// text taller, wrapped at its width as the control wraps it, than the control.
// installer_test.py runs it under Wine on each page of the wizard. A font is
// the process's own, so the caption is measured in the face and size the
// wizard's language names, as Windows picks it for that name.
//   fits.exe "WINDOW TITLE" FACE POINTS   exit 0: every caption fits; 1: some
//                             are cut (one line each); 2: no window of that title
#include <windows.h>

#include <stdio.h>

static int cut;
static HFONT font;

static void report(const wchar_t *text, int needWidth, int needHeight, const RECT *have)
{
    char utf8[1024];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
    printf("cut: '%s' needs %d x %d, has %ld x %ld\n", utf8, needWidth, needHeight, have->right, have->bottom);
    ++cut;
}

static BOOL CALLBACK check(HWND w, LPARAM unused)
{
    (void)unused;
    wchar_t cls[64], text[1024];
    if (!IsWindowVisible(w) || !GetClassNameW(w, cls, 64) || !GetWindowTextW(w, text, 1024))
        return TRUE;
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    RECT have;
    GetClientRect(w, &have);
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, font);
    RECT need = {0, 0, have.right, 0};
    if (!lstrcmpiW(cls, L"Button")) {
        const LONG kind = style & BS_TYPEMASK;
        // A push button draws its edge and focus frame inside; a check box
        // or a radio its mark and a gap before the caption.
        int margin = 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
        if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON ||
            kind == BS_3STATE || kind == BS_AUTO3STATE)
            margin = GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE);
        DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_SINGLELINE);
        if (kind != BS_GROUPBOX && need.right + margin > have.right)
            report(text, need.right + margin, need.bottom, &have);
    } else if (!lstrcmpiW(cls, L"Static") && (style & SS_TYPEMASK) <= SS_RIGHT) {
        UINT flags = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS;
        if (style & SS_NOPREFIX)
            flags |= DT_NOPREFIX;
        DrawTextW(dc, text, -1, &need, flags);
        if (need.right > have.right || need.bottom > have.bottom)
            report(text, need.right, need.bottom, &have);
    }
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return TRUE;
}

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 4) {
        fputs("usage: fits.exe \"WINDOW TITLE\" FACE POINTS\n", stderr);
        return 2;
    }
    // The wizard is DPI-aware: its sizes are read unscaled.
    SetProcessDPIAware();
    HWND top = FindWindowW(NULL, argv[1]);
    if (!top)
        return 2;
    HDC screen = GetDC(NULL);
    const int pixels = MulDiv(_wtoi(argv[3]), GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(NULL, screen);
    font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, argv[2]);
    EnumChildWindows(top, check, 0);
    DeleteObject(font);
    fflush(stdout);
    return cut ? 1 : 0;
}
