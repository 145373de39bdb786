// The page's side of the web back end, run before the module: the elements the program made or
// took over (by handle), their events handed to the program's entry points, and the modal box.
// Nothing here decides what a key or a character does: the program's rules do.
var Page = {
  nodes: [null],
  // The elements of the program's controls and form, as against the parts within them.
  controls: new WeakSet(),
  // The address of the module's script, as the page loaded it (only known while it runs).
  scriptPath: typeof document != 'undefined' && document.currentScript
    ? decodeURIComponent(new URL(document.currentScript.src).pathname) : '',
  live: false,
  ended: false,
  boxes: 0,
  // Value and selection of the field before a composition changed it.
  composing: null,
  // A key pressed while a dead key was pending that ends it, to act on once the composition ends.
  pendingKey: null,
  // The code of the last key the browser gave its input method, which may be "Unidentified";
  // null after a key the page saw as it is.
  imeKey: null,
  // Our own insertion of filtered text, which is not filtered again.
  inserting: false,

  handle(element) {
    if (!element) return 0;
    var index = this.nodes.indexOf(element);
    if (index < 0) {
      index = this.nodes.length;
      this.nodes.push(element);
    }
    return index;
  },

  adopt(id, tag, parent) {
    var element = id ? document.getElementById(id) : null;
    if (!element || element.localName != tag) {
      element = document.createElement(tag);
      if (id) element.id = id;
      this.nodes[parent].appendChild(element);
    }
    this.controls.add(element);
    return this.handle(element);
  },

  part(parent, tag) {
    var owner = this.nodes[parent];
    for (var child of owner.children)
      if (child.localName == tag) return this.handle(child);
    var element = document.createElement(tag);
    // A legend names its fieldset only as its first child.
    if (tag == 'legend') owner.prepend(element); else owner.append(element);
    return this.handle(element);
  },

  setCaption(element, before, key, after) {
    var parts = [before];
    if (key) {
      var letter = document.createElement('u');
      letter.textContent = key;
      parts.push(letter);
    }
    parts.push(after);
    element.replaceChildren.apply(element, parts);
  },

  // A string handed to the program, which frees it; its length in bytes goes to lengthOut, as
  // it may hold NUL characters.
  string(text, lengthOut) {
    var bytes = new TextEncoder().encode(text);
    var pointer = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, pointer);
    HEAP32[lengthOut >> 2] = bytes.length;
    return pointer;
  },

  // A string from the program, of that many bytes.
  text(pointer, length) {
    return new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + length));
  },

  focused() {
    var index = this.nodes.indexOf(document.activeElement);
    return index < 0 ? 0 : index;
  },

  // A text's extent as the page lays it out in the font, and the font's ascent and descent
  // (measured at 64 times its height, as a small font's are rounded to whole pixels).
  measureText(family, height, bold, italic, text, wrapWidth, out) {
    var font = (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + '@px "' + family + '", sans-serif';
    this.context = this.context || document.createElement('canvas').getContext('2d');
    this.context.font = font.replace('@', height * 64);
    var metrics = this.context.measureText('Hg');
    if (!this.probe) {
      this.probe = document.createElement('div');
      this.probe.className = 'TLabel measure';
      this.probe.setAttribute('aria-hidden', 'true');
      document.body.append(this.probe);
    }
    this.probe.style.font = font.replace('@', height);
    this.probe.style.width = wrapWidth ? wrapWidth + 'px' : 'auto';
    this.probe.style.whiteSpace = wrapWidth ? 'normal' : 'nowrap';
    this.probe.textContent = text;
    var extent = this.probe.getBoundingClientRect();
    HEAPF64.set([Math.ceil(extent.width), Math.ceil(extent.height),
      metrics.fontBoundingBoxAscent / 64, metrics.fontBoundingBoxDescent / 64], out >> 3);
  },

  // The picture's pixels as 0xAARRGGBB words, from the rendition the page shows, read from a copy
  // of that address alone (at its own pixel size), kept for each rendition; null until that has
  // loaded. From the first call on, each load is reported to the program. The copy is not always
  // complete at once: WebKit, with the site's worker registered, loads it anew.
  shownPicture(image, sizeOut) {
    var button = this.handle(image.parentElement);
    if (!image.watched) {
      image.watched = true;
      image.copies = {};
      image.addEventListener('load', () => this.call('WebPictureLoaded', button));
    }
    if (!image.complete || !image.currentSrc) return 0;
    var source = image.copies[image.currentSrc];
    if (!source) {
      source = image.copies[image.currentSrc] = new Image();
      source.src = image.currentSrc;
      if (!source.complete) source.addEventListener('load', () => this.call('WebPictureLoaded', button));
    }
    if (!source.complete || !source.naturalWidth) return 0;
    var width = source.naturalWidth;
    var height = source.naturalHeight;
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    context.drawImage(source, 0, 0);
    var rgba = context.getImageData(0, 0, width, height).data;
    var pointer = _malloc(width * height * 4);
    for (var i = 0; i < width * height; ++i)
      HEAPU32[(pointer >> 2) + i] =
        (rgba[4 * i + 3] << 24 | rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2]) >>> 0;
    HEAP32[sizeOut >> 2] = width;
    HEAP32[(sizeOut >> 2) + 1] = height;
    return pointer;
  },

  setPixels(canvas, pointer, width, height) {
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    var picture = context.createImageData(width, height);
    for (var i = 0; i < width * height; ++i) {
      var word = HEAPU32[(pointer >> 2) + i];
      picture.data.set([word >> 16 & 255, word >> 8 & 255, word & 255, word >>> 24], 4 * i);
    }
    context.putImageData(picture, 0, 0);
  },

  // Whether the program may be called now: not before it shows its form, not after it ended,
  // not while a box is shown or a call is suspended in one.
  open() {
    return this.live && !this.ended && !this.boxes && !Asyncify.currData;
  },

  // Calls an entry point; undefined when the call was refused or is suspended in a box (the
  // event is then taken: nothing else may happen with it).
  call(name) {
    if (!this.open()) return undefined;
    var result = Module['_' + name].apply(null, Array.prototype.slice.call(arguments, 1));
    return Asyncify.currData ? undefined : result;
  },

  listen(element, events) {
    var node = this.handle(element);
    if (events == 0) {
      element.addEventListener('click', () => this.call('WebClick', node));
    } else if (events == 1) {
      element.addEventListener('beforeinput', (event) => this.beforeInput(event, node));
      element.addEventListener('compositionstart', () => this.compositionStart(element));
      element.addEventListener('compositionend', (event) => this.compositionEnd(event, node));
    } else {
      this.live = true;
      window.addEventListener('focus', () => this.call('WebActivated'));
      // A touch screen's form is scaled to its width (Page.cpp), which turning the phone changes.
      var width = document.documentElement.clientWidth;
      window.addEventListener('resize', () => {
        var now = document.documentElement.clientWidth;
        if (now == width || !this.open() || !matchMedia('(pointer: coarse)').matches) return;
        width = now;
        this.call('WebScreenChanged');
      });
      // The page zoomed, or moved to a screen of another pixel ratio: the pictures are placed anew
      // at whole device pixels.
      var watchRatio = () => matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener(
        'change', () => { this.call('WebScreenChanged'); watchRatio(); }, { once: true });
      watchRatio();
      element.addEventListener('focusin', () => this.call('WebFocusChanged'));
      element.addEventListener('focusout', () => setTimeout(() => this.call('WebFocusChanged')));
      element.addEventListener('submit', (event) => event.preventDefault());
    }
  },

  // A key as the program's rules see it: its name's code, its character, its place on the
  // keyboard and the modifiers. A key an input method takes ("Process") or the browser cannot
  // name (WebKitGTK's Shift+Tab, "Unidentified") is known by its place.
  stroke(event) {
    var named = { Tab: 1, Enter: 2, NumpadEnter: 2, Escape: 3, Backspace: 4, Delete: 5 };
    var code = named[this.keyName(event)] || 0;
    var character = !code && Array.from(event.key).length == 1 ? event.key.codePointAt(0) : 0;
    var place = /^(Key|Digit)[A-Z0-9]$/.exec(event.code) ? event.code.charCodeAt(event.code.length - 1) : 0;
    var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0);
    return [code, character, place, modifiers];
  },

  keyDown(event) {
    if (this.ended || !this.live) return;
    var box = document.querySelector('dialog.box[open]');
    if (box || !this.open()) {
      // The box handles its own keys; nothing reaches the form meanwhile.
      if (!box || !box.contains(event.target)) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
      return;
    }
    // During a pending dead key the browser reports keys as "Process"; a key that ends it (the
    // program says which) is acted on once the composition has ended.
    if (event.isComposing || event.key == 'Process' || event.keyCode == 229) {
      this.imeKey = event.code;
      if (this.endsComposition(event)) {
        // A dead key that started no composition leaves none to end (Chromium, now and then).
        setTimeout(() => {
          if (!this.composing) this.actOnPendingKey();
        });
      }
      return;
    }
    // A key the input method left alone: no composition is open, whatever inputs came before.
    this.imeKey = null;
    this.composing = null;
    if (event.key == 'Dead') return;
    var taken = this.call.apply(this, ['WebKeyDown'].concat(this.stroke(event)));
    // Alt with a letter is taken before the browser's menu sees it.
    if (taken !== 0) {
      event.preventDefault();
      event.stopPropagation();
    }
  },

  keyName(event) {
    return event.key == 'Process' || event.key == 'Unidentified' ? event.code : event.key;
  },

  // Whether the key ends a pending dead key, as the program says; it is then acted on once the
  // composition has ended.
  endsComposition(event) {
    var key = this.stroke(event);
    if (!this.call.apply(this, ['WebEndsComposition'].concat(key))) return false;
    this.pendingKey = key;
    return true;
  },

  // The release of a key the input method took: one the browser could not name until its release
  // (WebKitGTK's Enter), or one that no composition's end followed.
  keyUp(event) {
    if (this.imeKey === null) return;
    var unnamed = this.imeKey == 'Unidentified' || this.imeKey == '';
    this.imeKey = null;
    if (unnamed) this.endsComposition(event);
    if (!this.composing) this.actOnPendingKey();
  },

  actOnPendingKey() {
    if (!this.pendingKey) return;
    var key = this.pendingKey;
    this.pendingKey = null;
    this.call.apply(this, ['WebKeyDown'].concat(key));
  },

  // The field as it was before a composition changed it: WebKitGTK deletes the selection before
  // the composition starts, and after it ended deletes the text again and commits its own in
  // inputs of their own, followed by another compositionend with that text.
  compositionStart(element) {
    this.composing = this.composing ||
      { value: element.value, start: element.selectionStart, end: element.selectionEnd };
  },

  // The characters of a text that the field's key handler leaves, in order; null when the
  // program was not to be called at all.
  filter(node, text) {
    if (!this.open()) return null;
    var kept = '';
    for (var character of text) {
      var result = this.call('WebTypedChar', node, character.codePointAt(0));
      if (result === undefined) break;
      if (result) kept += String.fromCodePoint(result);
    }
    return kept;
  },

  // Puts text in place of the selection, as far as the field's maximum length allows.
  insert(element, text) {
    if (element.readOnly) return;
    var start = element.selectionStart;
    var end = element.selectionEnd;
    var characters = Array.from(text);
    if (element.maxLength >= 0) {
      var room = element.maxLength - (element.value.length - (end - start));
      characters = characters.slice(0, Math.max(0, room));
    }
    if (!characters.length) return;
    this.inserting = true;
    element.setRangeText(characters.join(''), start, end, 'end');
    element.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }));
    this.inserting = false;
  },

  // Deletes the selection, or else the character before the caret, as Backspace does.
  deleteBack(element) {
    var start = element.selectionStart;
    var end = element.selectionEnd;
    if (element.readOnly || !end) return;
    if (start == end) start -= Array.from(element.value.slice(0, end)).pop().length;
    element.setRangeText('', start, end, 'end');
    element.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'deleteContentBackward' }));
  },

  // The control (or form) an element lies in; 0 for none.
  controlOf(element) {
    while (element && !this.controls.has(element)) element = element.parentElement;
    return this.handle(element);
  },

  // A press of the mouse gives the focus only to a control the program says a click focuses; on
  // anything else (a label, a panel, a group box, the form, the page beside it) the browser's own
  // response is cancelled: its focus move, and a label's passing the click on to its field.
  pointed(event) {
    if (this.call('WebClickFocuses', this.controlOf(event.target)) === 0) event.preventDefault();
  },

  beforeInput(event, node) {
    if (this.inserting) return;
    var type = event.inputType;
    if (/Composition/.test(type)) this.compositionStart(event.target);
    // Pasted and dropped text is not filtered, as on the desktop; a composition is filtered
    // when it ends, as it cannot be refused while it happens.
    if (type != 'insertText' && type != 'insertReplacementText') {
      if (!this.open() && event.cancelable) event.preventDefault();
      return;
    }
    var text = event.data != null ? event.data
      : event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
    var kept = this.filter(node, text);
    if (kept === text) return;
    event.preventDefault();
    if (kept) this.insert(event.target, kept);
  },

  compositionEnd(event, node) {
    var element = event.target;
    var before = this.composing;
    this.composing = null;
    if (before && !element.readOnly) {
      var kept = this.filter(node, event.data || '');
      element.value = before.value;
      element.setSelectionRange(before.start, before.end);
      if (kept) this.insert(element, kept);
    }
    this.actOnPendingKey();
  },

  // Whether the live region's last text ended in a no-break space. A screen reader may drop a
  // text equal to the one it read last; one that differs in what nobody sees is read again.
  marked: false,

  announce(text) {
    var region = document.getElementById('announcement');
    if (!region) return;
    if (text) this.marked = !this.marked;
    region.textContent = text && this.marked ? text + '\u00a0' : text;
  },

  boxId: 0,

  // A box's text as the box lays it out, at most widthLimit wide: its extent in whole pixels.
  measureBoxText(text, widthLimit, out) {
    var probe = document.createElement('div');
    probe.className = 'box-text measure';
    probe.setAttribute('aria-hidden', 'true');
    probe.style.maxWidth = widthLimit + 'px';
    probe.textContent = text;
    document.body.append(probe);
    var extent = probe.getBoundingClientRect();
    probe.remove();
    HEAP32.set([Math.ceil(extent.width), Math.ceil(extent.height)], out >> 2);
  },

  // Places a box's part where the program's layout says: left, top, width and height from index.
  place(element, layout, index) {
    ['left', 'top', 'width', 'height'].forEach((side, i) => {
      element.style[side] = layout[index + i] + 'px';
    });
  },

  // A modal box with its title bar, icon, text and OK; resolves once it is dismissed. It is modal
  // by the rest of the page being inert, not by showModal(): a screen reader takes a modal
  // <dialog> for a window of its own, and after it is gone may stay in the mode where typed
  // characters are its own commands. As an alert it is read with its text as it opens.
  showBox(title, text, error, layout) {
    this.boxes++;
    var previous = document.activeElement;
    var id = 'box' + ++this.boxId;
    var make = (tag, className, parent) => {
      var element = document.createElement(tag);
      if (className) element.className = className;
      if (parent) parent.append(element);
      return element;
    };
    // What was announced before is not to be read again once the box is gone.
    this.announce('');
    var box = make('dialog', 'box');
    box.setAttribute('role', 'alert');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-labelledby', id + '-title');
    box.setAttribute('aria-describedby', id + '-text');
    var bar = make('div', 'titlebar', box);
    var caption = make('span', 'title', bar);
    caption.id = id + '-title';
    caption.textContent = title;
    var close = make('button', 'close', bar);
    close.type = 'button';
    close.tabIndex = -1;
    close.setAttribute('aria-hidden', 'true');
    var content = make('div', 'content', box);
    content.style.width = layout[12] + 'px';
    content.style.height = layout[13] + 'px';
    var icon = make('img', 'icon', content);
    icon.src = error ? 'icons/error.svg' : 'icons/information.svg';
    icon.alt = '';
    icon.width = layout[2];
    icon.height = layout[3];
    this.place(icon, layout, 0);
    var message = make('div', 'text box-text', content);
    message.id = id + '-text';
    message.textContent = text;
    this.place(message, layout, 4);
    var ok = make('button', 'ok', content);
    ok.type = 'button';
    ok.textContent = 'OK';
    this.place(ok, layout, 8);
    var inerted = Array.from(document.body.children).filter((element) => !element.inert);
    inerted.forEach((element) => { element.inert = true; });
    document.body.append(box);
    box.show();
    ok.focus();
    // A click beside the box, as on its owner, leaves the focus on OK.
    var keepFocus = (event) => {
      if (!box.contains(event.target) || !event.target.closest('button, .text'))
        event.preventDefault();
    };
    document.addEventListener('mousedown', keepFocus, true);
    return new Promise((resolve) => {
      var dismiss = () => {
        document.removeEventListener('mousedown', keepFocus, true);
        box.close();
        box.remove();
        inerted.forEach((element) => { element.inert = false; });
        this.boxes--;
        if (previous && previous.isConnected && !previous.disabled) previous.focus();
        resolve();
      };
      ok.addEventListener('click', dismiss);
      close.addEventListener('click', dismiss);
      box.addEventListener('keydown', (event) => {
        if (event.key == 'Enter' || event.key == 'Escape') {
          event.preventDefault();
          dismiss();
        } else if (this.keyName(event) == 'Tab' || event.altKey ||
            (event.key == ' ' && (event.ctrlKey || event.metaKey))) {
          // Tab stays on the box's one button; Alt chords open no menu; a blank in a chord
          // clicks no button, as on the form (the program, waiting for the box, cannot be asked).
          event.preventDefault();
        }
      });
    });
  },

  // The page stays and says so: window.close() would close a tab the user opened by an address
  // or a bookmark, or the whole browser with its last tab.
  showEnded() {
    this.ended = true;
    var ended = document.getElementById('ended');
    ended.hidden = false;
    var again = ended.querySelector('a');
    if (again) again.focus();
  },
};

if (typeof document != 'undefined') {
  document.addEventListener('keydown', (event) => Page.keyDown(event), true);
  document.addEventListener('keyup', (event) => Page.keyUp(event), true);
  // A press on a disabled control reaches the page as a pointerdown alone.
  ['pointerdown', 'mousedown', 'click'].forEach((type) =>
    document.addEventListener(type, (event) => Page.pointed(event), true));
}

// The program starts once the page has painted the form it already holds: started earlier, as
// on a fast connection, its start would hold back the first paint. A hidden page paints no
// frames; there it starts a little later.
Module['preRun'] = [() => {
  if (typeof requestAnimationFrame != 'function' ||
      (self.performance && performance.getEntriesByType &&
       performance.getEntriesByType('paint').length))
    return;
  addRunDependency('painted');
  var started = false;
  var start = () => {
    if (started) return;
    started = true;
    removeRunDependency('painted');
  };
  requestAnimationFrame(() => setTimeout(start));
  setTimeout(start, 100);
}];

// Offline after the first visit: the site's service worker, registered once the page has loaded
// and the module has arrived (preRun runs once it is instantiated), so that the files the worker
// keeps come from the HTTP cache and nothing of it competes with the program's start.
Module['preRun'].push(() => {
  if (typeof navigator == 'undefined' || !navigator.serviceWorker) return;
  var register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  if (document.readyState == 'complete') register();
  else addEventListener('load', register);
});
