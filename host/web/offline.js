// Installs the page's service worker (service_worker.js), which keeps the
// page's files so that it plays without a connection once visited, and
// lets the browser install the page as an app (manifest.webmanifest).
// Browsers allow one only in a secure context (HTTPS, or a loopback
// address); without it the page plays just the same, online.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('service_worker.js').catch(e => {
    console.log(`kelvar: the page will not play offline (${e.message})`);
  });
}
