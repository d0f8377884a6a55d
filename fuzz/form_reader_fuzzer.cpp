// Any text given to the window-description reader either builds the form or
// throws FormError; nothing else may happen.
#include "TForm.h"

#include <QApplication>

#include <cstdint>
#include <string_view>

namespace {

// Named as the program's window, with its four handlers, so that its own
// description is a valid input.
class TForm1 : public TForm {
public:
    std::string_view ClassName() const override { return "TForm1"; }

    TNotifyEvent MethodAddress(std::string_view name) override
    {
        if (name == "Button1Click" || name == "Button2Click" || name == "Button3Click" || name == "Button4Click")
            return [](TObject*) {};
        return {};
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    // Never destroyed: libFuzzer may end the process from anywhere.
    static auto* application = new QApplication(qtArgc, qtArgv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TForm1 form;
    try {
        form.ReadDescription(text, "fuzz.dfm");
    } catch (const FormError&) {
        // The clear error a malformed description must give.
    }
    return 0;
}
