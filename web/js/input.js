// The finger and the back key. One finger plays: the first pointer down is followed
// until it lifts, and any other finger meanwhile is ignored.
import { resumeAudio, unlockAudio } from './audio.js';
import { send } from './bridge.js';
import { page } from './page.js';
import { roomPoint, touch } from './screen.js';
import { answerQuestion, closeInterstitial, interstitialOpen, questionDialogOpen, questionOpen } from './services.js';

let finger = null;

touch.addEventListener('pointerdown', (e) => {
  e.preventDefault();
  unlockAudio();
  if (!page.ready || finger !== null) return;
  finger = e.pointerId;
  try { touch.setPointerCapture(e.pointerId); } catch (err) { /* synthetic pointers */ }
  const [x, y] = roomPoint(e);
  send('input', [0, x, y]);
});
touch.addEventListener('pointermove', (e) => {
  if (!page.ready || e.pointerId !== finger) return;
  const [x, y] = roomPoint(e);
  send('input', [2, x, y]);
});
const lift = (e) => {
  if (!page.ready || e.pointerId !== finger) return;
  finger = null;
  const [x, y] = roomPoint(e);
  send('input', [1, x, y]);
};
touch.addEventListener('pointerup', lift);
touch.addEventListener('pointercancel', lift);
// The game's own gestures win on the game; elsewhere the page may be zoomed.
for (const type of ['contextmenu', 'selectstart', 'dragstart'])
  document.addEventListener(type, (e) => e.preventDefault());
for (const type of ['dblclick', 'gesturestart']) touch.addEventListener(type, (e) => e.preventDefault());
touch.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
document.addEventListener('pointerdown', unlockAudio, { capture: true });
document.addEventListener('pointerup', resumeAudio, { capture: true });
document.addEventListener('keydown', () => {
  unlockAudio();
  resumeAudio();
}, { capture: true });

// The back key (Escape or Backspace on a keyboard, as on the desktop): a question
// open is answered no, an open interstitial closed, and otherwise the game hears it
// (in the first room it asks whether to quit).
function backKey() {
  if (!page.ready || page.ended) return;
  if (questionOpen()) answerQuestion(false);
  else if (interstitialOpen()) closeInterstitial();
  else send('input', [3, 0, 0]);
}

document.addEventListener('keydown', (e) => {
  if ((e.key === 'Escape' || e.key === 'Backspace') && !questionDialogOpen()) {
    e.preventDefault();
    backKey();
  }
});

// The phone's back gesture walks back through the history: an entry of our own
// stands in front of the page, so going back reaches the game, which puts it back.
export function armBackGesture() {
  history.replaceState({ silkward: 'page' }, '');
  history.pushState({ silkward: 'game' }, '');
  window.addEventListener('popstate', () => {
    if (page.ended) return;
    history.pushState({ silkward: 'game' }, '');
    backKey();
  });
}
