// The class's code as its description asks: it builds.
#include "Mismatch.h"

TMismatch::TMismatch()
{
    BindParts();
}

void TMismatch::Button1Click(TObject*)
{
    Label1->setCaption("Due");
}

int main()
{
    return 0;
}
