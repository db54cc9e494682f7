// SPDX-License-Identifier: MIT
// GNOME Shell 45 and later load an extension as a module. Unsafe mode opens
// the shell's Eval to the test: GetWindows gives no window's place or stacking.
export default class {
    enable() {
        global.context.unsafe_mode = true;
    }

    disable() {
        global.context.unsafe_mode = false;
    }
}
