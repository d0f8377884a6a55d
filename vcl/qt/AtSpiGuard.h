#pragma once
// Every call that assistive technology makes on the program over the
// accessibility bus (AT-SPI) is checked before Qt's bridge acts on it: only the
// calls of the table in AtSpiCalls.inc, each with its exact signature; every
// place, range and length in the text brought inside the text. A call that does
// not pass gets a D-Bus error and changes nothing.

#include <QList>
#include <QString>
#include <QVariant>

// What the guard needs to know of the part a call is made on.
struct AtSpiTarget {
    bool text = false;     // it has text to read
    bool editable = false; // and to edit
    int characters = 0;    // how many characters its text holds
};

// One call as it came over the bus.
struct AtSpiCall {
    QString interface;
    QString member;
    QString signature; // its arguments' D-Bus types
    QList<QVariant> arguments;
};

// What becomes of it.
struct AtSpiVerdict {
    QString error;             // the D-Bus error it gets; empty when it goes on to Qt's bridge
    QString why;               // the error's message
    QList<QVariant> arguments; // the arguments it goes on with, bounded to the text
};

AtSpiVerdict checkAtSpiCall(const AtSpiCall& call, const AtSpiTarget& target);

// Puts the check between the accessibility bus and Qt's bridge, once the bridge
// is there. Any number of calls install it once; without Qt D-Bus, or with a Qt
// whose bridge it was not written for, it does nothing.
void installAtSpiGuard();
