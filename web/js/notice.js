// A line of news from the page itself over the game, such as a save the browser
// will not keep. It stays until the player closes it.
const notice = document.getElementById('notice');
const text = document.getElementById('notice-text');

export function showNotice(message) {
  text.textContent = message;
  notice.hidden = false;
}

export function noticeText() { return notice.hidden ? '' : text.textContent; }

document.getElementById('notice-close').addEventListener('click', () => { notice.hidden = true; });

// While the game cannot start yet, the loading screen says why.
export function showWaiting(message) {
  const loading = document.getElementById('loading');
  loading.classList.add('waiting');
  loading.querySelector('p').textContent = message;
}

export function stopWaiting() {
  const loading = document.getElementById('loading');
  loading.classList.remove('waiting');
  loading.querySelector('p').textContent = 'Loading…';
}
