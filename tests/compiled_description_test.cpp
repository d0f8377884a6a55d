// The descriptions the build compiles into a program are what the toolkit's
// reader reads from their text, pictures and all: the program starts with the
// very window it would have read.

#include "FormModel.h"
#include "FormText.h"
#include "PictureRecord.h"
#include "Unit1Description.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

FormSpec EveryKindDescription();

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each picture a tree names, @TGIFImage('left.gif'), as the record of its file.
void putPicturesIn(FormObject& object)
{
    for (FormProperty& property : object.properties)
        if (const auto* named = std::get_if<FormReference>(&property.value.storage())) {
            const std::string data = readFile(FRONDIVIA_SOURCE_DIR "/pictures/" + named->name);
            property.value = FormValue(
                makePictureRecord(named->className, {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}));
        }
    for (FormObject& child : object.children)
        putPicturesIn(child);
}

FormSpec readWithPictures(const std::string& folder, const std::string& name)
{
    FormObject root = parseFormText(readFile(folder + "/" + name), name);
    putPicturesIn(root);
    return readFormSpec(root, name);
}

struct Compiled {
    const char* name;
    const char* folder;
    FormSpec (*compiled)();
};

class CompiledDescription : public testing::TestWithParam<Compiled> {};

TEST_P(CompiledDescription, IsWhatTheReaderReadsOfItsText)
{
    const Compiled& c = GetParam();
    const FormSpec read = readWithPictures(c.folder, c.name);
    const FormSpec compiled = c.compiled();
    // Part by part first, so that a difference names its part.
    ASSERT_EQ(compiled.controls.size(), read.controls.size());
    for (std::size_t i = 0; i < read.controls.size(); ++i)
        EXPECT_TRUE(compiled.controls[i] == read.controls[i]) << read.controls[i].name << " differs";
    EXPECT_TRUE(compiled == read);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, CompiledDescription,
                         testing::Values(Compiled{"Unit1.dfm", FRONDIVIA_SOURCE_DIR "/window", Unit1Description},
                                         // Every kind of part and of value, odd bytes in texts included.
                                         Compiled{"EveryKind.dfm", FRONDIVIA_SOURCE_DIR "/tests/embed_form",
                                                  EveryKindDescription}),
                         [](const testing::TestParamInfo<Compiled>& info) {
                             return std::string(info.param.name).substr(0, std::string(info.param.name).find('.'));
                         });

TEST(CompiledDescription, KeepsWhatTheFixtureSays)
{
    // The comparison above holds only if the fixture really says something
    // other than the defaults.
    const FormSpec form = EveryKindDescription();
    EXPECT_EQ(form.source, "EveryKind.dfm");
    EXPECT_EQ(form.left, -5);
    EXPECT_EQ(form.windowState, wsMinimized);
    const auto& label = std::get<LabelSpec>(form.controls.at(0).kind);
    constexpr char caption[] = "riga uno\r\nriga due\0dopo uno zero";
    EXPECT_EQ(label.caption, std::string(caption, sizeof caption - 1));
    EXPECT_EQ(label.color, TColor(0x00C0FFEE));
    EXPECT_FALSE(form.controls.at(0).visible);
    EXPECT_EQ(form.controls.at(0).font.height, 22);
    const auto& edit = std::get<EditSpec>(form.controls.at(2).kind);
    EXPECT_EQ(edit.text, "GI\xC3\x80");
    EXPECT_EQ(edit.rules.charCase, ecUpperCase);
    EXPECT_EQ(std::get<ButtonSpec>(form.controls.at(4).kind).onClick, "Button1Click");
    const auto& image = std::get<ImageSpec>(form.controls.at(6).kind);
    EXPECT_FALSE(image.pictureData.empty());
    EXPECT_FALSE(image.drawingData.empty());
    EXPECT_EQ(std::get<BevelSpec>(form.controls.at(8).kind).style, bsRaised);
    EXPECT_EQ(form.tabOrder, (std::vector<std::size_t>{3, 4, 2, 5}));
}

} // namespace
