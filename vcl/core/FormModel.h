#pragma once
// The property model of window descriptions: which classes a description may
// create, which properties each has, and their values, checked and typed. Each
// back end builds its controls from a FormSpec and never reads the text itself.

#include "BoxText.h"
#include "Colors.h"
#include "FormText.h"
#include "PictureRecord.h"
#include "System.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBevelShape { bsBox };
enum TBevelStyle { bsLowered, bsRaised };

struct TFontSpec {
    String name = "MS Sans Serif";
    // As described: negative is the character height in pixels, positive the
    // cell height (internal leading included), 0 the default.
    int height = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    TColor color = clWindowText;
    bool operator==(const TFontSpec&) const = default;
};

// A described font height as the character height in pixels; 0 for the default.
int fontPixelSize(int height);

// Whether a caption that the stand-in face draws `drawn` pixels wide is too wide
// for a label laid out `width` wide with the described face, so that the label
// must be condensed to keep to its place. Faces that stand in for one another
// differ by a pixel of rounding, and by a few per cent in their widths and
// hinting; only more than that is a wider face.
constexpr bool drawnTooWide(double drawn, int width)
{
    return drawn > width + 1 && drawn * 100 > width * 104.0;
}

struct LabelSpec {
    String caption;
    bool autoSize = true;
    bool transparent = false;
    std::optional<TColor> color; // the form's colour when not given
    // Screen readers announce every caption the label is given, even the same
    // one again (a score after each check).
    bool accessibleLive = false;
    // What screen readers read and announce for the caption, "%s" standing for
    // it ("%s su 14"); empty for the caption as it stands.
    String accessibleLiveFormat;
    bool operator==(const LabelSpec&) const = default;
};

// What screen readers read of a label with the given caption: its
// AccessibleLiveFormat with each "%s" replaced by the caption ("%%" is a
// percent sign), or the caption itself where the label has no format.
String accessibleText(const LabelSpec& label, const String& caption);

struct EditSpec {
    String text; // already admitted under the box's rules
    BoxRules rules;
    bool autoSize = true;
    std::optional<TColor> color; // clWindow when not given
    bool operator==(const EditSpec&) const = default;
};

struct ButtonSpec {
    String caption;
    std::string onClick;         // the form's handler, by name; empty for none
    TNotifyEvent onClickHandler; // bound by TCustomForm before the back end builds
    // What the description says; the bound handler is the form's, not the description's.
    bool operator==(const ButtonSpec& other) const { return caption == other.caption && onClick == other.onClick; }
};

struct ImageSpec {
    std::vector<std::uint8_t> pictureData; // a stored picture record; empty for none
    // Or the picture kept outside the description, by class and name: the web
    // page carries its pictures once, beside the program.
    std::optional<FormReference> pictureByName;
    // The same picture as a scalable drawing (a stored picture record of the
    // TSVGImage class, or by name), drawn where the screen has more pixels than
    // the pane; where it has as many, the picture above is shown as it is.
    std::vector<std::uint8_t> drawingData;
    std::optional<FormReference> drawingByName;
    bool stretch = false;
    bool operator==(const ImageSpec&) const = default;
};

struct BevelSpec {
    TBevelShape shape = bsBox;
    TBevelStyle style = bsLowered;
    bool operator==(const BevelSpec&) const = default;
};

struct ControlSpec {
    std::string name;
    std::string className;
    int line = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    String accessibleName;
    // What screen readers say of the part after its name: where it lies, say.
    String accessibleDescription;
    TFontSpec font;              // the form's, with what the control's own Font properties change
    std::optional<int> tabOrder; // boxes and buttons only
    using Kind = std::variant<LabelSpec, EditSpec, ButtonSpec, ImageSpec, BevelSpec>;
    Kind kind;
    std::vector<std::pair<std::string, int>> propertyLines; // where each property was given

    // The error of a property found only when it is used, naming source, line and item.
    FormError propertyError(std::string_view source, std::string_view property, const std::exception& why) const;

    // Boxes and buttons take the focus and lie above the graphic controls.
    bool windowed() const { return std::holds_alternative<EditSpec>(kind) || std::holds_alternative<ButtonSpec>(kind); }
    bool operator==(const ControlSpec&) const = default;
};

struct FormSpec {
    std::string source; // the description's name, for messages
    std::string name;
    std::string className;
    int line = 0;
    int left = 0, top = 0, width = 0, height = 0; // outer bounds when not maximized
    String caption;
    TColor color = clBtnFace;
    TFontSpec font;
    TWindowState windowState = wsNormal;
    // In the description's order, which is also the paint order of the graphic controls.
    std::vector<ControlSpec> controls;
    // Indexes into controls of the windowed ones, in tab order.
    std::vector<std::size_t> tabOrder;
    bool operator==(const FormSpec&) const = default;
};

// The order in which screen readers read a form's parts, as indexes into its
// controls: first the labels, from the top down and each row from the left (so a
// title comes before the word list and the score), then the pictures in the same
// order, then the frames, then the boxes and buttons in tab order. Painting keeps
// the described order; only reading follows this one.
std::vector<std::size_t> readingOrder(const FormSpec& form);

// Reads and checks a whole description. Throws FormError naming sourceName, the
// line and the item for anything malformed or unknown.
FormSpec readFormSpec(std::string_view description, std::string_view sourceName);
// The same, of a description's tree as parseFormText() reads it.
FormSpec readFormSpec(const FormObject& root, std::string_view sourceName);
