#pragma once
class QPushButton;

// Breaks a button's caption at its blanks so that every line fits inside the button.
namespace ButtonCaption {
void wrap(QPushButton *button);
}
