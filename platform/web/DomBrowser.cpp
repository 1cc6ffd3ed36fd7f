// SPDX-License-Identifier: MIT
// The page's elements on the browser's document. The elements stay on the JavaScript side, in a table indexed by
// their handles (Program.pre.js); until the first form is shown, what is done to them is only written down, and the
// page does it all in one step when the form is shown. What the browser tells of them comes back through one exported
// function, henchou_web_event, to the callback registered under its number.
#include "Dom.h"

#include <emscripten/emscripten.h>

#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {
std::map<int, std::function<void(int, int)>>& Callbacks()
{
    static std::map<int, std::function<void(int, int)>> callbacks;
    return callbacks;
}

int Register(std::function<void(int, int)> callback)
{
    static int last = 0;
    Callbacks().emplace(++last, std::move(callback));
    return last;
}

// The callbacks of the timers that have not yet run, by the timers' numbers.
std::map<int, int>& Timers()
{
    static std::map<int, int> timers;
    return timers;
}

// A callback that runs once: taken off the table before it runs, since it may free what registered it.
std::function<void(int, int)> TakeCallback(int id)
{
    const auto found = Callbacks().find(id);
    if (found == Callbacks().end())
        return {};
    std::function<void(int, int)> callback = std::move(found->second);
    Callbacks().erase(found);
    return callback;
}
} // namespace

extern "C" {
// The browser's side calls this for every event the backend listens to. Kept by the link
// (-sEXPORTED_FUNCTIONS).
void henchou_web_event(int callback, int what, int detail)
{
    if (what < 0) {
        if (const std::function<void(int, int)> once = TakeCallback(callback))
            once(what, detail);
        return;
    }
    const auto found = Callbacks().find(callback);
    if (found == Callbacks().end())
        return;
    // A copy: the handler may free the button, and with it this entry.
    const std::function<void(int, int)> run = found->second;
    run(what, detail);
}
}

// clang-format off
EM_JS(int, js_create, (const char* tag), {
    return henchou.keep(document.createElement(UTF8ToString(tag)));
});

EM_JS(void, js_set_attribute, (int node, const char* name, const char* value), {
    henchou.node(node).setAttribute(UTF8ToString(name), UTF8ToString(value));
});

EM_JS(void, js_set_style, (int node, const char* property, const char* value), {
    henchou.node(node).style.setProperty(UTF8ToString(property), UTF8ToString(value));
});

EM_JS(void, js_set_text, (int node, const char* text), {
    henchou.node(node).textContent = UTF8ToString(text);
});

EM_JS(void, js_append, (int parent, int child), {
    henchou.node(parent).appendChild(henchou.node(child));
});

EM_JS(void, js_remove, (int node), {
    var element = henchou.node(node);
    // The handles of the subtree go with it.
    for (var i = 1; i < henchou.nodes.length; ++i) {
        var other = henchou.nodes[i];
        if (other && element.contains(other)) {
            henchou.nodes[i] = null;
            henchou.free.push(i);
        }
    }
    element.remove();
});

// A focus asked for while a modal dialog makes the page inert is given once the dialog has closed. An element that
// has the focus already (the first frame's, given as the page was first drawn) is left as it is.
EM_JS(void, js_focus, (int node), {
    var element = henchou.node(node);
    if (document.activeElement !== element)
        element.focus();
    henchou.focusLater = document.activeElement === element ? null : element;
});

// What the program did to its elements before its form was first shown, done now in one step: one call into the page
// instead of one for each thing done to them. `done` (`length` bytes) holds each thing done, its fields apart (31)
// and the things apart (30): c node tag, a node name value, s node property value, t node text, p parent child,
// r node, b node callback, f node. Where the page's first frame of the form is the same tree, the frame's elements
// are kept and become the program's (what is painted stays painted; their places are the style sheet's, written
// from the same tree); a frame that differs (a page of an older build, one an extension has changed) is replaced;
// with none, the form goes into the page's main part.
EM_JS(void, js_take_elements, (const char* done, int length, int form, const char* title), {
    // The tree is first made of plain objects ({tag, attributes, styles, children: objects and texts}), which cost
    // next to nothing; elements are made only for what the first frame does not already hold.
    var made = {};
    var detach = function(v) {
        if (v.parent)
            v.parent.children.splice(v.parent.children.indexOf(v), 1);
        v.parent = null;
    };
    henchou.text(done, length).split(String.fromCharCode(30)).forEach(function(thing) {
        var f = thing.split(String.fromCharCode(31));
        var v = made[f[1]];
        switch (f[0]) {
        case "c": made[f[1]] = { tag: f[2], attributes: {}, styles: [], children: [], parent: null }; break;
        case "a": v.attributes[f[2]] = f[3]; break;
        case "s": v.styles.push(f[2], f[3]); break;
        case "t":
            v.children.forEach(function(c) { if (typeof c !== "string") c.parent = null; });
            v.children = f[2] ? [f[2]] : [];
            break;
        case "p": var child = made[f[2]]; detach(child); v.children.push(child); child.parent = v; break;
        case "r": detach(v); delete made[f[1]]; break;
        case "b": v.button = +f[2]; break;
        case "f": v.holdsFocus = true; break;
        }
    });
    var elements = new Map();
    var element = function(v) {
        var e = elements.get(v);
        if (e)
            return e;
        e = document.createElement(v.tag);
        elements.set(v, e);
        for (var name in v.attributes)
            e.setAttribute(name, v.attributes[name]);
        for (var i = 0; i < v.styles.length; i += 2)
            e.style.setProperty(v.styles[i], v.styles[i + 1]);
        v.children.forEach(function(c) { e.appendChild(typeof c === "string" ? document.createTextNode(c) : element(c)); });
        e.henchouButton = v.button;
        e.henchouHoldsFocus = v.holdsFocus;
        return e;
    };
    var built = made[form];
    var frame = document.getElementById(built.attributes.id);
    if (frame && henchou.same(built, frame)) {
        (function pair(v, f) {
            elements.set(v, f);
            f.henchouButton = v.button;
            f.henchouHoldsFocus = v.holdsFocus;
            v.children.forEach(function(c, i) { if (typeof c !== "string") pair(c, f.childNodes[i]); });
        })(built, frame);
    } else if (frame) {
        frame.replaceWith(element(built));
    } else {
        (document.querySelector("main") || document.body).appendChild(element(built));
    }
    document.title = UTF8ToString(title);
    for (var node in made) {
        while (henchou.nodes.length <= +node)
            henchou.nodes.push(null);
        henchou.nodes[+node] = element(made[node]);
    }
});

EM_JS(void, js_show_form, (int node, const char* title), {
    var form = henchou.node(node);
    document.title = UTF8ToString(title);
    if (!form.isConnected)
        (document.querySelector("main") || document.body).appendChild(form);
});

EM_JS(void, js_show_ended, (const char* title, const char* text, const char* restart), {
    var heading = document.createElement("h1");
    heading.className = "unseen";
    heading.textContent = UTF8ToString(title);
    var message = document.createElement("p");
    message.id = "ended";
    message.tabIndex = -1;
    var said = document.createElement("span");
    said.textContent = UTF8ToString(text);
    var again = document.createElement("a");
    again.href = "";
    again.textContent = UTF8ToString(restart);
    message.append(said, again);
    (document.querySelector("main") || document.body).append(heading, message);
    message.focus();
});

EM_JS(void, js_set_state, (const char* state), {
    document.documentElement.dataset.state = UTF8ToString(state);
});

// The document's listeners (Program.pre.js) call back the numbers kept on the elements.
EM_JS(void, js_listen, (int node, int callback), {
    henchou.node(node).henchouButton = callback;
});

EM_JS(void, js_hold_focus, (int node), {
    henchou.node(node).henchouHoldsFocus = true;
});

EM_JS(int, js_after, (int milliseconds, int callback), {
    return setTimeout(function() { _henchou_web_event(callback, -1, 0); }, milliseconds);
});

EM_JS(void, js_cancel, (int timer), {
    clearTimeout(timer);
});

// A form of the dialog's method closes the dialog on its button, with no script.
EM_JS(void, js_show_error_box, (const char* title, const char* text, const char* ok, int callback), {
    var box = document.createElement("dialog");
    box.id = "errorbox";
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-labelledby", "errorbox-title");
    box.setAttribute("aria-describedby", "errorbox-text");
    box.innerHTML = '<h2 id="errorbox-title"></h2><div class="message"><span class="stop" aria-hidden="true"></span>' +
        '<p id="errorbox-text"></p></div><form method="dialog"><button id="errorbox-ok" autofocus></button></form>';
    box.querySelector("h2").textContent = UTF8ToString(title);
    box.querySelector("p").textContent = UTF8ToString(text);
    box.querySelector("button").textContent = UTF8ToString(ok);
    document.body.appendChild(box);
    box.addEventListener("close", function() {
        box.remove();
        if (box.henchouQuiet)
            return;
        var later = henchou.focusLater;
        henchou.focusLater = null;
        if (later && later.isConnected)
            later.focus();
        _henchou_web_event(callback, -1, 0);
    }, { once: true });
    box.showModal();
});

EM_JS(void, js_close_error_box, (), {
    var box = document.getElementById("errorbox");
    if (box && box.open) {
        box.henchouQuiet = true;
        box.close();
    }
});

EM_JS(void, js_close_window, (), {
    var installed = ["standalone", "minimal-ui", "fullscreen", "window-controls-overlay"].some(function(mode) {
        return matchMedia("(display-mode: " + mode + ")").matches;
    });
    if (installed || window.opener)
        window.close();
});

// A text made in JavaScript, into the buffer given; its length in UTF-8 is returned, and where the buffer is too
// short, nothing is written.
EM_JS(int, js_program_path, (char* out, int size), {
    var text = henchou.programPath;
    var length = lengthBytesUTF8(text);
    if (length < size)
        stringToUTF8(text, out, size);
    return length;
});

EM_JS(int, js_lower_case, (const char* text, char* out, int size), {
    var lower = UTF8ToString(text).toLowerCase();
    var length = lengthBytesUTF8(lower);
    if (length < size)
        stringToUTF8(lower, out, size);
    return length;
});

EM_JS(int, js_screen_width, (), { return screen.width; });
EM_JS(int, js_screen_height, (), { return screen.height; });
// clang-format on

namespace {
std::string Text(std::string_view text)
{
    return std::string(text);
}

template <class Make>
std::string MadeInJavaScript(Make make)
{
    std::string text(64, '\0');
    int length = make(text.data(), int(text.size()));
    if (length >= int(text.size())) {
        text.resize(std::size_t(length) + 1);
        length = make(text.data(), int(text.size()));
    }
    text.resize(std::size_t(length));
    return text;
}

} // namespace

namespace {
// Until the first form is shown, what is done to the elements is written down here, and done in one step when it is
// shown (js_take_elements); from then on every element is the page's, and each thing is done at once.
bool Live = false;
std::string Done;
Dom::TNode LastMade = 0;

void Note(char what, std::initializer_list<std::string_view> fields)
{
    Done += what;
    for (std::string_view field : fields) {
        Done += '\x1f';
        Done += field;
    }
    Done += '\x1e';
}

std::string Number(int n)
{
    return std::to_string(n);
}
} // namespace

namespace Dom {

TNode Create(std::string_view tag)
{
    if (Live)
        return js_create(Text(tag).c_str());
    Note('c', {Number(++LastMade), tag});
    return LastMade;
}

void SetAttribute(TNode node, std::string_view name, std::string_view value)
{
    if (Live)
        js_set_attribute(node, Text(name).c_str(), Text(value).c_str());
    else
        Note('a', {Number(node), name, value});
}

void SetStyle(TNode node, std::string_view property, std::string_view value)
{
    if (Live)
        js_set_style(node, Text(property).c_str(), Text(value).c_str());
    else
        Note('s', {Number(node), property, value});
}

void SetText(TNode node, std::string_view text)
{
    if (Live)
        js_set_text(node, Text(text).c_str());
    else
        Note('t', {Number(node), text});
}

void Append(TNode parent, TNode child)
{
    if (Live)
        js_append(parent, child);
    else
        Note('p', {Number(parent), Number(child)});
}

void Remove(TNode node)
{
    if (Live)
        js_remove(node);
    else
        Note('r', {Number(node)});
}

// Before the form is shown there is nothing to focus.
void Focus(TNode node)
{
    if (Live)
        js_focus(node);
}

void ShowForm(TNode form, std::string_view title)
{
    if (Live)
        js_show_form(form, Text(title).c_str());
    else
    {
        Live = true;
        js_take_elements(Done.data(), int(Done.size()), form, Text(title).c_str());
        Done.clear();
        Done.shrink_to_fit();
    }
}

void ShowEnded(std::string_view title, std::string_view text, std::string_view restart)
{
    js_show_ended(Text(title).c_str(), Text(text).c_str(), Text(restart).c_str());
}

void SetState(std::string_view state)
{
    js_set_state(Text(state).c_str());
}

void Listen(TNode button, TButtonEvents events)
{
    const int callback = Register([events = std::move(events)](int what, int detail) {
        if (what == 0) {
            events.Click();
            return;
        }
        const TButtonKey keys[] = {TButtonKey::Tab, TButtonKey::Next, TButtonKey::Previous, TButtonKey::Enter,
                                   TButtonKey::Escape};
        if (what >= 1 && what <= int(std::size(keys)))
            events.Key({keys[what - 1], (detail & 1) != 0, (detail & 2) != 0, (detail & 4) != 0});
    });
    if (Live)
        js_listen(button, callback);
    else
        Note('b', {Number(button), Number(callback)});
}

void HoldFocus(TNode form)
{
    if (Live)
        js_hold_focus(form);
    else
        Note('f', {Number(form)});
}

int After(int milliseconds, std::function<void()> then)
{
    const auto timer = std::make_shared<int>(0);
    const int callback = Register([then = std::move(then), timer](int, int) {
        Timers().erase(*timer);
        then();
    });
    *timer = js_after(milliseconds, callback);
    Timers()[*timer] = callback;
    return *timer;
}

void Cancel(int timer)
{
    js_cancel(timer);
    const auto found = Timers().find(timer);
    if (found == Timers().end())
        return;
    Callbacks().erase(found->second);
    Timers().erase(found);
}

void ShowErrorBox(std::string_view title, std::string_view text, std::string_view ok, std::function<void()> closed)
{
    js_show_error_box(Text(title).c_str(), Text(text).c_str(), Text(ok).c_str(),
                      Register([closed = std::move(closed)](int, int) { closed(); }));
}

void CloseErrorBox()
{
    js_close_error_box();
}

void CloseWindow()
{
    js_close_window();
}

std::string ProgramPath()
{
    return MadeInJavaScript([](char* out, int size) { return js_program_path(out, size); });
}

std::string LowerCase(std::string_view text)
{
    const std::string in(text);
    return MadeInJavaScript([&in](char* out, int size) { return js_lower_case(in.c_str(), out, size); });
}

int ScreenWidth()
{
    return js_screen_width();
}

int ScreenHeight()
{
    return js_screen_height();
}

} // namespace Dom
