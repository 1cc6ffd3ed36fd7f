// SPDX-License-Identifier: MIT
// Run before the program, as its script loads.
var henchou = {
    // The address of the script names the program, as an executable's path does on the desktop (its file name,
    // without the folder, gives the application title).
    programPath: typeof document != "undefined" && document.currentScript
        ? decodeURIComponent(new URL(document.currentScript.src).pathname)
        : "henchou",
    // The elements the program has made, by their handles (DomBrowser.cpp); 0 is none.
    nodes: [null],
    free: [],
    node: function(handle) { return henchou.nodes[handle]; },
    keep: function(element) {
        var handle = henchou.free.length ? henchou.free.pop() : henchou.nodes.length;
        henchou.nodes[handle] = element;
        return handle;
    },
    // A focus the program asked for while the error box made the page inert, given once the box has closed.
    focusLater: null
};
