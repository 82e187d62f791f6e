#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tw {

// Opens a file with the desktop's default viewer, as a double click in the
// file manager would: through xdg-open, which hands the file on and exits.
// Nothing is tested beforehand; what the opener reports decides the answer,
// which comes through the event loop and never keeps the caller waiting.
class DocumentOpener : public QObject {
    Q_OBJECT
public:
    // failure: nullopt when the file was handed to a viewer, else why not,
    // ready to show the user.
    using Done = std::function<void(std::optional<QString> failure)>;

    explicit DocumentOpener(QObject *parent = nullptr);

    // The opener to run with the file's path; xdg-open unless set (tests).
    void setProgram(const QString &program) { m_program = program; }
    void open(const QString &path, Done done);

private:
    QString m_program;
};

}  // namespace tw
