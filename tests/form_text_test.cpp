// The description's text form written back from its tree: what the build does
// to put named pictures into the desktop program's description. Read again, the
// text gives the same tree, whatever the source's layout.
#include "FormText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Objects, properties and values, without the lines they were read from.
void expectSameTree(const FormObject& a, const FormObject& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.className, b.className);
    ASSERT_EQ(a.properties.size(), b.properties.size()) << a.name;
    for (std::size_t i = 0; i < a.properties.size(); ++i) {
        EXPECT_EQ(a.properties[i].name, b.properties[i].name);
        EXPECT_EQ(a.properties[i].value.storage(), b.properties[i].value.storage()) << a.properties[i].name;
    }
    ASSERT_EQ(a.children.size(), b.children.size()) << a.name;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        expectSameTree(a.children[i], b.children[i]);
}

TEST(FormTextWriter, WritesWhatTheReaderReadsBackTheSame)
{
    // Every kind of value, texts with quotes, line breaks, control characters,
    // non-ASCII letters and character codes, laid out unlike the writer does.
    const std::string source = "object Form1: TForm1\n"
                               "    Left = -7\n"
                               "    Tag = $7F\n"
                               "    Caption = 'L''albero'#13#10'è'#9'«x»' +\n"
                               "      #8364\n"
                               "    Empty = ''\n"
                               "    Font.Style = [fsBold, fsItalic]\n"
                               "    None = []\n"
                               "    WindowState = wsMaximized\n"
                               "    Picture.Data = {0954474946\n 494D41 4745}\n"
                               "    Drawing.Data = @TSVGImage('left.svg')\n"
                               "    object Label1: TLabel\n"
                               "        Caption = #39\n"
                               "        object Inner: TPanel\n"
                               "        end\n"
                               "    end\n"
                               "end\n";
    const FormObject read = parseFormText(source, "source.dfm");
    const std::string written = writeFormText(read);
    expectSameTree(parseFormText(written, "written.dfm"), read);
    // Its own form is stable: written again, it is the same text.
    EXPECT_EQ(writeFormText(parseFormText(written, "written.dfm")), written);
    EXPECT_NE(written.find("  Caption = 'L''albero'#13#10'è'#9'«x»€'\n"), std::string::npos) << written;
    EXPECT_NE(written.find("  Drawing.Data = @TSVGImage('left.svg')\n"), std::string::npos) << written;
    EXPECT_NE(written.find("  Picture.Data = {\n    0954474946494D414745}\n"), std::string::npos) << written;
}

TEST(FormTextWriter, BreaksLongDataIntoLinesTheReaderJoins)
{
    FormObject root{"Form1", "TForm1", 1, {}, {}};
    FormBinary bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    root.properties.push_back({"Picture.Data", FormValue(bytes), 2});
    const std::string written = writeFormText(root);
    const FormObject read = parseFormText(written, "written.dfm");
    EXPECT_EQ(read.properties.at(0).value.binary(), bytes);
    // 32 bytes a line: four lines of data under the property.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 7) << written;
}

} // namespace
