/* SPDX-License-Identifier: MIT */
/* Keys and the pointer for the KDE test, through KWin's fake input, which
 * KWin sends on as a real device's. One command a line on standard input,
 * each answered with "ok" once KWin has had it:
 *   move X Y        the pointer to X, Y of the screen
 *   button CODE 0|1 a pointer button (Linux code, 272 the left) up or down
 *   key CODE 0|1    a key (Linux code) up or down
 */
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *fake;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fputs("fakeinput: no Wayland display\n", stderr);
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake) {
        fputs("fakeinput: the compositor offers no org_kde_kwin_fake_input of version 4\n", stderr);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake, "Quenlo's KDE test", "plays the game");
    setvbuf(stdout, NULL, _IOLBF, 0);
    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        double x, y;
        unsigned code, state;
        if (sscanf(line, "move %lf %lf", &x, &y) == 2)
            org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_double(x), wl_fixed_from_double(y));
        else if (sscanf(line, "button %u %u", &code, &state) == 2)
            org_kde_kwin_fake_input_button(fake, code, state);
        else if (sscanf(line, "key %u %u", &code, &state) == 2)
            org_kde_kwin_fake_input_keyboard_key(fake, code, state);
        else {
            fprintf(stderr, "fakeinput: what is \"%s\"?\n", strtok(line, "\n"));
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            fputs("fakeinput: the compositor went away\n", stderr);
            return 1;
        }
        puts("ok");
    }
    wl_display_disconnect(display);
    return 0;
}
