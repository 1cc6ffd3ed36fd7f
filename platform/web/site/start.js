// SPDX-License-Identifier: MIT
// The page keeps a copy of its own files for its next visits, with no network (sw.js).
if ("serviceWorker" in navigator)
    navigator.serviceWorker.register("sw.js").catch(function () {});
