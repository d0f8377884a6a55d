// The page's side of the program's document (Dom.cpp), linked into the
// program's JavaScript as its imports. The program holds elements as numbers,
// handles into a table here, and passes text as UTF-8 in its memory (address
// and length); events come back through the one function it exports,
// vclDispatch, which reads the event being dispatched from here.

mergeInto(LibraryManager.library, {
  // Handle to element; 0 is none. A handle let go is given to the next element.
  $vclElements: [null],
  $vclFreeHandles: [],
  // The events being dispatched into the program, innermost last (one event's
  // handler can raise another: focus() raises focus).
  $vclEvents: [],

  $vclKeep__deps: ['$vclElements', '$vclFreeHandles'],
  $vclKeep: function (element) {
    var handle = vclFreeHandles.length ? vclFreeHandles.pop() : vclElements.length;
    vclElements[handle] = element;
    return handle;
  },

  // Text the program passes, exactly `length` bytes of UTF-8, NUL included
  // (UTF8ToString would stop there).
  $vclDecoder: null,
  $vclText__deps: ['$vclDecoder'],
  $vclText: function (address, length) {
    if (!vclDecoder) vclDecoder = new TextDecoder();
    return vclDecoder.decode(HEAPU8.subarray(address, address + length));
  },

  $vclSetAttributes: function (element, list) {
    var items = list.split('\x1f');
    for (var i = 0; i + 1 < items.length; i += 2) element.setAttribute(items[i], items[i + 1]);
  },

  vclCreate__deps: ['$vclText', '$vclElements', '$vclKeep', '$vclSetAttributes'],
  vclCreate: function (tag, parent, className, css, cssLength, name, nameLength, attributes, attributesLength,
                       text, textLength) {
    var element = document.createElement(UTF8ToString(tag));
    if (HEAPU8[className]) element.className = UTF8ToString(className);
    if (cssLength) element.style.cssText = vclText(css, cssLength);
    if (nameLength) element.setAttribute('data-vcl-name', vclText(name, nameLength));
    if (attributesLength) vclSetAttributes(element, vclText(attributes, attributesLength));
    if (textLength) element.textContent = vclText(text, textLength);
    if (parent) vclElements[parent].appendChild(element);
    return vclKeep(element);
  },

  vclRelease__deps: ['$vclElements', '$vclFreeHandles'],
  vclRelease: function (handle) {
    vclElements[handle] = null;
    vclFreeHandles.push(handle);
  },

  vclElementSetAttributes__deps: ['$vclText', '$vclElements', '$vclSetAttributes'],
  vclElementSetAttributes: function (handle, list, length) {
    vclSetAttributes(vclElements[handle], vclText(list, length));
  },

  vclAddClass__deps: ['$vclElements'],
  vclAddClass: function (handle, name) { vclElements[handle].classList.add(UTF8ToString(name)); },

  vclSetProperty__deps: ['$vclText', '$vclElements'],
  vclSetProperty: function (handle, name, value, length) {
    vclElements[handle][UTF8ToString(name)] = vclText(value, length);
  },

  vclSetStyle__deps: ['$vclText', '$vclElements'],
  vclSetStyle: function (handle, name, value, length) {
    vclElements[handle].style.setProperty(UTF8ToString(name), vclText(value, length));
  },

  // The used width as laid out, unaffected by transforms (the form's scale, a
  // label's condensing).
  vclLaidOutWidth__deps: ['$vclElements'],
  vclLaidOutWidth: function (handle) { return parseFloat(getComputedStyle(vclElements[handle]).width) || 0; },

  vclIs__deps: ['$vclElements'],
  vclIs: function (handle, name) { return !!vclElements[handle][UTF8ToString(name)]; },

  vclRemove__deps: ['$vclElements'],
  vclRemove: function (handle) { vclElements[handle].remove(); },

  vclReplaceChildren__deps: ['$vclElements'],
  vclReplaceChildren: function (handle, child) { vclElements[handle].replaceChildren(vclElements[child]); },

  vclRemoveAttribute__deps: ['$vclElements'],
  vclRemoveAttribute: function (handle, name) { vclElements[handle].removeAttribute(UTF8ToString(name)); },

  // Focuses the element unless the player has already gone somewhere in the page.
  vclFocusUnlessElsewhere__deps: ['$vclElements'],
  vclFocusUnlessElsewhere: function (handle) {
    var active = document.activeElement;
    if (!active || active === document.body) vclElements[handle].focus();
  },

  vclFocused__deps: ['$vclElements'],
  vclFocused: function (handle) { return document.activeElement === vclElements[handle]; },

  // selectionStart or selectionEnd; -1 where the element has none.
  vclSelection__deps: ['$vclElements'],
  vclSelection: function (handle, end) {
    var at = end ? vclElements[handle].selectionEnd : vclElements[handle].selectionStart;
    return at == null ? -1 : at;
  },

  vclSelect__deps: ['$vclElements'],
  vclSelect: function (handle, at) { vclElements[handle].setSelectionRange(at, at); },

  // A box's value as it stands, UTF-16 code units (lone surrogates too) in
  // memory from malloc, for the program to free; their count at countAddress.
  vclValue__deps: ['$vclElements', 'malloc'],
  vclValue: function (handle, countAddress) {
    var value = vclElements[handle].value;
    var address = _malloc(value.length * 2 + 2);
    for (var i = 0; i < value.length; ++i) HEAPU16[(address >> 1) + i] = value.charCodeAt(i);
    HEAPU32[countAddress >> 2] = value.length;
    return address;
  },

  vclSetTitle__deps: ['$vclText'],
  vclSetTitle: function (text, length) { document.title = vclText(text, length); },

  vclSetPageColor__deps: ['$vclText'],
  vclSetPageColor: function (color, length) {
    document.body.style.setProperty('background-color', vclText(color, length));
  },

  // A window goes into the page's main landmark where the page has one.
  vclWindowParent__deps: ['$vclKeep'],
  vclWindowParent: function () { return vclKeep(document.getElementById('vcl-main') || document.body); },

  vclMark: function (name) { performance.mark(UTF8ToString(name)); },

  vclConsoleError__deps: ['$vclText'],
  vclConsoleError: function (text, length) { console.error(vclText(text, length)); },

  vclFontFamily__deps: ['$stringToNewUTF8'],
  vclFontFamily: function () { return stringToNewUTF8(vclFontFamily); },

  // The height of a line in a font, laid out as labels are; once per font.
  $vclLineHeights: {},
  vclLineHeight__deps: ['$vclText', '$vclLineHeights'],
  vclLineHeight: function (fontAddress, fontLength) {
    var font = vclText(fontAddress, fontLength), heights = vclLineHeights;
    if (!(font in heights)) {
      var ruler = document.createElement('div');
      ruler.className = 'vcl-ruler';
      ruler.style.font = font;
      ruler.textContent = 'X\nX';
      document.body.appendChild(ruler);
      heights[font] = ruler.getBoundingClientRect().height / 2;
      ruler.remove();
    }
    return heights[font];
  },

  // Shows the page's picture of that name in an image, if the page carries one
  // of the given class.
  vclPictureByName__deps: ['$vclText', '$vclElements'],
  vclPictureByName: function (handle, classAddress, classLength, nameAddress, nameLength) {
    var image = vclElements[handle];
    var className = vclText(classAddress, classLength), name = vclText(nameAddress, nameLength);
    var picture = vclPage.picture(name);
    if (!picture || picture.className !== className) return false;
    image.setAttribute('data-vcl-resource', name);
    image.setAttribute('data-vcl-class', className);
    vclPage.show(image, name);
    return true;
  },

  vclMapExactly__deps: ['$vclElements'],
  vclMapExactly: function (canvas, picture) { vclPictures.mapExactly(vclElements[canvas], vclElements[picture]); },

  vclFit__deps: ['$vclElements'],
  vclFit: function (form, width, height) { vclPage.fit(vclElements[form], width, height); },

  // The program's window is shown: marks the first frame with every picture in
  // it, for tests and benchmarks.
  vclShown__deps: ['$vclElements'],
  vclShown: function (form) { vclPage.shown(vclElements[form]); },

  vclEnded__deps: ['$vclText'],
  vclEnded: function (title, length) {
    var ended = document.getElementById('vcl-ended');
    document.getElementById('vcl-ended-title').textContent = vclText(title, length) || document.title;
    ended.hidden = false;
    document.getElementById('vcl-again').focus();
  },

  vclFailed__deps: ['$vclText'],
  vclFailed: function (message, length) {
    var failed = document.getElementById('vcl-failed');
    failed.textContent = vclText(message, length);
    failed.hidden = false;
  },

  // Calls the program's listener id for every event of the given types
  // (separated by spaces) on the element.
  vclListen__deps: ['$vclElements', '$vclEvents'],
  vclListen: function (handle, types, id) {
    UTF8ToString(types).split(' ').forEach(function (type) {
      vclElements[handle].addEventListener(type, function (event) {
        vclEvents.push(event);
        try {
          _vclDispatch(id);
        } finally {
          vclEvents.pop();
        }
      });
    });
  },

  // A property of the event being dispatched, as text (from malloc, for the
  // program to free), or 0 where it has none.
  vclEventText__deps: ['$vclEvents', '$stringToNewUTF8'],
  vclEventText: function (name) {
    var value = vclEvents[vclEvents.length - 1][UTF8ToString(name)];
    return value == null ? 0 : stringToNewUTF8(String(value));
  },

  vclEventIs__deps: ['$vclEvents'],
  vclEventIs: function (name) { return !!vclEvents[vclEvents.length - 1][UTF8ToString(name)]; },

  vclEventPreventDefault__deps: ['$vclEvents'],
  vclEventPreventDefault: function () { vclEvents[vclEvents.length - 1].preventDefault(); },

  // The text an input event inserts: its data, or what it drops or pastes;
  // null if neither.
  $vclInserted: function (event) {
    if (event.data != null) return event.data;
    return event.dataTransfer ? event.dataTransfer.getData('text/plain') : null;
  },

  vclEventInsertsLineBreak__deps: ['$vclEvents', '$vclInserted'],
  vclEventInsertsLineBreak: function () {
    var text = vclInserted(vclEvents[vclEvents.length - 1]);
    return text != null && /[\r\n]/.test(text);
  },

  // Puts the text the event inserts in the box, in place of its selection,
  // with the cursor after it, as the browser would but for its line breaks.
  vclEventInsert__deps: ['$vclElements', '$vclEvents', '$vclInserted'],
  vclEventInsert: function (handle) {
    var box = vclElements[handle], text = vclInserted(vclEvents[vclEvents.length - 1]);
    var start = box.selectionStart, end = start + text.length;
    box.value = box.value.slice(0, start) + text + box.value.slice(box.selectionEnd);
    box.setSelectionRange(end, end);
  },

  // Puts what the event drops in the box at the place it is dropped (at its
  // end where the browser cannot say), focused as a drop leaves it.
  vclEventDrop__deps: ['$vclElements', '$vclEvents'],
  vclEventDrop: function (handle) {
    var box = vclElements[handle], event = vclEvents[vclEvents.length - 1];
    var text = event.dataTransfer.getData('text/plain');
    var at = box.value.length;
    if (document.caretPositionFromPoint) {
      var place = document.caretPositionFromPoint(event.clientX, event.clientY);
      if (place && place.offsetNode === box) at = Math.min(at, place.offset);
    }
    box.focus(); // as a drop does: another box's composition ends
    box.value = box.value.slice(0, at) + text + box.value.slice(at);
    box.setSelectionRange(at + text.length, at + text.length);
  },
});
