#pragma once
// How screen readers and other assistive technology see a text box: its text,
// caret, selection and words to read, and edits to make. Every edit they make
// goes the way typing goes, so the box admits only what it admits from the
// keyboard and the edit can be undone; places and lengths they give outside the
// text are brought inside it.

class QDBusMessage;

// Makes every TEdit show itself this way to assistive technology. Called by
// TEdit; any number of calls install it once.
void installAccessibleEdits();

// Qt's AT-SPI bridge gives a box the text of an EditableText.InsertText call
// resized to the call's length, unchecked: a length past the text's end adds
// uninitialised characters, and a huge one exhausts memory before the box is
// asked. This bounds the length of such a call to its text, in place, before
// the bridge reads it; any other message is left as it is.
void boundAssistiveInsertion(const QDBusMessage& message);
