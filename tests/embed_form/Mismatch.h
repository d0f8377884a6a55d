#pragma once
// A form whose class the build declares from Mismatch.dfm; each of the sources
// beside it defines the class's code, right or in one way wrong.

#include "TButton.h"
#include "TForm.h"
#include "TLabel.h"

#include "MismatchDescribed.h"

class TMismatch : public TForm {
public:
    static constexpr std::string_view Class = "TMismatch";
    std::string_view ClassName() const override { return Class; }

    TMismatch();

    TMismatch_DESCRIBED;
};
