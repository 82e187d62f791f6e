#pragma once

#include "platform/usertext.h"

#include <QString>

class QTextEdit;

namespace tw {

// Shows a description text in a pane and colours its label words blue, the
// rest black. The text's line ends are CR LF; the colouring counts them as
// two characters, the pane as one.
void showDescription(QTextEdit *pane, const QString &text, const UserText &labels);

// Colours the label words of the text a pane shows (setDescriptionColors).
void setDescriptionColors(QTextEdit *pane, const QString &text, const UserText &labels);

}  // namespace tw
