// SPDX-License-Identifier: MIT
#include "console.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <io.h>

#include <algorithm>
#endif

namespace platform {

#ifdef Q_OS_WIN
namespace {
bool leadsSomewhere(DWORD which)
{
    const HANDLE h = GetStdHandle(which);
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}
} // namespace

void useParentConsole()
{
    // Attached even when both streams are redirected: the shell's console
    // then still tells which code page a file written for it is read in.
    const bool out = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool err = leadsSomewhere(STD_ERROR_HANDLE);
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}

void writeText(std::FILE *stream, const QString &text)
{
    // A program started with no console and nothing redirected has no
    // stream to write to (and a C runtime may end it for asking the
    // handle of none).
    const int fd = _fileno(stream);
    if (fd < 0)
        return;
    std::fflush(stream);
    // The stream's own handle: a program without a console does not learn of
    // the one reopened on CONOUT$ through GetStdHandle.
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode)) {
        // A console shows UTF-16 as it is, on code page 932 as on 65001.
        QString lines = text;
        lines.replace(u'\n', QStringLiteral("\r\n"));
        const auto *chars = reinterpret_cast<const wchar_t *>(lines.utf16());
        for (qsizetype done = 0; done < lines.size();) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(std::min<qsizetype>(lines.size() - done, 8192));
            if (!WriteConsoleW(h, chars + done, chunk, &written, nullptr) || written == 0)
                return;
            done += written;
        }
        return;
    }
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0)
        codePage = GetACP();
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = WideCharToMultiByte(codePage, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(codePage, 0, wide, int(text.size()), bytes.data(), size, nullptr, nullptr);
    // The stream is in text mode: its line ends become Windows' own.
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString manualPointer()
{
    return QStringLiteral("F1 in the game / ゲームの中で F1 キー");
}
#else
void useParentConsole() {}

void writeText(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

QString manualPointer()
{
    return QStringLiteral("man 6 quenlo");
}
#endif

} // namespace platform
