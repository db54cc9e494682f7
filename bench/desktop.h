// SPDX-License-Identifier: MIT
#pragma once

// The desktops the start-up is measured on: a display, private to the bench
// unless the session has one, and a player's desktop with a window manager
// and a session bus.

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace bench {

// A display to measure start-up on: the session's own, or a private Xvfb.
struct Display
{
    std::string name;
    pid_t xvfb = -1;
};

std::optional<Display> startXvfb();
std::optional<Display> findDisplay();
// Ends a process the bench started, and waits for it.
void stop(pid_t pid);

// A player's desktop, private to the bench: Xvfb, the openbox window manager,
// which reparents and decorates each window before it is mapped, and a D-Bus
// session whose accessibility bus starts on the first program's request, as
// it does in a desktop session.
struct Desktop
{
    Display display;
    pid_t wm = -1;
    pid_t bus = -1;
    std::string busAddress;

    ~Desktop()
    {
        stop(wm);
        stop(bus);
        stop(display.xvfb);
    }
};

// None without Xvfb or openbox.
std::unique_ptr<Desktop> startDesktop();

} // namespace bench
