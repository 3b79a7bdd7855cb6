// The page around the game: starts it with its saves mounted, keeps those
// saves in the browser's IndexedDB, and shows what the game cannot.
'use strict';

// Saves live in /saves, an IndexedDB-backed folder: read in before the game
// starts, written back after each saved value and when the page is hidden.
const kSaves = '/saves';
let savesOn = false;
let syncing = false;
let syncAgain = false;

function showStatus(text) {
  const el = document.getElementById('status');
  el.textContent = text;
  el.style.display = text ? 'block' : 'none';
}

function writeSaves() {
  if (!savesOn) return;
  if (syncing) {
    syncAgain = true;
    return;
  }
  syncing = true;
  FS.syncfs(false, (err) => {
    syncing = false;
    if (err) console.warn('kickabout: could not write the saves to the browser storage:', err);
    if (syncAgain) {
      syncAgain = false;
      writeSaves();
    }
  });
}

function mountSaves() {
  FS.mkdir(kSaves);
  try {
    FS.mount(IDBFS, {}, kSaves);
  } catch (e) {
    console.warn('kickabout: no browser storage; this visit is not saved:', e);
    return;
  }
  addRunDependency('kickabout-saves');
  FS.syncfs(true, (err) => {
    if (err) console.warn('kickabout: browser storage unreadable; this visit is not saved:', err);
    else savesOn = true;
    removeRunDependency('kickabout-saves');
  });
}

// The page's address may ask for a demo, a seed or a first screen
// (?demo&seed=7&scene=Football_Match); nothing else from it reaches the
// game's options, which check these as they check a command line.
function gameArguments() {
  const args = ['--prefs', kSaves + '/prefs.sqlite3'];
  const query = new URLSearchParams(window.location.search);
  if (query.has('demo')) args.push('--demo');
  const seed = query.get('seed');
  if (seed !== null && /^[0-9]{1,18}$/.test(seed)) args.push('--seed', seed);
  const scene = query.get('scene');
  if (scene !== null && /^[A-Za-z0-9_]{1,64}$/.test(scene)) args.push('--scene', scene);
  return args;
}

// The phone's keyboard for the game's text fields: a canvas cannot bring it
// up, so when a finger taps a field the game asks the page to focus its
// hidden text box, and each change typed there goes back to the game as the
// field's whole text. Keys typed into the box reach the game only as that
// text; Enter, Tab and Escape go on to the game as keys (Enter ends the edit).
const nameBox = document.getElementById('name-input');
function phoneKeyboard(on, text, limit) {
  if (on) {
    nameBox.value = text;
    nameBox.maxLength = limit > 0 ? limit : 524288;
    nameBox.focus({ preventScroll: true });
  } else if (document.activeElement === nameBox) {
    nameBox.blur();
  }
}
nameBox.addEventListener('input', () => Module.ccall('kickabout_phone_text', null, ['string'], [nameBox.value]));
for (const type of ['keydown', 'keypress', 'keyup']) {
  nameBox.addEventListener(type, (e) => {
    if (type === 'keypress' || !['Enter', 'Tab', 'Escape'].includes(e.key)) e.stopPropagation();
  });
}

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') writeSaves();
});
window.addEventListener('pagehide', writeSaves);

var Module = {
  canvas: document.getElementById('canvas'),
  arguments: gameArguments(),
  preRun: [mountSaves],
  // The game's log (its stderr) holds notes such as a missing sound device.
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  kickaboutSaved: writeSaves,
  kickaboutPhoneKeyboard: phoneKeyboard,
  kickaboutFirstFrame: () => {
    showStatus('');
    window.kickaboutFirstFrameAt = performance.now();
  },
  setStatus: (text) => {
    if (window.kickaboutFirstFrameAt === undefined) showStatus(text || 'Loading…');
  },
  onAbort: (what) => showStatus('Kickabout stopped: ' + what),
};
window.addEventListener('error', (e) => showStatus('Kickabout stopped: ' + e.message));
