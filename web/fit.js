// Sizes a program's page's canvas before the page is first shown (each page has this inline,
// after its last element; the page stays invisible until then, as a browser may paint what
// it has parsed so far), and again whenever the window or the lines under the canvas change
// (gravity.js calls window.gravityFit): the picture has its final place from the first
// paint on.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const message = document.getElementById('message');

  // The canvas as large as the stage allows, its aspect kept: shrunk to fit (smoothly), or,
  // with room for a page pixel per pixel, enlarged by a whole number of the screen's own
  // pixels per pixel, so that pixels stay crisp squares. Sized anew while the room changes
  // with it (a canvas too large for the window at first brings a scroll bar, which goes).
  function fit() {
    for (let tries = 0; tries < 3; tries++) {
      const room = stage.clientWidth;
      fitOnce();
      if (stage.clientWidth === room) return;
    }
  }
  function fitOnce() {
    const width = canvas.width, height = canvas.height;
    const room = Math.min(stage.clientWidth / width, heightLeft() / height);
    const ratio = window.devicePixelRatio || 1;
    const scale = room >= 1 ? Math.floor(room * ratio) / ratio : room;
    canvas.style.width = width * scale + 'px';
    canvas.style.height = height * scale + 'px';
    const inPlace = message.parentElement === stage;  // a run that never drew: its message
    message.style.width = inPlace ? canvas.style.width : '';
    message.style.height = inPlace ? canvas.style.height : '';
    canvas.classList.toggle('shrunk', room < 1);
  }
  // The window's height less what the rest of the page takes, but at least half of it.
  function heightLeft() {
    const body = getComputedStyle(document.body);
    let used = parseFloat(body.paddingTop) + parseFloat(body.paddingBottom);
    for (const element of document.body.children) {
      const style = getComputedStyle(element);
      if (element === stage || style.display === 'none') continue;
      used += element.getBoundingClientRect().height + parseFloat(style.marginTop) +
        parseFloat(style.marginBottom);
    }
    return Math.max(innerHeight - used, innerHeight / 2);
  }

  window.gravityFit = fit;
  addEventListener('resize', fit);
  fit();
  document.body.classList.add('laid-out');
})();
