#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace cardroom::test {

// How a run of the cardroom program ended.
struct Outcome {
    int exitCode = -1;  // -1: it crashed or did not end in time
    QString out;
    QString err;
};

// Runs the cardroom program on the offscreen platform to its end, for at most `timeoutMs`.
inline Outcome Cardroom(const QStringList& arguments, int timeoutMs = 60000) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CARDROOM_APP), arguments);
    Outcome run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace cardroom::test
