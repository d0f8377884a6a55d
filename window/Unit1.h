#pragma once
// The exercise's one window: two forest pages with fourteen answer boxes over the
// things' name tags, the word list, the score and four commands. Its layout lives
// in Unit1.dfm; this class binds the parts and holds the commands.

#include "TBevel.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"

#include "AnswerKey.h"

#include <array>

class TForm1 : public TForm {
public:
    static constexpr std::string_view Class = "TForm1";

    TForm1();

    std::string_view ClassName() const override { return Class; }
    TNotifyEvent MethodAddress(std::string_view name) override;

    TEdit* Edit1;
    TButton* Button4;
    TLabel* Label4;
    TButton* Button3;
    TButton* Button1;
    TLabel* Label1;
    TLabel* Label2;
    TBevel* Bevel2;
    TBevel* Bevel4;
    TImage* Image1;
    TImage* Image2;
    TLabel* Label7;
    TBevel* Bevel5;
    TLabel* Label3;
    TButton* Button2;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TEdit* Edit5;
    TEdit* Edit6;
    TEdit* Edit7;
    TEdit* Edit8;
    TEdit* Edit9;
    TEdit* Edit10;
    TEdit* Edit11;
    TEdit* Edit12;
    TEdit* Edit13;
    TEdit* Edit14;

    void Button4Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);

private:
    // The boxes AnswerKey names, in its order: what a check reads and a restart empties.
    std::array<TEdit*, frondivia::BoxCount> answerBoxes_{};
};

// The one window of the program, once created.
extern TForm1* Form1;
