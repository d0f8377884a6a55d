#include "TApplication.h"
#include "Unit1.h"

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    Application->Initialize();
    Application->setTitle(QStringLiteral("Frondivia 1"));
    Application->setIconFrom(QStringLiteral(":/icon"));
    Application->setDesktopFileName(QStringLiteral(FRONDIVIA_APP_ID));
    Application->CreateForm(Form1);
    return Application->Run();
}
