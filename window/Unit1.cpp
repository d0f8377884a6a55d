#include "Unit1.h"

#include "Unit1Description.h"

#include <map>

TForm1* Form1 = nullptr;

TForm1::TForm1()
{
    ReadDescription(Unit1Description(), "Unit1.dfm");
#define BIND(part) Bind(part, #part)
    BIND(Edit1);
    BIND(Button4);
    BIND(Label4);
    BIND(Button3);
    BIND(Button1);
    BIND(Label1);
    BIND(Label2);
    BIND(Bevel2);
    BIND(Bevel4);
    BIND(Image1);
    BIND(Image2);
    BIND(Label7);
    BIND(Bevel5);
    BIND(Label3);
    BIND(Button2);
    BIND(Edit2);
    BIND(Edit3);
    BIND(Edit4);
    BIND(Edit5);
    BIND(Edit6);
    BIND(Edit7);
    BIND(Edit8);
    BIND(Edit9);
    BIND(Edit10);
    BIND(Edit11);
    BIND(Edit12);
    BIND(Edit13);
    BIND(Edit14);
#undef BIND
    // A box the answer key names but the description lacks fails here, at
    // start-up, not at the first check.
    for (std::size_t i = 0; i < frondivia::BoxCount; ++i)
        Bind(answerBoxes_[i], frondivia::AnswerKey[i].box);
}

TNotifyEvent TForm1::MethodAddress(std::string_view name)
{
    using Handler = void (TForm1::*)(TObject*);
    static const std::map<std::string_view, Handler> handlers{
        {"Button1Click", &TForm1::Button1Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click},
        {"Button4Click", &TForm1::Button4Click},
    };
    const auto found = handlers.find(name);
    if (found == handlers.end())
        return {};
    return [this, handler = found->second](TObject* sender) { (this->*handler)(sender); };
}

// Check: count the right boxes, empty the wrong ones, show the score.
void TForm1::Button1Click(TObject*)
{
    frondivia::BoxTexts texts;
    for (std::size_t i = 0; i < answerBoxes_.size(); ++i)
        texts[i] = answerBoxes_[i]->Text();
    const frondivia::CheckResult result = frondivia::checkAnswers(texts);
    for (std::size_t i = 0; i < answerBoxes_.size(); ++i)
        if (result.emptyBox[i])
            answerBoxes_[i]->setText({});
    Label1->setCaption(frondivia::scoreText(result.score));
}

// Restart: every box empty, Edit1 first, and the score back to 0.
void TForm1::Button2Click(TObject*)
{
    const frondivia::ClearedAnswers cleared = frondivia::clearAnswers();
    for (std::size_t i = 0; i < answerBoxes_.size(); ++i)
        answerBoxes_[i]->setText(cleared.texts[i]);
    Label1->setCaption(cleared.scoreText);
}

// Exit: closing the main window ends the program.
void TForm1::Button3Click(TObject*)
{
    Close();
}

// Author: the button's caption is the only state; read it once so that one
// click makes exactly one change.
void TForm1::Button4Click(TObject*)
{
    const String caption = Button4->Caption();
    if (caption == "Autore") {
        Label4->setCaption("Velastrino");
        Button4->setCaption("Nascondi");
    }
    if (caption == "Nascondi") {
        Label4->setCaption({});
        Button4->setCaption("Autore");
    }
}
