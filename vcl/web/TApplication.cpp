#include "TApplication.h"

#include "Shell.h"
#include "StartupText.h"

#include <string>
#include <vector>

TApplication* Application = nullptr;

namespace {

// What the program has in the page, for as long as the page is open.
struct Page {
    std::string program;
    String title;
    std::vector<std::unique_ptr<TForm>> forms;
    bool failed = false;
    bool ended = false;
};

Page& page()
{
    static Page* const thePage = new Page; // lives as long as the page: never destroyed
    return *thePage;
}

void endProgram()
{
    Page& p = page();
    if (p.ended)
        return;
    p.ended = true;
    for (const auto& form : p.forms)
        form->Element().setAttributes({"hidden", ""});
    shell::ended(p.title);
}

} // namespace

TApplication::TApplication(const char* programName)
{
    dom::mark("vcl-program-start");
    page().program = programName ? programName : "";
    Application = this;
}

TApplication::~TApplication()
{
    Application = nullptr;
}

void TApplication::Initialize()
{
    // Nothing to set up: the page's own event loop is already running.
}

void TApplication::setTitle(const String& title)
{
    page().title = title;
    dom::setTitle(title);
}

TForm* TApplication::MainForm() const
{
    const Page& p = page();
    return p.forms.empty() ? nullptr : p.forms.front().get();
}

TForm* TApplication::createForm(TForm* (*make)())
{
    Page& p = page();
    try {
        p.forms.emplace_back(make());
        return p.forms.back().get();
    } catch (const std::exception& e) {
        p.failed = true;
        // In a page the program is known by its title, not by its file.
        const std::string message = cannotBuildWindowText(p.title.empty() ? p.program : p.title, e.what());
        shell::failed(message);
        return nullptr;
    }
}

int TApplication::Run()
{
    Page& p = page();
    if (p.failed || p.forms.empty())
        return 1;
    MainForm()->Show();
    dom::mark("vcl-shown");
    shell::shown(MainForm()->Element());
    return 0;
}

void TApplication::FormClosed(TForm* form)
{
    const Page& p = page();
    if (!p.forms.empty() && p.forms.front().get() == form)
        endProgram();
}
