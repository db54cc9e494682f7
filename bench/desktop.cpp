// SPDX-License-Identifier: MIT
#include "desktop.h"
#include "harness.h"

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts the helper processes a measurement needs and waits for their sign of readiness. Xvfb and
// dbus-daemon report through a pipe, with a line holding the display number or the bus address;
// openbox shows it is up by creating a file. startDesktop goes in that order, since openbox needs
// the display and is given the bus address.
extern char **environ;

namespace bench {

std::optional<Display> startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const std::string fd = std::to_string(fds[1]);
    const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the loop below would never see end of file
    // if Xvfb died without writing.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    // No digits before end of file: Xvfb has gone, and waitpid reaps it.
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return Display{':' + number, pid};
}

std::optional<Display> findDisplay()
{
    if (const char *d = std::getenv("DISPLAY"); d && *d)
        return Display{d, -1};
    return startXvfb();
}

void stop(pid_t pid)
{
    // Guards against -1, the mark of a process not started: kill with pid -1 would signal every
    // process the user may signal.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

std::unique_ptr<Desktop> startDesktop()
{
    auto d = std::make_unique<Desktop>();
    const auto x = startXvfb();
    if (!x)
        return nullptr;
    // From here the Desktop owns the server, so each early return below stops it through the
    // destructor.
    d->display = *x;

    int fds[2];
    if (pipe(fds) == 0) {
        const std::string fd = std::to_string(fds[1]);
        const char *argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address", fd.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // Without a bus the desktop still comes up, with busAddress left empty.
        if (posix_spawnp(&d->bus, "dbus-daemon", &actions, nullptr, const_cast<char **>(argv), environ) != 0)
            d->bus = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char ch;
        while (d->bus > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            d->busAddress += ch;
        close(fds[0]);
    }

    // Openbox runs its --startup command once it manages the screen.
    char dir[] = "/tmp/quenlo-bench-XXXXXX";
    if (!mkdtemp(dir))
        return nullptr;
    const std::string ready = std::string(dir) + "/ready";
    const std::string startup = "touch " + ready;
    d->wm = spawnQuiet({"openbox", "--sm-disable", "--startup", startup},
                       environmentWith({{"DISPLAY", d->display.name}, {"DBUS_SESSION_BUS_ADDRESS", d->busAddress}}));
    if (d->wm < 0) {
        d->wm = -1;
        rmdir(dir);
        return nullptr;
    }
    bool up = false;
    // At most 100 checks 50 ms apart, about 5 seconds.
    for (int i = 0; i < 100 && !up; ++i) {
        up = access(ready.c_str(), F_OK) == 0;
        if (!up)
            usleep(50'000);
    }
    unlink(ready.c_str());
    rmdir(dir);
    return up ? std::move(d) : nullptr;
}

} // namespace bench
