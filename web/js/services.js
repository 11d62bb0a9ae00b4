// The phone's services, as the game in its worker asks for them (each call of
// src/platform/web/library_silkward.js that needs the page comes to `hooks`):
// questions as a dialog, links in new tabs, designs as downloads, the share sheet,
// reminders, the test ads, a local analytics log and the game's sounds.
import { play, setGain, stop } from './audio.js';
import { send } from './bridge.js';
import { log } from './page.js';

const question = {
  dialog: document.getElementById('question'),
  text: document.getElementById('question-text'),
  open: [],
};
const banner = document.getElementById('banner');
const interstitial = document.getElementById('interstitial');

function showQuestion() {
  const q = question.open[question.open.length - 1];
  if (!q) {
    if (question.dialog.open) question.dialog.close();
    return;
  }
  if (question.text.textContent !== q.text) question.text.textContent = q.text;
  if (!question.dialog.open) question.dialog.showModal();
}

export function questionOpen() { return question.open.length > 0; }
export function questionDialogOpen() { return question.dialog.open; }

export function answerQuestion(yes) {
  const q = question.open.pop();
  showQuestion();
  if (q) send('answer', [q.id, yes]);
}

document.getElementById('question-yes').addEventListener('click', () => answerQuestion(true));
document.getElementById('question-no').addEventListener('click', () => answerQuestion(false));
question.dialog.addEventListener('cancel', (e) => {
  e.preventDefault();
  answerQuestion(false);
});

export function interstitialOpen() { return !interstitial.hidden; }

export function closeInterstitial() {
  if (interstitial.hidden) return;
  interstitial.hidden = true;
  send('interstitialClosed');
}
document.getElementById('interstitial-close').addEventListener('click', closeInterstitial);

// Sideways, the bars beside the game are a little narrower than a banner on some
// phones: the banner is made small enough to stand beside the game, not over it.
function fitBanner(vw = window.innerWidth, vh = window.innerHeight) {
  const beside = (vw - (vh * 3) / 5) / 2, width = parseFloat(banner.style.width) || 0;
  const scale = vw > vh && width > beside ? Math.max(0.5, beside / width) : 1;
  banner.style.transform = scale < 1 ? `scale(${scale})` : '';
}
window.addEventListener('resize', () => fitBanner());

export function canDownload() {
  return typeof Blob === 'function' && typeof URL.createObjectURL === 'function' &&
    'download' in HTMLAnchorElement.prototype;
}

function downloadBlob(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.rel = 'noopener';
  a.hidden = true;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function copyText(text) {
  if (navigator.clipboard && navigator.clipboard.writeText) {
    return navigator.clipboard.writeText(text).then(
      () => log(`share: on the clipboard: ${text}`),
      () => log(`share: no clipboard; the text was: ${text}`));
  }
  log(`share: no clipboard; the text was: ${text}`);
  return Promise.resolve();
}

const REMINDERS = 'silkward.reminders', ASKED = 'silkward.notifications.asked', ANALYTICS = 'silkward.analytics';
const ANALYTICS_LINES = 500;
const timers = new Map();

function storedReminders() {
  try {
    const list = JSON.parse(localStorage.getItem(REMINDERS) || '[]');
    return Array.isArray(list) ? list : [];
  } catch (e) {
    return [];
  }
}

function keepReminders(list) {
  try {
    localStorage.setItem(REMINDERS, JSON.stringify(list));
  } catch (e) {
    log(`notifications: cannot keep the reminders: ${e.message}`);
  }
}

// The game delivers a reminder's payload itself, when due or at the next start; the
// system notification is only for a player who is away from the game when it comes
// due, and only where permission was given.
export function armReminders() {
  if (!('Notification' in window) || Notification.permission !== 'granted' ||
      !('serviceWorker' in navigator)) return;
  const now = Date.now();
  const list = storedReminders().filter((r) => r.when * 1000 > now);
  keepReminders(list);
  navigator.serviceWorker.ready.then((reg) => {
    for (const r of list) {
      const key = `${r.when}|${r.data}`;
      if (timers.has(key)) continue;
      const options = { body: r.text, tag: `silkward-${r.data}`, icon: 'icons/icon-192.png', data: r.data };
      if ('TimestampTrigger' in window) {
        // The browser shows it at its time even with the game closed.
        options.showTrigger = new window.TimestampTrigger(r.when * 1000);
        reg.showNotification(r.title, options).catch((e) => log(`notifications: ${e.message}`));
        timers.set(key, null);
      } else {
        const delay = Math.min(r.when * 1000 - now, 0x7fffffff);
        timers.set(key, setTimeout(() => {
          if (document.hidden) reg.showNotification(r.title, options).catch((e) => log(`notifications: ${e.message}`));
        }, delay));
      }
    }
  });
}

export const hooks = {
  log,
  ask(id, text) {
    question.open.push({ id, text });
    showQuestion();
  },
  openLink(url) {
    const w = window.open(url, '_blank', 'noopener,noreferrer');
    if (w) w.opener = null;
  },
  download(bytes, name) {
    try {
      downloadBlob(new Blob([bytes], { type: 'image/png' }), name);
    } catch (e) {
      log(`download ${name}: ${e.message}`);
    }
  },
  share(text, bytes, name) {
    const file = bytes ? new File([bytes], name, { type: 'image/png' }) : null;
    const fallback = () => {
      copyText(text);
      if (file && canDownload()) downloadBlob(file, name);
    };
    if (file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], text, title: 'Silkward Studio' }).then(
        () => log('share: handed to the share sheet'),
        (e) => {
          if (e && e.name === 'AbortError') log('share: the player closed the share sheet');
          else fallback();
        });
    } else {
      fallback();
    }
  },
  shareText(text) {
    if (navigator.share) {
      navigator.share({ text }).then(
        () => log('share: handed to the share sheet'),
        (e) => { if (!e || e.name !== 'AbortError') copyText(text); });
    } else {
      copyText(text);
    }
  },
  scheduleReminder(when, title, text, data) {
    const list = storedReminders().filter((r) => r.when * 1000 > Date.now());
    list.push({ when, title, text, data });
    keepReminders(list);
    if (!('Notification' in window)) return;
    // Asked once, when the first reminder is set; a refusal costs the game nothing.
    if (Notification.permission === 'default' && !localStorage.getItem(ASKED)) {
      localStorage.setItem(ASKED, '1');
      Promise.resolve(Notification.requestPermission()).then(armReminders, () => {});
    } else {
      armReminders();
    }
  },
  // The game places the banner by the display's size; it keeps to the edges it was
  // put nearest, so that it goes along when the phone is turned.
  // (The page's size is read before anything on it changes: read after, it would make
  // the page lay itself out there and then, inside the game's message.)
  banner(visible, x, y, w, h) {
    const vw = window.innerWidth, vh = window.innerHeight;
    banner.hidden = !visible;
    const right = vw - (x + w), bottom = vh - (y + h);
    const place = (near, far, nearName, farName) => {
      banner.style[near <= far ? nearName : farName] = `${Math.max(0, Math.min(near, far))}px`;
      banner.style[near <= far ? farName : nearName] = '';
      return near <= far ? nearName : farName;
    };
    banner.style.transformOrigin = `${place(x, right, 'left', 'right')} ${place(y, bottom, 'top', 'bottom')}`;
    banner.style.width = `${w}px`;
    banner.style.height = `${h}px`;
    fitBanner(vw, vh);
  },
  interstitial(show) {
    interstitial.hidden = !show;
  },
  analytics(what) {
    try {
      const lines = JSON.parse(localStorage.getItem(ANALYTICS) || '[]');
      lines.push(`${new Date().toISOString()} ${what}`);
      localStorage.setItem(ANALYTICS, JSON.stringify(lines.slice(-ANALYTICS_LINES)));
    } catch (e) {
      log(`analytics: ${e.message}`);
    }
  },
  play,
  stop,
  volume: setGain,
};

// The display's size as the game places its banner by it.
export function displaySize() { return [Math.round(window.innerWidth), Math.round(window.innerHeight)]; }

// Everything the page shows for a game that is about to start over.
export function clearServices() {
  question.open.length = 0;
  showQuestion();
  banner.hidden = true;
  interstitial.hidden = true;
}
