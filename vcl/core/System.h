#pragma once
// What every part of the toolkit shares, whatever draws it.

#include <functional>
#include <string>

// Text as controls hold it and handlers see it: UTF-8.
using String = std::string;

class TObject {
public:
    virtual ~TObject() = default;
};

// A handler of a form, bound to an event such as a button's OnClick.
using TNotifyEvent = std::function<void(TObject* Sender)>;
