#pragma once

#include "TForm.h"

#include <QApplication>
#include <QIcon>

#include <memory>
#include <vector>

// The program's application object: it owns the Qt application and every form
// created through it. The first form created is the main form; closing it ends
// the event loop.
class TApplication {
public:
    // The program takes no command-line options, so Qt is given none either.
    explicit TApplication(const char* programName);
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Takes what the program carries about itself: the icon of its windows (the
    // images in the resource folder :/MAINICON, one per size) and the desktop
    // entry they belong to (the resource :/DESKTOPENTRY holds its name without
    // ".desktop"), so that desktops show the entry's name and icon for them.
    void Initialize();

    // The name under which desktops and screen readers know the program.
    void setTitle(const String& title);

    // Creates a form of class F and sets reference to it. A form that cannot be
    // built reports why on standard error, and Run() then shows nothing.
    template <class F>
    void CreateForm(F*& reference)
    {
        reference = nullptr;
        try {
            auto form = std::make_unique<F>();
            reference = form.get();
            adopt(std::move(form));
        } catch (const std::exception& e) {
            startupFailed(e.what());
        }
    }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main form and processes events until it is closed. Returns the
    // process's exit code: 0 after the main form was closed, 1 if start-up failed.
    int Run();

private:
    void adopt(std::unique_ptr<TForm> form);
    void startupFailed(const char* why);

    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QApplication> qt_;
    QIcon icon_; // given to the windows once the main one exists
    std::vector<std::unique_ptr<TForm>> forms_;
    bool failed_ = false;
};

// The one application object of the program, while it exists.
extern TApplication* Application;
