// SPDX-License-Identifier: MIT
// The page keeps a copy of its own files for its next visits, with no network (sw.js): asked for once the page has
// loaded, so that the copy is made after the page's start, not during it.
if ("serviceWorker" in navigator)
    addEventListener("load", function () {
        navigator.serviceWorker.register("sw.js").catch(function () {});
    });
