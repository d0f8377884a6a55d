// The description binds Button1Click, which the class's code does not define:
// the program does not link.
#include "Mismatch.h"

TMismatch::TMismatch()
{
    BindParts();
}

int main()
{
    return 0;
}
