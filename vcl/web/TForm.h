#pragma once

#include "CustomForm.h"
#include "Dom.h"

#include <memory>
#include <vector>

// A window, in the page: its client area at the page's top left, in CSS pixels,
// scaled down as a whole where the viewport is smaller. The browser tab's title
// is its caption. Derived forms read their description in their constructor,
// then bind their parts by name.
class TForm : public TCustomForm {
public:
    static constexpr std::string_view Class = "TForm";

    TForm();
    ~TForm() override;

    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string_view ClassName() const override { return Class; }

    const String& Caption() const { return caption_; }
    void setCaption(const String& caption);

    // Shows the form; the page has one window, so showing it gives it the tab's
    // title. As a desktop window does, it gives the focus to the first control in
    // tab order, so that typing at once fills it.
    void Show();

    // Hides the form; closing the application's main form ends the program.
    void Close();

    const dom::Element& Element() const { return element_; }

protected:
    void Build(const FormSpec& spec) override;

private:
    dom::Element element_;
    String caption_;
    TColor color_ = clBtnFace;
    int width_ = 0, height_ = 0;
    std::vector<std::unique_ptr<TControl>> controls_;
    const dom::Element* first_ = nullptr; // first in tab order
};
