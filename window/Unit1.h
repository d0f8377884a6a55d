#pragma once
// The exercise's one window: two forest pages with fourteen answer boxes over the
// things' name tags, the word list, the score and four commands. Its layout lives
// in Unit1.dfm, which also declares the parts; this class holds the commands.

#include "TBevel.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"

#include "AnswerKey.h"
#include "Unit1Described.h"

#include <array>

class TForm1 : public TForm {
public:
    static constexpr std::string_view Class = "TForm1";

    TForm1();

    std::string_view ClassName() const override { return Class; }

    // Its parts as Unit1.dfm lists them (Edit1, Button4, Label4, Button3,
    // Button1, Label1, Label2, Bevel2, Bevel4, Image1, Image2, Label7, Bevel5,
    // Label3, Button2, Edit2 to Edit14), each of its class there, and the
    // handlers the description binds (Button4Click, Button3Click, Button2Click,
    // Button1Click), with MethodAddress: declared from the description by the
    // build (Unit1Described.h), so that the class cannot lack a part or a
    // handler its description names, nor declare one it does not.
    TForm1_DESCRIBED;

private:
    // The boxes AnswerKey names, in its order: what a check reads and a restart empties.
    std::array<TEdit*, frondivia::BoxCount> answerBoxes_{};
};

// The one window of the program, once created.
extern TForm1* Form1;
