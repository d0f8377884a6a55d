#pragma once

#include "WebControl.h"

// A line or lines of text on the form's colour (or none, if transparent). With
// AutoSize the label takes the size of its text and grows to the right; a CR LF
// in the caption starts a new line. Where the page's stand-in font draws the
// caption the label shows when its form first shows (the described one, unless
// the program gave another before) wider than the described width, the label
// is condensed to that width, and every later caption by as much.
class TLabel : public TWebControl {
public:
    static constexpr std::string_view Class = "TLabel";

    TLabel(const ControlSpec& spec, const FormSpec& form, const WebParent& parent);

    std::string_view ClassName() const override { return Class; }

    const String& Caption() const { return caption_; }
    void setCaption(const String& caption);

    // With AutoSize, how much the label is to be condensed where the page has
    // laid its caption out wider than described (1 where it fits, and once it
    // has been condensed); condense() applies it, once, when its form first shows.
    double condensingAsLaidOut() const;
    void condense(double factor);

private:
    String caption_;
    LabelSpec spec_; // what screen readers read of a caption
    bool live_;
    int describedWidth_;
    bool condensed_;
    dom::Element text_; // none where the caption is the element's own text
    dom::Element announcer_;
};
