// A program whose form cannot be built: its description binds a handler the
// form does not have. The page must say why, and Run() must return 1.

#include "TApplication.h"
#include "TForm.h"

#include <emscripten.h>

#include <string_view>

FormSpec BrokenDescription();

class TBrokenForm : public TForm {
public:
    static constexpr std::string_view Class = "TBrokenForm";

    TBrokenForm() { ReadDescription(BrokenDescription()); }

    std::string_view ClassName() const override { return Class; }
};

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    Application->Initialize();
    Application->setTitle("Broken form");
    TBrokenForm* form = nullptr;
    Application->CreateForm(form);
    const int code = Application->Run();
    // What Run() returned, for the test to read; and whether the form was set.
    EM_ASM({ document.documentElement.setAttribute('data-run-returned', $0 + ' ' + $1); }, code, form ? 1 : 0);
    return code;
}
