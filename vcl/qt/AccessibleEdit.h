#pragma once
// How screen readers and other assistive technology see a text box: its text,
// caret, selection and words to read, and edits to make. Every edit they make
// goes the way typing goes, so the box admits only what it admits from the
// keyboard and the edit can be undone; places and lengths they give outside the
// text are brought inside it. Places count characters, as AT-SPI does,
// not UTF-16 units: a character outside the Basic Multilingual Plane is one.

// Makes every TEdit show itself this way to assistive technology. Called by
// TEdit; any number of calls install it once.
void installAccessibleEdits();
