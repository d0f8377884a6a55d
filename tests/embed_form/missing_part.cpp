// A part the description does not have: it does not compile.
#include "Mismatch.h"

TMismatch::TMismatch()
{
    BindParts();
}

void TMismatch::Button1Click(TObject*)
{
    Label2->setCaption("Due");
}

int main()
{
    return 0;
}
