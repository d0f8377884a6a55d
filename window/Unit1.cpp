#include "Unit1.h"

#include "Unit1Description.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
{
    ReadDescription(Unit1Description());
    BindParts();
    // A box the answer key names but the description lacks fails here, at
    // start-up, not at the first check.
    for (std::size_t i = 0; i < frondivia::BoxCount; ++i)
        Bind(answerBoxes_[i], frondivia::AnswerKey[i].box);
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
