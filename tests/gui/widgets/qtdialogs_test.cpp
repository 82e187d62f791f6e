// The Qt dialogs as the user meets them: icons and the input box's width.
#include "gui/widgets/qtdialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Runs `look` on the modal dialog once it shows, then closes it.
void whenShown(const std::function<void(QWidget *)> &look)
{
    // The zero timer fires once an event loop runs, and the modal dialog's own loop is what runs
    // it. So this must be called before the call that blocks. `look` is captured by value because
    // this function has returned by then.
    QTimer::singleShot(0, [look] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        look(dialog);
        // A message box is a QDialog too, so it is tested first. Any other dialog is rejected,
        // which is why the input box test expects no value back.
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            box->accept();
        else if (auto *input = qobject_cast<QDialog *>(dialog))
            input->reject();
    });
}

}  // namespace

TEST(QtDialogs, ErrorsCarryTheWarningIconAndOtherMessagesTheInformationIcon)
{
    QtDialogs dialogs(u"Halvex Zorva Tramwick"_qs);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    auto remember = [&](QWidget *w) {
        icon = qobject_cast<QMessageBox *>(w)->icon();
        title = w->windowTitle();
    };
    whenShown(remember);
    dialogs.warning(u"(error):26 (file is not a database)"_qs, QString());
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(title, u"Halvex Zorva Tramwick"_qs);
    whenShown(remember);
    dialogs.message(u"File saved"_qs, QString());
    EXPECT_EQ(icon, QMessageBox::Information);
}

TEST(QtDialogs, TheInputBoxShowsAWholeBracedObjectId)
{
    QtDialogs dialogs(u"Halvex Zorva Tramwick"_qs);
    const QString id = u"{02B34B93-7ADB-49D2-8D3B-088FE5A0A08A}"_qs;
    int room = 0;
    int needed = 0;
    whenShown([&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        edit->setText(id);
        room = edit->contentsRect().width();
        needed = edit->fontMetrics().horizontalAdvance(id);
    });
    EXPECT_EQ(dialogs.inputBox(u"Object ID to search for"_qs, u"Enter ObjectID"_qs, {}), std::nullopt);
    // Both widths start at 0, so if the edit was never measured the comparison below would pass as
    // 0 >= 0. This check stops that.
    ASSERT_GT(needed, 0) << "the input box was not seen";
    EXPECT_GE(room, needed);
}
