// SPDX-License-Identifier: MIT
// A one-shot KWin script: every window's record, as KWin holds it, sent back
// to the KDE test over D-Bus. KWin 5 names its lists clientList and
// activeClient, KWin 6 windowList and activeWindow.
(function () {
    var list = typeof workspace.windowList === "function" ? workspace.windowList() : workspace.clientList();
    var active = workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient;
    function rect(r) {
        return r ? [r.x, r.y, r.width, r.height] : null;
    }
    var out = [];
    for (var i = 0; i < list.length; i++) {
        var w = list[i];
        out.push({
            id: String(w.internalId),
            pid: w.pid,
            caption: w.caption,
            resourceClass: String(w.resourceClass),
            desktopFileName: w.desktopFileName,
            x11: !!w.windowId,
            frame: rect(w.frameGeometry),
            client: rect(w.clientGeometry),
            minSize: w.minSize ? [w.minSize.width, w.minSize.height] : null,
            maxSize: w.maxSize ? [w.maxSize.width, w.maxSize.height] : null,
            maximizable: w.maximizable,
            minimizable: w.minimizable,
            minimized: w.minimized,
            fullScreen: w.fullScreen,
            transient: w.transient,
            transientFor: w.transientFor ? String(w.transientFor.internalId) : null,
            modal: w.modal,
            stacking: w.stackingOrder,
            active: w === active
        });
    }
    callDBus("org.quenlo.KdeTest", "/", "org.quenlo.KdeTest", "windows", JSON.stringify(out));
})();
