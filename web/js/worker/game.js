// The game's module in its worker, once it has started.
export let game = null;
export function setGame(m) { game = m; }

export const W = 480, H = 800;
