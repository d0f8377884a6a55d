// A handler the description does not bind: it does not compile.
#include "Mismatch.h"

TMismatch::TMismatch()
{
    BindParts();
}

void TMismatch::Button1Click(TObject*) {}

void TMismatch::Button2Click(TObject*) {}

int main()
{
    return 0;
}
