#include "platform/system/documentopener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <memory>

namespace tw {

namespace {

// How long an opener may take before it counts as handed over: some start
// the viewer in the foreground and exit only when it closes.
constexpr int HandedOverAfterMs = 5000;

QString failureText(const QString &program, const QString &path, QProcess &process)
{
    if (process.error() == QProcess::FailedToStart)
        //: %1 is the file, %2 the opener program.
        return QCoreApplication::translate("tw::DocumentOpener",
                                           "%1 cannot be opened: no program to open documents is installed (%2).")
            .arg(path, program);
    // xdg-open's own exit codes.
    switch (process.exitCode()) {
    case 2:
        //: %1 is the file.
        return QCoreApplication::translate("tw::DocumentOpener", "%1 was not found.").arg(path);
    case 3:
    case 4:
        return QCoreApplication::translate("tw::DocumentOpener", "No viewer could open %1.").arg(path);
    default:
        //: %1 is the file, %2 the opener program, %3 its exit code.
        return QCoreApplication::translate("tw::DocumentOpener", "%1 could not be opened (%2 ended with code %3).")
            .arg(path, program)
            .arg(process.exitCode());
    }
}

}  // namespace

DocumentOpener::DocumentOpener(QObject *parent) : QObject(parent), m_program(QStringLiteral("xdg-open")) {}

void DocumentOpener::open(const QString &path, Done done)
{
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, done](std::optional<QString> failure) {
        if (*answered)
            return;
        *answered = true;
        if (done)
            done(std::move(failure));
    };
    const QString program = m_program;
    connect(process, &QProcess::errorOccurred, this, [=](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            answer(failureText(program, path, *process));
            process->deleteLater();
        }
    });
    connect(process, &QProcess::finished, this, [=](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && exitCode == 0)
            answer(std::nullopt);
        else
            answer(failureText(program, path, *process));
        process->deleteLater();
    });
    QTimer::singleShot(HandedOverAfterMs, process, [answer] { answer(std::nullopt); });
    process->start(program, {path});
}

}  // namespace tw
