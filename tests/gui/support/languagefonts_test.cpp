// The language's font on every widget of every window, shown or hidden, and
// each widget's own font back for a language without a font of its own.
#include "gui/support/languagefonts.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace tw {
namespace {

struct Window {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel *bold = new QLabel(u"Version:"_qs, window.get());
    QLineEdit *edit = new QLineEdit(window.get());
    QPushButton *button = new QPushButton(u"OK"_qs, window.get());

    Window()
    {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
    }
    QList<QWidget *> widgets() const { return {window.get(), bold, edit, button}; }
};

TEST(LanguageFonts, ReachEveryWidgetOfEveryWindowAndGoBack)
{
    Window shown;
    Window hidden;
    shown.window->show();
    QList<QWidget *> widgets = shown.widgets() + hidden.widgets();
    QList<QStringList> own;
    for (QWidget *widget : widgets)
        own.append(QStringList{widget->font().family()});

    applyLanguageFontToAllWindows(1042);
    for (QWidget *widget : widgets) {
        EXPECT_EQ(widget->font().family(), u"굴림"_qs) << widget->metaObject()->className();
        // The name stands for the East Asian font installed here.
        EXPECT_EQ(QFontInfo(widget->font()).family(), u"WenQuanYi Micro Hei"_qs);
    }
    EXPECT_TRUE(shown.bold->font().bold());

    applyLanguageFontToAllWindows(2052);
    EXPECT_EQ(hidden.edit->font().family(), u"宋体"_qs);

    applyLanguageFontToAllWindows(1031);
    for (qsizetype i = 0; i < widgets.size(); ++i)
        EXPECT_EQ(QStringList{widgets[i]->font().family()}, own[i]) << widgets[i]->metaObject()->className();
    EXPECT_TRUE(hidden.bold->font().bold());
}

TEST(LanguageFonts, AWindowAloneLeavesTheOthers)
{
    Window first;
    Window second;
    const QString own = second.button->font().family();
    applyLanguageFontToWindow(first.window.get(), 1041);
    EXPECT_EQ(first.button->font().family(), u"ＭＳ Ｐゴシック"_qs);
    EXPECT_EQ(second.button->font().family(), own);
}

}  // namespace
}  // namespace tw
