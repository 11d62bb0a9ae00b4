// What every part of the page shares: the game's screen size, the page's settings
// from its address, and the object tests and the curious can ask the running page.
export const W = 480, H = 800;
export const params = new URLSearchParams(location.search);
export const reportMode = params.get('report') === '1';

export const page = (window.silkward = { ready: false, ended: false, bootStart: performance.now(), titleAt: null });

export function log(line) { console.log(line); }

export function fail(message) {
  console.error(message);
  const loading = document.getElementById('loading');
  loading.hidden = false;
  loading.querySelector('p').textContent = 'The game could not start. Reload the page to try again.';
  document.title = reportMode ? 'silkward:failed' : document.title;
}
