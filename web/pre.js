// The browser build's page-side helpers, run before the game: the saves kept in IndexedDB, the
// page's full screen, the log on the console, the page told when the game ends, and the recorded
// games checked instead of the game when the address asks for it; the world table of a site
// served by kolvane-server.

// The folder of the player's options and high scores (the home's data folder, as an installed
// copy keeps them), kept in IndexedDB and read back from it before the game starts: as soon as
// the script has run (preInit), while the game's WebAssembly and data are still arriving.
var kolvaneSaveFolder = '/home/web_user/.local/share/kolvane';
var kolvaneLogFile = '/home/web_user/.local/state/kolvane/log.txt';

// The folder's database (IndexedDB's file system names it by the folder) is opened as the script
// starts, before the rest of it is read: a browser takes a while to open one. The file system
// takes the opened database over when it is the file system's own; a database it has not made
// yet (the first visit) is closed, and the file system opens and makes it as always. Null when
// it cannot be opened.
var kolvaneSavesDatabase = new Promise(function (resolve) {
  try {
    var request = indexedDB.open(kolvaneSaveFolder);
    request.onsuccess = function () {
      request.result.onversionchange = function () { request.result.close(); };
      resolve(request.result);
    };
    request.onerror = function () { resolve(null); };
  } catch (error) {
    resolve(null);
  }
});

Module.preInit = Module.preInit || [];
// The game starts once the page has read the menu's pictures, decoded, from the site's service
// worker's cache (index.html), so that its start-up takes them instead of decoding them.
Module.preInit.push(function () {
  addRunDependency('kolvane-menu-pictures');
  kolvaneMenuPictures.came.then(function () {
    removeRunDependency('kolvane-menu-pictures');
  });
});
Module.preInit.push(function () {
  FS.mkdirTree(kolvaneSaveFolder);
  FS.mount(IDBFS, {}, kolvaneSaveFolder);
  addRunDependency('kolvane-saves');
  kolvaneSavesDatabase.then(function (database) {
    if (database && database.version === IDBFS.DB_VERSION && database.objectStoreNames.contains(IDBFS.DB_STORE_NAME))
      IDBFS.dbs[kolvaneSaveFolder] = database;
    else if (database)
      database.close();
    FS.syncfs(true, function (error) {
      if (error) console.warn('Kolvane: the saved files could not be read back', error);
      removeRunDependency('kolvane-saves');
    });
  });
});

// Fetches the file at the site's address name into /name of the browser's file system, its
// folders made; a file that cannot be fetched is left out. The promise never fails.
function kolvaneFetchFile(name) {
  return fetch(name).then(function (response) {
    return response.ok ? response.arrayBuffer() : null;
  }).then(function (bytes) {
    if (!bytes) return;
    var folder = ('/' + name).replace(/\/[^/]*$/, '');
    if (folder) FS.mkdirTree(folder);
    FS.writeFile('/' + name, new Uint8Array(bytes));
  }).catch(function () {});
}

Module.preRun = Module.preRun || [];

// index.html?check-replay=FILE&check-replay=FILE...: the game's --check-replay with these files,
// fetched from the site's address into the same paths of the browser's file system; its line for
// each goes to the console. A file that cannot be fetched is left out of the file system, and the
// check says it cannot be read.
var kolvaneReplaysToCheck = new URLSearchParams(location.search).getAll('check-replay');
if (kolvaneReplaysToCheck.length > 0) {
  Module.arguments = ['--check-replay'].concat(kolvaneReplaysToCheck);
  Module.preRun.push(function () {
    addRunDependency('kolvane-replays');
    Promise.all(kolvaneReplaysToCheck.map(kolvaneFetchFile)).then(function () {
      removeRunDependency('kolvane-replays');
    });
  });
}

// The sound pack, most of the site's megabytes, is not in the game's data: the game has it
// fetched once its first menu frame is shown, into the game's folder, so that neither the menu
// nor its start shares the machine with the download; it loads the pack when
// Module.kolvaneSoundPackArrived says the fetch has ended. A file that cannot be fetched is left
// out, and the game reads the pack as missing.
Module.kolvaneSoundPackArrived = false;
Module.kolvaneFetchSoundPack = function () {
  Promise.all(['msx.def', 'msx.pak'].map(kolvaneFetchFile)).then(function () {
    Module.kolvaneSoundPackArrived = true;
  });
};

// True while a save is being written to IndexedDB: the game runs no frame meanwhile. A save
// asked for during another's sync is stored by one more sync once that one ends.
Module.kolvaneStoring = false;
var kolvaneStoreAgain = false;
Module.kolvaneStoreSaves = function () {
  if (Module.kolvaneStoring) {
    kolvaneStoreAgain = true;
    return;
  }
  Module.kolvaneStoring = true;
  FS.syncfs(false, function (error) {
    Module.kolvaneStoring = false;
    Module._kolvane_save_stored(error ? 0 : 1);
    if (kolvaneStoreAgain) {
      kolvaneStoreAgain = false;
      Module.kolvaneStoreSaves();
    }
  });
};

// The game's full screen is the page's: the picture between black bars on the whole screen.
Module.kolvaneFullScreen = function (on) {
  var page = document.documentElement;
  if (on && !document.fullscreenElement && page.requestFullscreen)
    page.requestFullscreen().catch(function () {});
  if (!on && document.fullscreenElement)
    document.exitFullscreen().catch(function () {});
};

Module.kolvaneQuit = function () {
  if (Module.onKolvaneQuit) Module.onKolvaneQuit();
};

// Each new line of the game's log, on the console.
var kolvaneLogShown = 0;
function kolvaneShowLog() {
  var text;
  try {
    text = FS.readFile(kolvaneLogFile, { encoding: 'utf8' });
  } catch (e) {
    return;
  }
  if (text.length < kolvaneLogShown) kolvaneLogShown = 0;
  var end = text.lastIndexOf('\n') + 1;
  if (end > kolvaneLogShown) {
    console.log(text.substring(kolvaneLogShown, end).replace(/\n$/, ''));
    kolvaneLogShown = end;
  }
}
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  kolvaneShowLog();
  setInterval(kolvaneShowLog, 1000);
});

// The world table: when the site's own address answers /api/scores with a table, the games
// played here may go to it. kolvane-server names its table in a header of the page it serves,
// so that the page asks for the table only there: on a plain static host the page asks
// nothing that would be answered 404. A seed for the next game is asked for as soon as the table is
// known and again each time the game takes one, so that "new game" never waits for it: a game
// started before one has come is played as ever and stays local. The player's switch for
// sending is kept in the page's local storage. The result of the last sending is one line the
// high-score page shows.
Module.kolvaneWorld = { available: false, seed: null, result: '', sending: true, rows: [], arrived: null };
try {
  Module.kolvaneWorld.sending = localStorage.getItem('kolvane-send-scores') !== 'off';
} catch (error) {}

function kolvaneWorldAskSeed() {
  fetch('api/games', { method: 'POST' }).then(function (response) {
    return response.status === 201 ? response.json() : null;
  }).then(function (issued) {
    if (issued && issued.game > 0) Module.kolvaneWorld.seed = { game: issued.game, seed: issued.seed };
  }).catch(function () {});
}

function kolvaneWorldReadTable() {
  return fetch('api/scores?limit=10', { cache: 'no-cache' }).then(function (response) {
    return response.ok ? response.json() : null;
  }).then(function (table) {
    if (!table || !Array.isArray(table.scores)) return false;
    Module.kolvaneWorld.rows = table.scores;
    return true;
  }).catch(function () { return false; });
}

fetch(location.pathname, { method: 'HEAD', cache: 'no-store' }).then(function (response) {
  return response.headers.get('X-Kolvane-World-Table') ? kolvaneWorldReadTable() : false;
}).then(function (found) {
  if (!found) return;
  Module.kolvaneWorld.available = true;
  kolvaneWorldAskSeed();
}).catch(function () {});

Module.kolvaneWorldTakeSeed = function () {
  var issued = Module.kolvaneWorld.seed;
  Module.kolvaneWorld.seed = null;
  if (Module.kolvaneWorld.available) kolvaneWorldAskSeed();
  return issued;
};

// A line the game shows in the player's language: its English text, then each value it puts for
// a "%s", a tab before each (the game looks the text up in its catalogue and fills it).
function kolvaneLine(text) {
  return [text].concat(Array.prototype.slice.call(arguments, 1)).join(String.fromCharCode(9));
}

Module.kolvaneWorldSend = function (game, bytes) {
  var world = Module.kolvaneWorld;
  world.result = kolvaneLine('sending the game to the world table');
  fetch('api/scores?game=' + game, { method: 'POST', body: bytes }).then(function (response) {
    return response.json().catch(function () { return {}; }).then(function (answer) {
      if (response.status === 201) {
        world.result = kolvaneLine('world rank %s', answer.rank);
        kolvaneWorldReadTable();
      } else {
        world.result = answer.error ? kolvaneLine('not in the world table: %s', answer.error)
          : kolvaneLine('not in the world table: the server answered %s', response.status);
      }
    });
  }).catch(function () {
    world.result = kolvaneLine('not in the world table: the server could not be reached');
  });
};

Module.kolvaneWorldSwitchSending = function () {
  var world = Module.kolvaneWorld;
  world.sending = !world.sending;
  try {
    localStorage.setItem('kolvane-send-scores', world.sending ? 'on' : 'off');
  } catch (error) {}
};

// A world row's replay, fetched for the game to watch (Module.kolvaneWorld.arrived).
Module.kolvaneWorldFetchReplay = function (id) {
  kolvaneFetchShared('api/replays/' + id);
};

function kolvaneFetchShared(address) {
  fetch(address).then(function (response) {
    if (!response.ok) throw new Error('the server answered ' + response.status);
    return response.arrayBuffer();
  }).then(function (bytes) {
    Module.kolvaneWorld.arrived = { bytes: new Uint8Array(bytes) };
  }).catch(function () {
    Module.kolvaneWorld.arrived = { failure: kolvaneLine('the shared game could not be fetched') };
  });
}

// A shared game opened by its link: index.html?watch=ID (a world row's replay, from the site's
// own address) or index.html#replay=DATA (the file itself in base64url, for any static host).
// The game watches it, then shows the menu; a damaged link is said on the menu.
(function () {
  var watch = new URLSearchParams(location.search).get('watch');
  var data = /^#replay=([A-Za-z0-9_-]*)$/.exec(location.hash);
  if (watch !== null) {
    if (/^[0-9]+$/.test(watch)) kolvaneFetchShared('api/replays/' + watch);
    else Module.kolvaneWorld.arrived = { failure: kolvaneLine('the shared link is damaged') };
  } else if (location.hash.indexOf('#replay=') === 0) {
    try {
      var text = atob(data[1].replace(/-/g, '+').replace(/_/g, '/'));
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      Module.kolvaneWorld.arrived = { bytes: bytes };
    } catch (error) {
      Module.kolvaneWorld.arrived = { failure: kolvaneLine('the shared link is damaged') };
    }
  }
})();

// A game's link shared: a world row's by its id, any other by its file in base64url (it plays
// on any static host). A phone (a coarse pointer, and the Web Share API) gets the system's
// share sheet; elsewhere the link goes to the clipboard. The result line says which.
Module.kolvaneShareGame = function (id, bytes) {
  var world = Module.kolvaneWorld;
  var base = location.origin + location.pathname;
  var link;
  if (id > 0) {
    link = base + '?watch=' + id;
  } else {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    link = base + '#replay=' + btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  world.sharedLink = link;
  if (navigator.share && matchMedia('(pointer: coarse)').matches) {
    navigator.share({ title: 'Kolvane', url: link }).then(function () {
      world.result = kolvaneLine('the game\'s link is shared');
    }).catch(function () {});
  } else if (navigator.clipboard) {
    navigator.clipboard.writeText(link).then(function () {
      world.result = kolvaneLine('the game\'s link is copied');
    }, function () {
      world.result = kolvaneLine('the game\'s link could not be copied');
    });
  }
};
