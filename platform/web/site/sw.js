// SPDX-License-Identifier: MIT
// The page's own files, kept on the first visit and answered from the copy from then on: the page opens with no
// network. A new build of the page has a new copy's name, and the old copy goes.
const copy = "henchou-@VERSION@";
const files = @FILES@;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(copy).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name !== copy).map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith(caches.open(copy)
        .then((cache) => cache.match(request, { ignoreSearch: true }))
        .then((kept) => kept || fetch(request)));
});
