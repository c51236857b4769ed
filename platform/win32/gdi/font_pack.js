// The font files of a program that draws text (font_files_embedded.cpp reads them from
// /fonts/), from the pack every page of the site shares (fonts.tar, next to the pages): one
// file the browser fetches once and then takes from its cache. The page fetches it while
// the program's code compiles (or hands over its own fetch of it, gravityFontPack: a promise
// of its bytes); it is unpacked before main runs. Put in front of the program's script; its
// workers skip it.
if (typeof document !== 'undefined') {
  Module['gravityFontPack'] = Module['gravityFontPack'] || fetch('fonts.tar').then(function (response) {
    if (!response.ok) throw new Error('fonts.tar: ' + response.status + ' ' + response.statusText);
    return response.arrayBuffer();
  });
  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    addRunDependency('gravity-fonts');
    Module['gravityFontPack'].then(function (pack) {
      unpackFonts(new Uint8Array(pack));
      performance.mark('gravity-fonts-unpacked');
      removeRunDependency('gravity-fonts');
    }).catch(function (error) {
      abort('cannot load the fonts (' + error.message + ')');
    });
  }]);
}

// A tar archive's files, by their base names, into /fonts/: 512-byte headers (the name at
// 0, the size in octal at 124, the type at 156), each followed by its file padded to 512
// bytes, up to a header of zeros.
function unpackFonts(tar) {
  var text = function (from, length) {
    var end = from;
    while (end < from + length && tar[end] !== 0) ++end;
    return String.fromCharCode.apply(null, tar.subarray(from, end));
  };
  FS.mkdirTree('/fonts');
  for (var at = 0; at + 512 <= tar.length && tar[at] !== 0;) {
    var name = text(at, 100), size = parseInt(text(at + 124, 12).trim(), 8);
    var type = String.fromCharCode(tar[at + 156]);
    if (!(size >= 0) || at + 512 + size > tar.length) throw new Error('fonts.tar is damaged');
    if (type === '0' || type === '\0') {
      FS.writeFile('/fonts/' + name.split('/').pop(), tar.subarray(at + 512, at + 512 + size));
    }
    at += 512 + Math.ceil(size / 512) * 512;
  }
}
