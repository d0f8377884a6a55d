#pragma once

#include "TForm.h"

#include <memory>

// The program's application object in a web page. The page's own event loop
// runs the program: Run() shows the main form and returns at once, and the
// forms stay in the page, answering events, for as long as it is open. So the
// forms belong to the page, not to this object, which main() may let go.
class TApplication {
public:
    explicit TApplication(const char* programName);
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // The name under which the browser and screen readers know the program.
    void setTitle(const String& title);

    // Creates a form of class F and sets reference to it. A form that cannot be
    // built reports why (in the browser's console and in the page), and Run()
    // then shows nothing.
    template <class F>
    void CreateForm(F*& reference)
    {
        reference = static_cast<F*>(createForm([]() -> TForm* { return new F; }));
    }

    TForm* MainForm() const;

    // Shows the main form. Returns 0 once it shows, 1 if start-up failed.
    int Run();

    // A form was closed; closing the main form ends the program.
    static void FormClosed(TForm* form);

private:
    // Builds a form with make(), or reports why it cannot be built and returns
    // null. The only place where the program catches exceptions (see vcl/web/CMakeLists.txt).
    TForm* createForm(TForm* (*make)());
};

// The one application object of the program, while it exists.
extern TApplication* Application;
