// SPDX-License-Identifier: MIT
// The page keeps a copy of its own files for its next visits, with no network (sw.js): asked for once the program
// has started (the root's data-state is no longer "loading") and the page is idle, so that the copy is made after
// the page's start, not during it.
if ("serviceWorker" in navigator) {
    var started = function () {
        return document.documentElement.dataset.state !== "loading";
    };
    var register = function () {
        var ask = function () {
            navigator.serviceWorker.register("sw.js").catch(function () {});
        };
        // At the first idle moment, and within a second whatever the page is doing.
        if (window.requestIdleCallback)
            requestIdleCallback(ask, { timeout: 1000 });
        else
            setTimeout(ask);
    };
    if (started())
        register();
    else
        new MutationObserver(function (changes, observer) {
            if (started()) {
                observer.disconnect();
                register();
            }
        }).observe(document.documentElement, { attributes: true, attributeFilter: ["data-state"] });
}
