// The page on a phone or tablet: the picture and the on-screen controls laid out in the screen's
// room, the touches given to the game's input layer (taps on the picture, the controls held, the
// swipes of the gesture scheme, the name typed on the phone's keyboard), the screen kept on while
// a game is played, the sound started by the first touch; and, for every visitor, the site kept
// for offline play by its service worker.
'use strict';

(function () {
  var page = document.documentElement;
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var about = document.getElementById('about');
  var typing = document.getElementById('typing');
  var nameField = document.getElementById('name');
  var buttons = Array.prototype.slice.call(document.querySelectorAll('#controls button'));

  // The controls' action words, in the order of the game's actions (as in controls.dat).
  var actions = ['left', 'right', 'turn-ccw', 'turn-cw', 'drop', 'pause', 'menu'];
  // What the game gives to the input layer (core/platform.h, TouchKind).
  var touchKind = { pointDown: 0, pointMove: 1, tap: 2, controlDown: 3, controlUp: 4, typed: 5 };
  // What the game asks the page to offer (core/platform.h, TouchPage).
  var touchPage = { none: 0, play: 1, paused: 2, name: 3 };
  var shown = touchPage.none;

  // A phone or a tablet: a coarse pointer that cannot hover. A computer with a touch screen keeps
  // the mouse's page, and every page keeps the keyboard and the mouse as they are.
  var touchScreen = window.matchMedia('(pointer: coarse)').matches ||
    (navigator.maxTouchPoints > 0 && window.matchMedia('(hover: none)').matches);

  Module.kolvaneTouchScreen = touchScreen;

  // The player's choices for touch play, as the game's controls page keeps them with the controls:
  // the scheme ("buttons" or "gestures"), the hand that moves the block ("right" or "left") and
  // vibration ("on" or "off").
  var choices = { scheme: 'buttons', hand: 'right', vibration: 'on' };

  function give(kind, x, y, value) {
    if (typeof Module !== 'undefined' && Module.calledRun && Module._kolvane_touch) Module._kolvane_touch(kind, x, y, value);
  }

  // A place on the page in the canvas's own pixels, as Emscripten's SDL gives the mouse's.
  function canvasPlace(touch) {
    var box = canvas.getBoundingClientRect();
    return [Math.round((touch.clientX - box.left) * canvas.width / box.width),
            Math.round((touch.clientY - box.top) * canvas.height / box.height)];
  }

  // --- the layout --------------------------------------------------------------------------

  function insets() {
    var style = getComputedStyle(document.getElementById('inset'));
    return { top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
             bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0 };
  }

  function place(element, x, y, width, height) {
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  // The least room the controls need beside the picture (landscape) or below it (portrait).
  var leastSide = 150;
  var leastBand = 200;
  var bands = [];

  // The picture as large as the room allows once the controls have theirs: below it in portrait,
  // on both sides in landscape; the notch and rounded corners left out (the safe-area insets).
  function layOut() {
    if (!touchScreen) return;
    var inset = insets();
    var aboutHeight = about.offsetHeight;
    var left = inset.left;
    var top = inset.top;
    var width = innerWidth - inset.left - inset.right;
    var height = innerHeight - inset.top - inset.bottom - aboutHeight;
    var pictureWidth;
    if (height >= width) {
      pictureWidth = Math.min(width, (height - leastBand) * 4 / 3);
      var pictureHeight = pictureWidth * 3 / 4;
      place(canvas, left + (width - pictureWidth) / 2, top, pictureWidth, pictureHeight);
      bands = [{ x: left, y: top + pictureHeight, width: width, height: height - pictureHeight }];
    } else {
      pictureWidth = Math.min(width - 2 * leastSide, height * 4 / 3);
      var side = (width - pictureWidth) / 2;
      place(canvas, left + side, top + (height - pictureWidth * 3 / 4) / 2, pictureWidth, pictureWidth * 3 / 4);
      bands = [{ x: left, y: top, width: side, height: height },
               { x: left + side + pictureWidth, y: top, width: side, height: height }];
    }
    about.style.bottom = inset.bottom + 'px';
    layOutControls();
  }

  // The two clusters: the moves (left, right, drop below them) under the moving hand's thumb,
  // the turns under the other's; pause and back to the menu small in the top corners of the room.
  function layOutControls() {
    var band = bands[0];
    var twoBands = bands.length === 2;
    var size = twoBands ? Math.min(band.width / 2.6, band.height / 4.5, 84)
                        : Math.min(band.width / 5.2, band.height / 3.2, 88);
    size = Math.max(size, 52);
    var small = 48;
    var step = size * 1.25;
    var movesRight = choices.hand === 'right';
    var leftRoom = twoBands ? bands[0] : { x: band.x, y: band.y, width: band.width / 2, height: band.height };
    var rightRoom = twoBands ? bands[1] : { x: band.x + band.width / 2, y: band.y, width: band.width / 2, height: band.height };
    var moves = movesRight ? rightRoom : leftRoom;
    var turns = movesRight ? leftRoom : rightRoom;
    var middle = function (room) { return [room.x + room.width / 2, room.y + Math.max(room.height / 2, small + 16 + step / 2)]; };
    var at = {};
    var m = middle(moves);
    at.left = [m[0] - step / 2, m[1] - step / 2];
    at.right = [m[0] + step / 2, m[1] - step / 2];
    at.drop = [m[0], m[1] + step / 2];
    var t = middle(turns);
    at['turn-ccw'] = [t[0] - step / 2, t[1]];
    at['turn-cw'] = [t[0] + step / 2, t[1]];
    var corner = 10;
    at.pause = [leftRoom.x + corner + small / 2, leftRoom.y + corner + small / 2];
    at.menu = [rightRoom.x + rightRoom.width - corner - small / 2, rightRoom.y + corner + small / 2];
    buttons.forEach(function (button) {
      var action = button.dataset.action;
      var across = button.classList.contains('small') ? small : size;
      place(button, at[action][0] - across / 2, at[action][1] - across / 2, across, across);
    });
    var fieldRoom = twoBands ? bands[1] : band;
    place(typing, fieldRoom.x + 12, fieldRoom.y + 16, fieldRoom.width - 24, 48);
  }

  // The controls that the game's page and the scheme want: every one with buttons, only pause
  // and back to the menu with gestures.
  function showControls() {
    var inGame = touchScreen && (shown === touchPage.play || shown === touchPage.paused);
    buttons.forEach(function (button) {
      var action = button.dataset.action;
      var wanted = inGame && (choices.scheme === 'buttons' || action === 'pause' || action === 'menu');
      button.style.display = wanted ? 'block' : 'none';
      if (!wanted) letGo(button);
    });
    about.style.display = touchScreen && inGame && bands.length === 2 ? 'none' : '';
    showTyping(touchScreen && shown === touchPage.name);
  }

  // --- the on-screen controls ----------------------------------------------------------------

  // The fingers on each button: a button is held while one is on it, so a second finger on a held
  // button neither presses nor releases it.
  var fingersOn = new Map();

  function press(button, finger) {
    var fingers = fingersOn.get(button) || new Set();
    fingersOn.set(button, fingers);
    var first = fingers.size === 0;
    fingers.add(finger);
    if (!first) return;
    button.classList.add('pressed');
    give(touchKind.controlDown, 0, 0, actions.indexOf(button.dataset.action));
    if (choices.vibration === 'on' && navigator.vibrate) navigator.vibrate(12);
  }

  function release(button, finger) {
    var fingers = fingersOn.get(button);
    if (!fingers || !fingers.delete(finger) || fingers.size > 0) return;
    letGo(button);
  }

  function letGo(button) {
    var fingers = fingersOn.get(button);
    if (fingers) fingers.clear();
    if (!button.classList.contains('pressed')) return;
    button.classList.remove('pressed');
    give(touchKind.controlUp, 0, 0, actions.indexOf(button.dataset.action));
  }

  function letGoOfAll() {
    buttons.forEach(letGo);
  }

  // Each finger stays with the button it was put on, wherever it moves (the browser gives a touch
  // to the element it started on).
  document.getElementById('controls').addEventListener('touchstart', function (event) {
    if (event.cancelable) event.preventDefault();
    Array.prototype.forEach.call(event.changedTouches, function (touch) {
      var button = touch.target.closest && touch.target.closest('[data-action]');
      if (button) press(button, touch.identifier);
    });
  });
  ['touchend', 'touchcancel'].forEach(function (type) {
    document.getElementById('controls').addEventListener(type, function (event) {
      if (event.cancelable) event.preventDefault();
      Array.prototype.forEach.call(event.changedTouches, function (touch) {
        var button = touch.target.closest && touch.target.closest('[data-action]');
        if (button) release(button, touch.identifier);
      });
    });
  });

  // --- the picture: taps on the pages, gestures in a game ------------------------------------

  // The gesture scheme's steps, given one at a time a little more than four frames apart: the
  // play screen reads a move every fourth frame, and taps between two reads count once.
  var gestureSteps = [];
  var stepTimer = null;
  function giveStep(action) {
    gestureSteps.push(action);
    if (stepTimer === null) nextStep();
  }
  function nextStep() {
    var action = gestureSteps.shift();
    if (action === undefined) {
      stepTimer = null;
      return;
    }
    var value = actions.indexOf(action);
    give(touchKind.controlDown, 0, 0, value);
    give(touchKind.controlUp, 0, 0, value);
    stepTimer = setTimeout(nextStep, 70);
  }

  // One finger at a time steers: a swipe sideways moves one column per column of travel, a swipe
  // down that did not begin sideways drops, and a short tap turns (clockwise on the picture's
  // right half, counter-clockwise on its left).
  var steering = null;
  function columnWidth() {
    return canvas.getBoundingClientRect().width * 32 / 800;
  }
  function beginGesture(touch) {
    steering = { id: touch.identifier, x: touch.clientX, y: touch.clientY, stepX: touch.clientX,
                 sideways: false, dropped: false, moved: false, started: performance.now() };
  }
  function moveGesture(touch) {
    var column = columnWidth();
    var dx = touch.clientX - steering.stepX;
    while (Math.abs(dx) >= column) {
      giveStep(dx < 0 ? 'left' : 'right');
      steering.stepX += dx < 0 ? -column : column;
      dx = touch.clientX - steering.stepX;
      steering.sideways = true;
    }
    var down = touch.clientY - steering.y;
    var across = Math.abs(touch.clientX - steering.x);
    if (Math.abs(down) > column / 2 || across > column / 2) steering.moved = true;
    if (!steering.sideways && !steering.dropped && down > 3 * column && down > 2 * across) {
      steering.dropped = true;
      giveStep('drop');
    }
  }
  function endGesture(touch) {
    if (!steering.moved && performance.now() - steering.started < 400) {
      var box = canvas.getBoundingClientRect();
      giveStep(touch.clientX < box.left + box.width / 2 ? 'turn-ccw' : 'turn-cw');
    }
    steering = null;
  }

  // A finger put beside the buttons, off the picture, presses the nearest shown button within
  // half a button's width of it, and stays with it until lifted: a thumb that misses by a little
  // still plays.
  var nearFingers = new Map();
  function nearestButton(touch) {
    var best = null;
    var bestDistance = Infinity;
    buttons.forEach(function (button) {
      if (button.style.display !== 'block') return;
      var box = button.getBoundingClientRect();
      var dx = Math.max(box.left - touch.clientX, 0, touch.clientX - box.right);
      var dy = Math.max(box.top - touch.clientY, 0, touch.clientY - box.bottom);
      var distance = Math.sqrt(dx * dx + dy * dy);
      if (distance <= box.width / 2 && distance < bestDistance) {
        best = button;
        bestDistance = distance;
      }
    });
    return best;
  }
  function takeNearTouch(type, touch) {
    if (type === 'touchstart') {
      var button = nearestButton(touch);
      if (!button) return;
      nearFingers.set(touch.identifier, button);
      press(button, touch.identifier);
    } else if (type !== 'touchmove' && nearFingers.has(touch.identifier)) {
      release(nearFingers.get(touch.identifier), touch.identifier);
      nearFingers.delete(touch.identifier);
    }
  }

  function onPicture(touch) {
    return touch.target === canvas || stage.contains(touch.target);
  }

  // Touches on the picture are kept from Emscripten's SDL, which makes mouse events of one of
  // them; the input layer gets each as a touch. The listener runs first, on the window.
  function takePictureTouch(event) {
    var touches = Array.prototype.filter.call(event.changedTouches, onPicture);
    if (touches.length === 0) return;
    if (event.cancelable) event.preventDefault();
    event.stopPropagation();
    var inGame = shown === touchPage.play || shown === touchPage.paused;
    touches.forEach(function (touch) {
      if (inGame) {
        if (choices.scheme !== 'gestures') {
          if (touch.target !== canvas) takeNearTouch(event.type, touch);
          return;
        }
        if (event.type === 'touchstart' && !steering) beginGesture(touch);
        else if (steering && touch.identifier === steering.id) {
          if (event.type === 'touchmove') moveGesture(touch);
          else if (event.type === 'touchend') endGesture(touch);
          else steering = null;
        }
        return;
      }
      var at = canvasPlace(touch);
      if (event.type === 'touchstart') give(touchKind.pointDown, at[0], at[1], 0);
      else if (event.type === 'touchmove') give(touchKind.pointMove, at[0], at[1], 0);
      else if (event.type === 'touchend') give(touchKind.tap, at[0], at[1], 0);
    });
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    window.addEventListener(type, takePictureTouch, { capture: true, passive: false });
  });

  // --- the name typed on the phone's keyboard ------------------------------------------------

  // The field shows while the name entry is on screen; a tap on it opens the phone's keyboard
  // (a page may not open it by itself). What it holds is the game's name: each character added
  // is given as its key (the letters, the space bar and [ \ ] ^ _ `, as the keyboard's), each
  // taken away as Backspace, and Done as Return.
  var typed = '';
  var nameCharacters = /^[a-z [\\\]^_`]$/;
  function showTyping(on) {
    if (on === (typing.style.display === 'block')) return;
    typing.style.display = on ? 'block' : 'none';
    nameField.value = typed = '';
    if (!on) nameField.blur();
  }
  nameField.addEventListener('input', function () {
    var wanted = Array.prototype.filter.call(nameField.value.toLowerCase(), function (c) {
      return nameCharacters.test(c);
    }).join('').slice(0, 16);
    var same = 0;
    while (same < typed.length && same < wanted.length && typed[same] === wanted[same]) same += 1;
    for (var i = typed.length; i > same; --i) give(touchKind.typed, 0, 0, 8);
    for (var j = same; j < wanted.length; ++j) give(touchKind.typed, 0, 0, wanted.charCodeAt(j));
    typed = wanted;
    if (nameField.value !== wanted) nameField.value = wanted;
  });
  typing.addEventListener('submit', function (event) {
    event.preventDefault();
    give(touchKind.typed, 0, 0, 13);
  });
  // Keys typed into the field are the field's: the game's keyboard handler does not see them too.
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    nameField.addEventListener(type, function (event) { event.stopPropagation(); });
  });

  // --- the screen kept on, the sound started ---------------------------------------------------

  // Only while a game is played: not on the menus, not while paused; asked again when the page is
  // shown again (the browser lets the lock go when it is hidden).
  var wakeLock = null;
  var wakeLockWanted = false;
  function keepScreenOn(on) {
    wakeLockWanted = on;
    if (!navigator.wakeLock) return;
    if (!on && wakeLock) {
      wakeLock.release().catch(function () {});
      wakeLock = null;
    } else if (on && !wakeLock && document.visibilityState === 'visible') {
      navigator.wakeLock.request('screen').then(function (lock) {
        if (!wakeLockWanted) {
          lock.release().catch(function () {});
          return;
        }
        wakeLock = lock;
        lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
      }).catch(function () {});
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') keepScreenOn(wakeLockWanted);
    else letGoOfAll();
  });
  window.addEventListener('blur', letGoOfAll);

  // iOS lets a page start its sound at the end of a touch, others at its start: both resume it.
  function startSound() {
    if (typeof SDL !== 'undefined' && SDL.audioContext && SDL.audioContext.state === 'suspended') SDL.audioContext.resume();
  }
  window.addEventListener('touchstart', startSound, true);
  window.addEventListener('touchend', startSound, true);

  if (touchScreen) {
    page.classList.add('touch');
    document.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    document.addEventListener('dblclick', function (event) { event.preventDefault(); });
    document.addEventListener('gesturestart', function (event) { event.preventDefault(); });
    window.addEventListener('resize', layOut);
    window.addEventListener('orientationchange', layOut);
    layOut();
  }

  // The game tells the page what the screen shown wants of it, at a change.
  Module.kolvaneTouchPage = function (wanted) {
    shown = wanted;
    showControls();
    keepScreenOn(wanted === touchPage.play);
  };

  // The game gives its touch choices at start-up and at each change.
  Module.kolvaneTouchChoices = function (chosen) {
    Object.keys(chosen).forEach(function (name) { if (name in choices) choices[name] = String(chosen[name]); });
    layOut();
    showControls();
  };

  // --- installed and offline ------------------------------------------------------------------

  // The game's site (not the benchmark's floor page) is an installable web app kept offline by its
  // service worker; a new version waits until the game next starts, and the page says so.
  if (siteWorker) {
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    var touchIcon = document.createElement('link');
    touchIcon.rel = 'apple-touch-icon';
    touchIcon.href = 'icon-192.png';
    document.head.appendChild(touchIcon);
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  }
  function sayNewVersion(registration) {
    if (registration.waiting && navigator.serviceWorker.controller)
      about.textContent = pageText('A new version of Kolvane is ready: it starts the next time the game is opened.');
  }
  if (siteWorker && 'serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register(siteWorker).then(function (registration) {
        sayNewVersion(registration);
        registration.addEventListener('updatefound', function () {
          var installing = registration.installing;
          if (installing) installing.addEventListener('statechange', function () { sayNewVersion(registration); });
        });
      }).catch(function (error) { console.warn('Kolvane: no offline copy:', error.message); });
    });
  }
})();
