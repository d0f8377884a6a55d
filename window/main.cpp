/*
 * Sets up the application, creates its window into Form1, and exits with Run's result.
 */
#include "TApplication.h"
#include "Unit1.h"

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    Application->Initialize();
    Application->setTitle("Frondivia 1");
    Application->CreateForm(Form1);
    return Application->Run();
}
