#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TForm1;

// What a modal box showed before the test dismissed it.
struct ShownBox {
    QString Title;
    QString Text;
    int Icon;
};

// Starts the application object once, as the program does, on the offscreen platform.
void InitializeApplication();

// A fresh window, shown and active, with the focus where the window puts it first.
std::unique_ptr<TForm1> OpenWindow();

// Runs Action and answers every modal box it opens with Answer, pressed on the box's focused
// button; returns what the boxes showed, in order.
std::vector<ShownBox> AnswerBoxes(const std::function<void()>& Action, int Answer = Qt::Key_Return);
