// The page's own lines in the page's language, chosen from navigator.languages as the game chooses
// (a full name, then its language alone, "pt" taking pt_BR; English stops the search), from the
// translations the build drew from po/ into kolvanePageCatalogues; English shows them as written.
var kolvanePageTexts = (function () {
  var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
  var codes = Object.keys(kolvanePageCatalogues);
  for (var i = 0; i < wanted.length; ++i) {
    var full = String(wanted[i]).replace(/-/g, '_'), alone = full.split('_')[0];
    if (alone === 'en') return {};
    var found = codes.filter(function (code) { return code === full; })[0] ||
      codes.filter(function (code) { return code === alone; })[0] ||
      codes.filter(function (code) { return code.indexOf(alone + '_') === 0; })[0];
    if (found) return kolvanePageCatalogues[found];
  }
  return {};
})();

// A line of the page in its language, each "%s" replaced by the next of the values after it.
function pageText(text) {
  var values = Array.prototype.slice.call(arguments, 1);
  return (kolvanePageTexts[text] || text).replace(/%s/g, function () { return values.length ? values.shift() : ''; });
}

// The lines the page shows later, when the picture is taken away or the game stops or ends.
var kolvanePageLines = {
  pictureLost: function () { return pageText('The browser took the picture away: reload the page.'); },
  stopped: function (what) { return pageText('Kolvane stopped: %s', what); },
  ended: function () { return pageText('Kolvane has ended. Reload the page to play again.'); },
};

// The page's own texts written in it, in its language; an English page is left as written.
(function () {
  if (Object.keys(kolvanePageTexts).length === 0) return;
  document.getElementById('status').textContent = pageText('Loading Kolvane');
  var about = document.getElementById('about'), link = about.querySelector('a');
  var version = /Kolvane (\S+)/.exec(about.textContent)[1];
  about.firstChild.textContent =
    pageText('Kolvane %s is free software under the GNU GPL, version 3 or later (GPL-3.0-or-later)', version) + ' \u00b7 ';
  link.textContent = pageText('source');
  // The on-screen controls' names, as the controls page names their actions.
  var names = {
    left: pageText('move left'), right: pageText('move right'), 'turn-ccw': pageText('turn counter-clockwise'),
    'turn-cw': pageText('turn clockwise'), drop: pageText('drop'), pause: pageText('pause'),
    menu: pageText('back to the menu'),
  };
  document.querySelectorAll('#controls button').forEach(function (button) {
    button.setAttribute('aria-label', names[button.dataset.action]);
  });
  var field = document.getElementById('name');
  field.placeholder = pageText('tap to type your name');
  field.setAttribute('aria-label', pageText('your name'));
})();
