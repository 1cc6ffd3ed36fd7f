// SPDX-License-Identifier: MIT
// Run before the program, as its script loads: the page's side of the backend that is not one call of DomBrowser.cpp.
var henchou = {
    // The address of the script names the program, as an executable's path does on the desktop (its file name,
    // without the folder, gives the application title).
    programPath: typeof document != "undefined" && document.currentScript
        ? decodeURIComponent(new URL(document.currentScript.src).pathname)
        : "henchou",
    // The elements the program has made, by their handles; 0 is none.
    nodes: [null],
    free: [],
    node: function(handle) { return henchou.nodes[handle]; },
    keep: function(element) {
        var handle = henchou.free.length ? henchou.free.pop() : henchou.nodes.length;
        henchou.nodes[handle] = element;
        return handle;
    },
    // A focus the program asked for while the error box made the page inert, given once the box has closed.
    focusLater: null,

    // The program's text of `length` bytes of UTF-8 at `pointer`, decoded at once: the toolchain's UTF8ToString
    // first looks for its end byte by byte, which for the long texts costs more than the decoding.
    decoder: new TextDecoder(),
    text: function(pointer, length) {
        return henchou.decoder.decode(HEAPU8.subarray(pointer, pointer + length));
    },

    // The attributes the comparison below leaves aside: the elements' own styles, and which has the focus as the
    // frame is drawn.
    asideInFrame: { style: true, autofocus: true },

    // Whether the tree the program has built (js_take_elements' objects: tag, attributes, children as objects and
    // texts) and the page's first frame of it are the same tree: the same elements with the same attributes and
    // texts, but for those left aside.
    same: function(built, frame) {
        if (typeof built === "string")
            return frame.nodeType === 3 && frame.data === built;
        if (frame.nodeType !== 1 || frame.localName !== built.tag.toLowerCase()
            || frame.childNodes.length !== built.children.length)
            return false;
        var count = 0;
        for (var name in built.attributes) {
            if (henchou.asideInFrame[name])
                continue;
            if (frame.getAttribute(name) !== built.attributes[name])
                return false;
            ++count;
        }
        for (var i = 0; i < frame.attributes.length; ++i)
            if (!henchou.asideInFrame[frame.attributes[i].name])
                --count;
        if (count !== 0)
            return false;
        for (var k = 0; k < built.children.length; ++k)
            if (!henchou.same(built.children[k], frame.childNodes[k]))
                return false;
        return true;
    }
};

// What the program listens to, for every element it has made, at the document: a button's presses, by the pointer
// and Space through the browser's own click (a click first gives the button the focus, as on the desktop, where not
// every browser does), and the keys of the backend's rules instead of the browser's: Enter always, since the browser
// presses a button on Enter with Shift too; Tab and the arrows only without Ctrl, Alt or Meta, which belong to the
// browser's own shortcuts. A press of the pointer on a form beside its buttons leaves the focus where it is.
if (typeof document != "undefined") {
    document.addEventListener("click", function(event) {
        var button = event.target.closest && event.target.closest("button");
        if (!button || !button.henchouButton)
            return;
        if (document.activeElement !== button)
            button.focus();
        _henchou_web_event(button.henchouButton, 0, 0);
    });
    document.addEventListener("keydown", function(event) {
        var button = event.target;
        if (!button.henchouButton)
            return;
        var codes = { Tab: 0, ArrowRight: 1, ArrowDown: 1, ArrowLeft: 2, ArrowUp: 2, Enter: 3, Escape: 4 };
        var key = codes[event.key];
        if (key === undefined || event.isComposing)
            return;
        if ((key <= 2) && (event.ctrlKey || event.altKey || event.metaKey))
            return;
        event.preventDefault();
        var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
        _henchou_web_event(button.henchouButton, 1 + key, modifiers);
    });
    document.addEventListener("mousedown", function(event) {
        var form = event.target.closest && event.target.closest(".form");
        if (form && form.henchouHoldsFocus && !event.target.closest("button"))
            event.preventDefault();
    });
}
