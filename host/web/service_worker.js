// The page's service worker: it keeps every file of the page, so that once
// visited the page plays without a connection. Each file comes from the
// network while there is one (so a new build is seen at once) and is kept;
// without a connection the kept copy is given. The files are fetched and
// kept when the worker installs, so the first visit alone is enough.
const kept = 'kelvar-page';
const files = ['./', 'index.html', 'kelvar.html', 'present.js', 'page.js', 'study.js', 'offline.js',
               'favicon.svg',
               'kelvar.js', 'kelvar.wasm', 'kelvar.data', 'manifest.webmanifest',
               'kelvar.png', 'kelvar.svg'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(kept).then(cache => cache.addAll(files)));
});

// A file is kept under its address without the query: ?part=tunnel and the
// like choose what the page does, not which file it is.
function without_query(request) {
  const url = new URL(request.url);
  url.search = '';
  return url.href;
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(kept).then(cache => cache.put(without_query(request), copy)));
    }
    return response;
  }, () => caches.match(without_query(request)).then(found => found || Response.error())));
});
