// The page's line to the game's worker (worker/main.js): `send` for news and the
// player's input, `call` for an answer, `on` for what the game tells the page.
import { fail } from './page.js';

const script = document.querySelector('script[data-game]');
export const worker = new Worker(script ? script.dataset.game : 'game.js');

const handlers = new Map();
const replies = new Map();
let nextCall = 1;

export function send(type, data, transfer = []) {
  worker.postMessage({ type, data }, transfer);
}

export function on(type, fn) { handlers.set(type, fn); }

// Settles with what the game answers, once it has dealt with everything sent before.
export function call(what, ...args) {
  return new Promise((resolve, reject) => {
    const id = nextCall++;
    replies.set(id, { resolve, reject });
    send('call', { id, what, args });
  });
}

worker.onmessage = (e) => {
  const { type, data } = e.data;
  if (type === 'reply') {
    const r = replies.get(data.id);
    replies.delete(data.id);
    if (r && 'error' in data) r.reject(new Error(data.error));
    else if (r) r.resolve(data.value);
    return;
  }
  const fn = handlers.get(type);
  if (fn) fn(data);
};
worker.onerror = (e) => fail(`Silkward Studio: ${e.message || 'the game stopped'}`);
