// Reading window descriptions: what a well-formed one builds, and the clear error
// that each kind of fault gives.
#include "FontSubstitution.h"
#include "FormModel.h"
#include "Graphics.h"
#include "PictureRecord.h"
#include "StartupText.h"
#include "TBevel.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TGIFImage.h"
#include "TImage.h"
#include "TLabel.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <string>

namespace {

// A form with one handler, so that descriptions can bind events.
class TTestForm : public TForm {
public:
    // Both constants give the root class name that a description's top object must carry; the
    // WrongRootClass case expects the error to name TTestForm from here.
    static constexpr std::string_view Class = "TTestForm";
    std::string_view ClassName() const override { return Class; }

    // Gives the reader a callable for each handler name in OnClick lines. Only "Clicked" yields
    // one; any other name gets an empty event, and the MisspeltHandler case expects such a name to
    // be refused with the part, the event and the name in the message.
    TNotifyEvent MethodAddress(std::string_view name) override
    {
        if (name == "Clicked")
            return [this](TObject* sender) { lastSender = sender; };
        return {};
    }

    // Set by the Clicked handler so a test can check which object the click came from; it stays
    // null until a bound event fires.
    TObject* lastSender = nullptr;
};

std::string withChildren(const std::string& children)
{
    return "object Form1: TTestForm\n"
           "  Left = 10\n  Top = 20\n  Width = 300\n  Height = 200\n"
           "  Caption = 'Prova'\n" +
           children + "end\n";
}

// A one-pixel GIF stream: screen 1x1, two-entry table, one image, LZW min code 2.
const std::vector<std::uint8_t> tinyGif{'G',  'I', 'F',  '8',  '7', 'a', 1, 0, 1, 0,
                                        0x80, 0,   0,                                // header, screen, 2-entry table
                                        0xFF, 0,   0,    0,    0,   255,             // red, blue
                                        0x2C, 0,   0,    0,    0,   1,   0, 1, 0, 0, // image descriptor
                                        2,    2,   0x44, 0x01, 0,                    // LZW data: clear, 0, end
                                        0x3B};

// Writes each byte as two upper-case hex digits, high half first, for a Picture.Data block in
// braces; 0xA5 gives digits[10] then digits[5], "A5". An empty vector gives an empty string.
std::string hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Reads one description holding each kind of part, then checks that every property reached the
// built widgets.
TEST(FormReader, BuildsTheDescribedParts)
{
    TTestForm form;
    // The caption joins three pieces: #13#10 inserts the characters with those codes, a doubled
    // quote stands for one quote, and a trailing + carries the text onto the next line. CharCase
    // upper-case and MaxLength 4 together turn 'abcdef' into "ABCD". The file name passed here is
    // the one the reader puts in its messages.
    form.ReadDescription(withChildren(R"(  object Label1: TLabel
    Left = 5
    Top = 6
    Caption = 'due'#13#10'righe, l''altra' +
      ' continua'
    Font.Height = -24
    Font.Color = clNavy
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold, fsItalic]
  end
  object Edit1: TEdit
    Left = 30
    Top = 40
    Width = 89
    Height = 17
    AutoSize = False
    CharCase = ecUpperCase
    MaxLength = 4
    TabOrder = 1
    Text = 'abcdef'
  end
  object Button1: TButton
    Left = 1
    Top = 2
    Width = 75
    Height = 33
    Caption = 'Premi'
    TabOrder = 0
    OnClick = Clicked
  end
  object Image1: TImage
    Left = 0
    Top = 0
    Width = 10
    Height = 20
    Stretch = True
    Picture.Data = {)" + hex(makePictureRecord(TGIFImage::Class, tinyGif)) +
                                      R"(}
  end
  object Bevel1: TBevel
    Left = 8
    Top = 9
    Width = 50
    Height = 33
    Shape = bsBox
    Style = bsLowered
  end
)"),
                         "test.dfm");

    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.Caption(), "Prova");
    EXPECT_EQ(form.Bounds(), QRect(10, 20, 300, 200));

    auto* label = form.findChild<TLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "due\r\nrighe, l'altra continua");
    EXPECT_EQ(label->pos(), QPoint(5, 6));
    // A negative Font.Height is a character height, so -24 gives a pixel size of 24.
    EXPECT_EQ(label->font().pixelSize(), 24);
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->font().italic());
    EXPECT_EQ(QFontInfo(label->font()).family(), "Liberation Sans");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    auto* edit = form.findChild<TEdit*>("Edit1");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), QRect(30, 40, 89, 17));
    EXPECT_EQ(edit->Text(), "ABCD");

    auto* button = form.findChild<TButton*>("Button1");
    ASSERT_NE(button, nullptr);
    // Clicking goes through the OnClick binding to TTestForm's Clicked callable, which records the
    // button as sender.
    button->click();
    EXPECT_EQ(form.lastSender, button);
    // Walks the focus chain from the button, skipping widgets without tab focus such as labels,
    // images and bevels, until the next tab stop. Edit1 is described before Button1, so reaching
    // it shows that TabOrder (0, then 1) decided the order. If no other tab stop exists, the walk
    // comes back to the button and the check fails.
    QWidget* next = button->nextInFocusChain();
    while (next != button && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, edit) << "TabOrder puts Button1 before Edit1";

    auto* image = form.findChild<TImage*>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Stretch());
    // Asserting the size first means pixelColor(0, 0) below reads inside the decoded one-pixel
    // picture.
    ASSERT_EQ(image->Picture().image().size(), QSize(1, 1));
    EXPECT_EQ(image->Picture().image().pixelColor(0, 0), QColor(255, 0, 0));

    auto* bevel = form.findChild<TBevel*>("Bevel1");
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->geometry(), QRect(8, 9, 50, 33));
}

// The web page carries its pictures beside the program: its description names
// them, and the reader keeps the name for the back end to find.
TEST(FormReader, KeepsAPictureNamedInsteadOfCarried)
{
    // readFormSpec returns the parsed FormSpec without building a form or any widgets, so a
    // picture given by name can be checked without being loaded.
    const FormSpec spec = readFormSpec(
        withChildren(
            "  object Image1: TImage\n    Stretch = True\n    Picture.Data = @TGIFImage( 'left.gif' )\n  end\n"),
        "named.dfm");
    ASSERT_EQ(spec.controls.size(), 1u);
    // std::get throws if the first control is not an image, which fails the test rather than
    // reading the wrong kind.
    const auto& image = std::get<ImageSpec>(spec.controls[0].kind);
    EXPECT_EQ(image.pictureByName, (FormReference{"TGIFImage", "left.gif"}));
    // A picture given by name leaves the data empty: a control has one or the other.
    EXPECT_TRUE(image.pictureData.empty());
    EXPECT_TRUE(image.stretch);
}

TEST(FormReader, KeepsADrawingNamedInsteadOfCarried)
{
    const FormSpec spec = readFormSpec(
        withChildren("  object Image1: TImage\n    Drawing.Data = @TSVGImage('left.svg')\n  end\n"), "named.dfm");
    // at(0) throws on an empty control list, so a missing image fails here instead of reading out
    // of range.
    const auto& image = std::get<ImageSpec>(spec.controls.at(0).kind);
    EXPECT_EQ(image.drawingByName, (FormReference{"TSVGImage", "left.svg"}));
    EXPECT_TRUE(image.drawingData.empty());
}

// Screen readers read the labels from the top down and each row from the
// left, then the pictures, then the frames, then the boxes and buttons in tab
// order, whatever order the description gives them in; painting keeps that.
TEST(FormReader, ReadingOrderGoesTextPicturesThenTabOrder)
{
    // Description order is Score 0, Frame 1, Box2 2, Picture 3, Box1 4, Total 5, Title 6. The
    // indices checked below follow from this order.
    const FormSpec spec = readFormSpec(
        withChildren("  object Score: TLabel\n    Left = 100\n    Top = 150\n    Caption = '0'\n"
                     "    AccessibleLive = True\n    AccessibleLiveFormat = '%s su 14 (100%%)'\n  end\n"
                     "  object Frame: TBevel\n    Top = 0\n  end\n"
                     "  object Box2: TEdit\n    TabOrder = 1\n  end\n"
                     "  object Picture: TImage\n    Top = 0\n    AccessibleName = 'Una scena'\n  end\n"
                     "  object Box1: TEdit\n    Top = 90\n    TabOrder = 0\n"
                     "    AccessibleDescription = 'in alto a destra'\n  end\n"
                     "  object Total: TLabel\n    Left = 120\n    Top = 150\n    Caption = 'su 14'\n  end\n"
                     "  object Title: TLabel\n    Left = 40\n    Top = 20\n    Caption = 'Titolo'\n  end\n"),
        "order.dfm");
    std::vector<std::string> read;
    // readingOrder returns indices into spec.controls rather than copies, so names are looked up
    // through them.
    for (const std::size_t i : readingOrder(spec))
        read.push_back(spec.controls[i].name);
    // Labels are sorted by Top and then Left: Title (Top 20) comes first, then Score (Left 100)
    // before Total (Left 120) on Top 150. Box1 precedes Box2 by TabOrder, not by its position in
    // the description.
    EXPECT_EQ(read, (std::vector<std::string>{"Title", "Score", "Total", "Picture", "Frame", "Box1", "Box2"}));
    EXPECT_EQ(spec.controls[4].accessibleDescription, "in alto a destra");
    EXPECT_EQ(spec.controls[3].accessibleName, "Una scena");
    const auto& score = std::get<LabelSpec>(spec.controls[0].kind);
    // The live format replaces %s with the given text and turns %% into a single %, giving "12 su
    // 14 (100%)".
    EXPECT_EQ(accessibleText(score, "12"), "12 su 14 (100%)");
    // Total has no AccessibleLiveFormat, so the text passed in is returned as it stands.
    EXPECT_EQ(accessibleText(std::get<LabelSpec>(spec.controls[5].kind), "12"), "12") << "no format: the caption";
}

// Parts at one place are read in the order the description gives them, however
// many there are.
TEST(FormReader, PartsAtOnePlaceAreReadInTheDescriptionsOrder)
{
    std::string children;
    std::vector<std::string> described;
    // Sixty-four labels share one position, so the ordering has nothing to sort them by. Equality
    // with the described order shows that ties keep the description's order.
    for (int i = 0; i < 64; ++i) {
        described.push_back("Label" + std::to_string(i));
        children += "  object " + described.back() + ": TLabel\n    Left = 8\n    Top = 8\n  end\n";
    }
    const FormSpec spec = readFormSpec(withChildren(children), "stack.dfm");
    std::vector<std::string> read;
    for (const std::size_t i : readingOrder(spec))
        read.push_back(spec.controls[i].name);
    EXPECT_EQ(read, described);
}

// Both back ends draw a described font with the same stand-in, and say the same
// when they cannot start.
TEST(ToolkitCore, StandInFontsAndStartupTexts)
{
    for (const char* described : {"MS Sans Serif", "ms sans serif", "MS SANS SERIF"})
        EXPECT_EQ(standInFontFamily(described), "Liberation Sans") << described;
    EXPECT_EQ(standInFontFamily("DejaVu Serif"), "DejaVu Serif");
    EXPECT_EQ(standInFontFamily("MS Sans Serif Bold"), "MS Sans Serif Bold");
    EXPECT_EQ(screenFontFamily("MS Sans Serif"), "Liberation Sans");
    // The message prefixes the program name to the reader's own error, keeping that error's file
    // and line.
    EXPECT_EQ(cannotBuildWindowText("frondivia", "Unit1.dfm:3: no such part"),
              "frondivia: cannot build its window: Unit1.dfm:3: no such part");
    EXPECT_EQ(noDisplayText("frondivia"),
              "frondivia: needs a graphical desktop (X11 or Wayland) to show its window, and found none");
}

// One malformed description and the fragments its error must contain. PrintTo makes gtest print
// only the case name in failure output instead of the whole struct.
struct BrokenCase {
    const char* name;
    std::string description;
    std::vector<std::string> mentions; // each must appear in the error message
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenDescription : public ::testing::TestWithParam<BrokenCase> {};

// Passes only if ReadDescription throws a FormError whose message contains every fragment. If
// nothing is thrown, FAIL marks the case. Any other exception escapes the catch, and gtest reports
// it as a failure.
TEST_P(BrokenDescription, FailsWithAClearMessage)
{
    const BrokenCase& c = GetParam();
    TTestForm form;
    try {
        form.ReadDescription(c.description, "broken.dfm");
        FAIL() << "no error for " << c.name;
    } catch (const FormError& e) {
        const std::string message = e.what();
        // Each fragment is checked separately, so one failure lists every missing fragment
        // together with the full message.
        for (const auto& mention : c.mentions)
            EXPECT_NE(message.find(mention), std::string::npos) << "'" << mention << "' missing in: " << message;
    }
}

// Opens a label without its end, so that cases can append properties and close it themselves, or
// leave it open as MissingEnd does.
const std::string labelAt3 = "  object Label1: TLabel\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDescription,
    ::testing::Values(
        BrokenCase{"Empty", "", {"broken.dfm:1:", "end of the description"}},
        BrokenCase{
            "UnknownClass", withChildren("  object Label1: TLabl\n  end\n"), {"broken.dfm:7:", "TLabl", "Label1"}},
        BrokenCase{"UnknownProperty",
                   withChildren(labelAt3 + "    Capton = 'x'\n  end\n"),
                   {"broken.dfm:8:", "Label1", "Capton"}},
        BrokenCase{"MisspeltHandler",
                   withChildren("  object Button1: TButton\n    OnClick = Clikced\n  end\n"),
                   {"broken.dfm:8:", "Button1.OnClick", "Clikced"}},
        BrokenCase{"WrongKindOfValue",
                   withChildren(labelAt3 + "    Caption = 12\n  end\n"),
                   {"broken.dfm:8:", "Label1.Caption", "quoted text"}},
        BrokenCase{
            "UnclosedText", withChildren(labelAt3 + "    Caption = 'x\n  end\n"), {"broken.dfm:8:", "not closed"}},
        BrokenCase{"BadNumber", withChildren(labelAt3 + "    Left = 1.5\n  end\n"), {"broken.dfm:8:", "Left"}},
        BrokenCase{"HugeNumber",
                   withChildren(labelAt3 + "    Left = 99999999999\n  end\n"),
                   {"broken.dfm:8:", "Label1.Left", "out of range"}},
        BrokenCase{"UnknownEnum",
                   withChildren("  object Edit1: TEdit\n    CharCase = ecUpper\n  end\n"),
                   {"broken.dfm:8:", "Edit1.CharCase", "ecUpperCase"}},
        BrokenCase{"UnknownColour",
                   withChildren(labelAt3 + "    Font.Color = clPink\n  end\n"),
                   {"broken.dfm:8:", "Label1.Font.Color", "clPink"}},
        BrokenCase{"UnknownFontStyle",
                   withChildren(labelAt3 + "    Font.Style = [fsHeavy]\n  end\n"),
                   {"broken.dfm:8:", "fsHeavy"}},
        BrokenCase{
            "NegativeWidth", withChildren(labelAt3 + "    Width = -3\n  end\n"), {"broken.dfm:8:", "Label1.Width"}},
        BrokenCase{"PropertyTwice",
                   withChildren(labelAt3 + "    Left = 1\n    Left = 2\n  end\n"),
                   {"broken.dfm:9:", "Label1.Left", "twice"}},
        BrokenCase{"MissingEnd", withChildren(labelAt3), {"broken.dfm:", "no 'end'"}},
        BrokenCase{"TextAfterEnd", withChildren("") + "object Other: TTestForm\nend\n", {"broken.dfm:8:", "after"}},
        BrokenCase{"WrongRootClass", "object Form1: TForm1\nend\n", {"broken.dfm:1:", "TForm1", "TTestForm"}},
        BrokenCase{"DuplicateName",
                   withChildren(labelAt3 + "  end\n" + labelAt3 + "  end\n"),
                   {"broken.dfm:9:", "Label1", "twice"}},
        BrokenCase{"ControlInsideControl",
                   withChildren(labelAt3 + labelAt3 + "  end\n  end\n"),
                   {"broken.dfm:8:", "cannot hold"}},
        BrokenCase{"SharedTabOrder",
                   withChildren("  object Edit1: TEdit\n    TabOrder = 0\n  end\n"
                                "  object Edit2: TEdit\n    TabOrder = 0\n  end\n"),
                   {"broken.dfm", "Edit1", "Edit2", "TabOrder 0"}},
        BrokenCase{"OddHexDigits",
                   withChildren("  object Image1: TImage\n    Picture.Data = {ABC}\n  end\n"),
                   {"broken.dfm:8:", "hexadecimal"}},
        BrokenCase{"UnclosedData",
                   "object Form1: TTestForm\n  object Image1: TImage\n    Picture.Data = {AB\n",
                   {"broken.dfm:", "closing '}'"}},
        BrokenCase{"PictureOfUnknownClass",
                   withChildren("  object Image1: TImage\n    Picture.Data = {03414243}\n  end\n"),
                   {"broken.dfm:8:", "Image1.Picture.Data", "ABC"}},
        BrokenCase{"PictureCutShort",
                   withChildren("  object Image1: TImage\n    Picture.Data = {0954474946496D616765FF000000}\n  end\n"),
                   {"broken.dfm:8:", "Image1.Picture.Data"}},
        // giflib gives no error code when the stream ends where the image data should begin.
        BrokenCase{"PictureEndsBeforeItsImageData",
                   withChildren("  object Image1: TImage\n    Picture.Data = {0954474946496D6167651D000000474946383961"
                                "050009000000002C0000000000140808C08811A155003B}\n  end\n"),
                   {"broken.dfm:8:", "Image1.Picture.Data", "cut short"}},
        // A picture's fault is told as its part is made, before a later part's,
        // however early the picture's decoding began.
        BrokenCase{"PictureFaultBeforeALaterPartsFault",
                   withChildren("  object Image1: TImage\n    Picture.Data = {0954474946496D6167651D000000474946383961"
                                "050009000000002C0000000000140808C08811A155003B}\n  end\n"
                                "  object Image2: TImage\n    Drawing.Data = {0954535647496D616765030000003C613E}\n"
                                "  end\n"),
                   {"broken.dfm:8:", "Image1.Picture.Data", "cut short"}},
        // The desktop program carries its pictures in its description, never beside it.
        BrokenCase{"PictureNamedNotCarried",
                   withChildren("  object Image1: TImage\n    Picture.Data = @TGIFImage('left.gif')\n  end\n"),
                   {"broken.dfm:8:", "Image1.Picture.Data", "left.gif", "not carried"}},
        BrokenCase{"DrawingNamedNotCarried",
                   withChildren("  object Image1: TImage\n    Drawing.Data = @TSVGImage('left.svg')\n  end\n"),
                   {"broken.dfm:8:", "Image1.Drawing.Data", "left.svg", "not carried"}},
        // A record of the drawing class whose data is no SVG document.
        BrokenCase{
            "DrawingNotSvg",
            withChildren("  object Image1: TImage\n    Drawing.Data = {0954535647496D616765030000003C613E}\n  end\n"),
            {"broken.dfm:8:", "Image1.Drawing.Data", "not a valid SVG"}},
        BrokenCase{
            "DrawingOfAnotherClass",
            withChildren("  object Image1: TImage\n    Drawing.Data = {0954474946496D616765030000003C613E}\n  end\n"),
            {"broken.dfm:8:", "Image1.Drawing.Data", "TGIFImage", "not known"}},
        BrokenCase{"PictureNameMissing",
                   withChildren("  object Image1: TImage\n    Picture.Data = @TGIFImage()\n  end\n"),
                   {"broken.dfm:8:", "Picture.Data", "@ClassName('name')"}},
        BrokenCase{"PictureNameEmpty",
                   withChildren("  object Image1: TImage\n    Picture.Data = @TGIFImage('')\n  end\n"),
                   {"broken.dfm:8:", "Picture.Data", "empty name"}},
        BrokenCase{"PictureNameNotClosed",
                   withChildren("  object Image1: TImage\n    Picture.Data = @TGIFImage('left.gif'\n  end\n"),
                   {"broken.dfm:9:", "Picture.Data", "')'", "found 'e'"}},
        BrokenCase{"DataByNameWhereTextBelongs",
                   withChildren(labelAt3 + "    Caption = @TGIFImage('left.gif')\n  end\n"),
                   {"broken.dfm:8:", "Label1.Caption", "data by name"}},
        BrokenCase{"OtherDotsPerInch",
                   "object Form1: TTestForm\n  PixelsPerInch = 120\nend\n",
                   {"broken.dfm:2:", "PixelsPerInch", "96"}},
        BrokenCase{"DeepNesting",
                   [] {
                       // Builds one hundred nested object lines with no end. The expected error is
                       // about depth, so the limit is reported before the missing end is.
                       std::string s;
                       for (int i = 0; i < 100; ++i)
                           s += "object A: TTestForm\n";
                       return s;
                   }(),
                   {"broken.dfm:", "nested too deeply"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// One Font.Height value as written in a description and the pixel size the form's font must get.
struct FontHeightCase {
    const char* name;
    const char* height;
    int pixelSize;
    friend void PrintTo(const FontHeightCase& c, std::ostream* os) { *os << c.name; }
};

class FontHeight : public ::testing::TestWithParam<FontHeightCase> {};

// Negative heights are character heights, positive ones cell heights; the
// extremes of a 32-bit number must neither overflow nor be refused by the font.
TEST_P(FontHeight, GivesThePixelSize)
{
    // The font is set on the root form itself, with no children, so form.font() shows the result
    // directly.
    const FontHeightCase& c = GetParam();
    TTestForm form;
    form.ReadDescription(std::string("object Form1: TTestForm\n  Font.Height = ") + c.height + "\nend\n", "test.dfm");
    EXPECT_EQ(form.font().pixelSize(), c.pixelSize);
}

// The expected values match four fifths of a positive cell height, rounded down but never below 1:
// 20 gives 16, 2147483647 gives 1717986917, and 1 gives 1. Negating the most negative 32-bit value
// cannot fit, so it is expected to give the largest int instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontHeight,
    ::testing::Values(FontHeightCase{"CharacterHeight", "-16", 16}, FontHeightCase{"SmallestCharacterHeight", "-1", 1},
                      FontHeightCase{"CellHeight", "20", 16}, FontHeightCase{"SmallestCellHeight", "1", 1},
                      FontHeightCase{"MostNegative", "-2147483648", 2147483647},
                      FontHeightCase{"LargestCell", "2147483647", 1717986917}),
    [](const ::testing::TestParamInfo<FontHeightCase>& info) { return std::string(info.param.name); });

// Bind looks a part up by name and checks its class against the pointer's type. The two messages
// tell a part of the wrong class apart from a missing one.
TEST(FormBinding, NamesTheMissingOrMistypedPartAndTheExpectedClass)
{
    TTestForm form;
    form.ReadDescription(withChildren("  object Edit1: TButton\n  end\n"), "test.dfm");
    TEdit* edit = nullptr;
    try {
        form.Bind(edit, "Edit1");
        FAIL() << "a TButton was bound as a TEdit";
    } catch (const FormError& e) {
        EXPECT_STREQ(e.what(), "TTestForm: 'Edit1' is a TButton, expected a TEdit");
    }
    try {
        form.Bind(edit, "Edit2");
        FAIL() << "a missing part was bound";
    } catch (const FormError& e) {
        EXPECT_STREQ(e.what(), "TTestForm: the description has no TEdit named 'Edit2'");
    }
    TButton* button = nullptr;
    // Edit1 really is a TButton, so binding it as one must succeed. This call has no try, so if it
    // throws, gtest fails the test as an uncaught exception.
    form.Bind(button, "Edit1");
    EXPECT_NE(button, nullptr);
}

} // namespace
