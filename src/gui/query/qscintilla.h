#pragma once

// QScintilla's headers use the bare `signals` and `slots` words, which this
// project switches off (QT_NO_KEYWORDS) so that they cannot clash with other
// libraries. Include QScintilla only through this header.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
