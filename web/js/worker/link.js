// The game's worker speaks to the page in messages: `post` for news, `hook` for a
// service only the page has (its dialogs, sounds, downloads, storage of reminders).
export function post(type, data, transfer = []) {
  self.postMessage({ type, data }, transfer);
}

export function hook(name, ...args) {
  const transfer = args.filter((a) => a instanceof Uint8Array).map((a) => a.buffer);
  post('hook', { name, args }, transfer);
}

export function log(line) { post('log', String(line)); }

// What the page told the worker of itself at the start, kept up to date by it.
export const env = { canDownload: false, display: [0, 0], online: true };
