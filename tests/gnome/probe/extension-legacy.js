// SPDX-License-Identifier: MIT
// GNOME Shell 43 and 44 load an extension as a script. Unsafe mode opens the
// shell's Eval to the test: GetWindows gives no window's place or stacking.
/* exported init */
function init() {
    return {
        enable() {
            global.context.unsafe_mode = true;
        },
        disable() {
            global.context.unsafe_mode = false;
        },
    };
}
