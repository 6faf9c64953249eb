#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

namespace cardroom::test {

// Whether a message comes from the QML engine: a failed binding, a read of null, a binding loop, a missing
// property, a component that did not load. Such a message is a fault of the view, however well the test
// that caused it otherwise went.
inline bool IsQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return false;
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    return category == QStringLiteral("qml") || category == QStringLiteral("js") ||
           category.startsWith(QStringLiteral("qt.qml")) || file.endsWith(QStringLiteral(".qml")) ||
           message.contains(QStringLiteral(".qml:"));
}

// Makes every QML warning fail the test it comes up in; other messages are shown as before.
void FailOnQmlWarnings();

}  // namespace cardroom::test
